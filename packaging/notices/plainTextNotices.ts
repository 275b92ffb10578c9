// The notices as one plain-text file in the interface bundle, for copies of
// the program that come without the Debian package.
import type { Notices } from "./notices";
import type { ProjectLicence } from "./projectLicence";

const width = 78;
const rule = "=".repeat(width);

// Fills words into lines of at most `width` characters.
function wrap(text: string, indent = ""): string[] {
  const lines: string[] = [];
  let line = "";
  for (const word of text.split(/\s+/).filter(Boolean)) {
    if (line && line.length + 1 + word.length > width) {
      lines.push(line);
      line = indent + word;
    } else {
      line = line ? `${line} ${word}` : word;
    }
  }
  if (line) lines.push(line);
  return lines;
}

export function renderPlainTextNotices(notices: Notices, own: ProjectLicence, productName: string): string {
  const out: string[] = [
    `${productName}: third-party licences`,
    rule,
    "",
    own.text,
    "",
    ...wrap(
      `${productName} is built with the following ${notices.packages.length} packages. Each one is listed with ` +
        "its version, its licence, its copyright and the licence text it is distributed under; texts that " +
        "several packages share are printed once.",
    ),
    "",
    rule,
    "Packages",
    rule,
    "",
  ];
  for (const p of notices.packages) {
    out.push(`${p.name} ${p.version}`, `  Licence: ${p.license} (text ${p.group + 1})`);
    for (const c of p.copyright) out.push(`  ${c}`);
    out.push("");
  }
  notices.groups.forEach((group, index) => {
    out.push(rule, `Licence text ${index + 1}: ${group.license}`);
    out.push(...wrap(`Used by: ${group.packages.map((p) => p.name).join(", ")}`, "  "), rule, "");
    out.push(group.text, "");
  });
  return out.join("\n");
}
