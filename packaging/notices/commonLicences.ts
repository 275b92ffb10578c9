// Debian keeps the texts of common licences in /usr/share/common-licenses and
// asks copyright files to point there instead of repeating them.
import fs from "node:fs";
import path from "node:path";

export const debianCommonLicencesDir = "/usr/share/common-licenses";

export interface CommonLicence {
  /** The path a copyright file refers to. */
  file: string;
  lines: string[];
}

// The Apache licence ends its terms here; what follows is how to apply it.
const endOfTerms = "END OF TERMS AND CONDITIONS";

const collapse = (lines: string[]) =>
  lines
    .filter((line) => !/^\s*Copyright\b/.test(line)) // statements and the appendix's template differ per package
    .join(" ")
    .replace(/\s+/g, " ")
    .trim();

export function readCommonLicences(dir = debianCommonLicencesDir): CommonLicence[] {
  if (!fs.existsSync(dir)) return [];
  return fs
    .readdirSync(dir)
    .sort()
    .filter((name) => !fs.lstatSync(path.join(dir, name)).isSymbolicLink())
    .map((name) => ({ file: path.join(dir, name), lines: fs.readFileSync(path.join(dir, name), "utf8").split("\n") }));
}

/** Replaces each whole common licence text in `text` by a pointer to Debian's copy. */
export function referCommonLicences(text: string, licences: CommonLicence[]): string {
  let lines = text.split("\n");
  for (const licence of licences) {
    const body = licence.lines.map((l) => l.trim()).filter(Boolean);
    if (!body.length) continue;
    const ends = [body[body.length - 1], endOfTerms].filter((end, i, all) => all.indexOf(end) === i && body.includes(end));
    const start = lines.findIndex((l) => l.trim() === body[0]);
    if (start < 0) continue;
    for (const end of ends) {
      const stop = lines.findIndex((l, i) => i > start && l.trim() === end);
      const want = licence.lines.slice(0, licence.lines.findIndex((l) => l.trim() === end) + 1);
      if (stop < 0 || collapse(lines.slice(start, stop + 1)) !== collapse(want)) continue;
      const pointer = `On Debian systems the full text of this licence is in ${licence.file}.`;
      lines = [...lines.slice(0, start), pointer, ...lines.slice(stop + 1)];
      break;
    }
  }
  return lines.join("\n");
}
