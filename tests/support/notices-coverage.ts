// Checks a rendering of the third-party notices against the packages' own
// licence files, read independently of the generator.
import fs from "node:fs";
import path from "node:path";

const collapse = (text: string) => text.replace(/\s+/g, " ").trim();

/** The production packages of a lock file: name, version and installed folder. */
export function lockedProductionPackages(root: string): { name: string; version: string; dir: string }[] {
  const lock = JSON.parse(fs.readFileSync(path.join(root, "package-lock.json"), "utf8"));
  return Object.entries<{ version: string; dev?: boolean }>(lock.packages)
    .filter(([key, entry]) => key !== "" && !entry.dev)
    .map(([key, entry]) => ({ name: key.replace(/^.*node_modules\//, ""), version: entry.version, dir: path.join(root, key) }));
}

/** DEP-5 field continuation lines back to plain text. */
export function unfoldDebianCopyright(text: string): string {
  return text
    .split("\n")
    .map((line) => (line === " ." ? "" : line.startsWith(" ") ? line.slice(1) : line))
    .join("\n");
}

/**
 * Every line of every licence file of each package must appear in the
 * rendering (spacing aside); returns the ones that do not, as "name: line".
 */
export function missingLicenceLines(rendering: string, packages: { name: string; dir: string }[]): string[] {
  const haystack = collapse(rendering);
  const missing: string[] = [];
  for (const pkg of packages) {
    const files = fs.readdirSync(pkg.dir).filter((f) => /^(licen[cs]e|copying|notice)([-._].*)?$/i.test(f));
    if (!files.length) missing.push(`${pkg.name}: no licence file at all`);
    for (const file of files) {
      for (const line of fs.readFileSync(path.join(pkg.dir, file), "utf8").split(/\r?\n/)) {
        const wanted = collapse(line.replace(/^\uFEFF/, ""));
        if (wanted && !haystack.includes(wanted)) missing.push(`${pkg.name} ${file}: ${wanted}`);
      }
    }
  }
  return missing;
}

/** Appends the text of each /usr/share/common-licenses file the rendering points at. */
export function withReferencedCommonLicences(rendering: string): string {
  const files = new Set(rendering.match(/\/usr\/share\/common-licenses\/[\w.+-]*\w/g) ?? []);
  return [rendering, ...[...files].map((file) => fs.readFileSync(file, "utf8"))].join("\n");
}
