// Debian's machine-readable copyright format (DEP-5): a stanza for the program
// itself, then one per licence group with the full text in its License field.
import { referCommonLicences, type CommonLicence } from "./commonLicences";
import type { Notices, LicenceGroup } from "./notices";
import type { ProjectLicence } from "./projectLicence";

export interface DebianHeader {
  upstreamName: string;
  upstreamContact: string;
}

// DEP-5 names hold no spaces and join with lower-case "and"/"or".
export function debianLicenceName(group: Pick<LicenceGroup, "license" | "packages">): string {
  return group.license
    .replace(/^\((.*)\)$/, "$1")
    .replace(/SEE LICEN[CS]E IN\s+(\S+)/gi, (_, file: string) => `LicenseRef-${group.packages[0].name}-${file.replace(/\.[a-z]+$/i, "")}`)
    .replace(/\s+(AND|OR|WITH)\s+/g, (_, op: string) => ` ${op.toLowerCase()} `)
    .replace(/[()]/g, "");
}

// A field's continuation lines: one leading space, a lone "." for a blank line.
function continuation(text: string): string {
  return text
    .split("\n")
    .map((line) => (line.trim() ? ` ${line.replace(/\t/g, "        ")}` : " ."))
    .join("\n");
}

function unique(values: string[]): string[] {
  return [...new Set(values)];
}

export function renderDebianCopyright(
  notices: Notices,
  own: ProjectLicence,
  header: DebianHeader,
  common: CommonLicence[] = [],
): string {
  const stanzas = [
    [
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
      `Upstream-Name: ${header.upstreamName}`,
      `Upstream-Contact: ${header.upstreamContact}`,
      "Comment: The program embeds its interface, built from the npm packages",
      " below (node_modules/<name>/* of the build tree). The same notices are",
      " shown in the program: About page, \"Third-party licences\".",
    ].join("\n"),
    [
      "Files: *",
      `Copyright: ${own.years} ${own.holder}`,
      `License: ${own.name}\n${continuation(own.text)}`,
    ].join("\n"),
  ];
  for (const group of notices.groups) {
    const files = group.packages.map((p) => `node_modules/${p.name}/*`);
    const copyright = unique(group.packages.flatMap((p) => p.copyright));
    const versions = group.packages.map((p) => `${p.name} ${p.version}`);
    stanzas.push(
      [
        `Files: ${files.join("\n ")}`,
        `Copyright: ${copyright.join("\n ")}`,
        `License: ${debianLicenceName(group)}\n${continuation(referCommonLicences(group.text, common))}`,
        `Comment: ${versions.join(",\n ")}`,
      ].join("\n"),
    );
  }
  return stanzas.join("\n\n") + "\n";
}
