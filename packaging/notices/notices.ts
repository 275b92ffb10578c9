// Third-party notices: each production package with its licence and copyright,
// and the licence texts, each distinct text once with the packages that share it.
import fs from "node:fs";
import path from "node:path";
import { productionPackages, type LockedPackage } from "./lockPackages";
import { dataCredits } from "./dataCredits";
import { readLicenceFiles } from "./licenceFiles";

export interface PackageNotice extends LockedPackage {
  copyright: string[];
  licenceFiles: string[];
  /** Index into Notices.groups. */
  group: number;
}

export interface LicenceGroup {
  license: string;
  text: string;
  packages: PackageNotice[];
}

export interface Notices {
  packages: PackageNotice[];
  groups: LicenceGroup[];
}

// Texts that differ only in line wrapping and spacing are the same text.
const sameTextKey = (license: string, text: string) => `${license}\n${text.replace(/\s+/g, " ").trim()}`;

function authorOf(dir: string): string | undefined {
  try {
    const author = JSON.parse(fs.readFileSync(path.join(dir, "package.json"), "utf8")).author;
    return typeof author === "string" ? author : author?.name;
  } catch {
    return undefined;
  }
}

export function collectNotices(root: string): Notices {
  const groups: LicenceGroup[] = [];
  const byText = new Map<string, number>();
  const packages: PackageNotice[] = [];
  for (const pkg of productionPackages(root)) {
    const id = `${pkg.name}@${pkg.version} (${pkg.license})`;
    if (!fs.existsSync(pkg.dir)) throw new Error(`${id} is not installed in ${pkg.dir}: run npm ci`);
    const found = readLicenceFiles(pkg.dir, pkg.license);
    if (!found.files.length) throw new Error(`${id} has no licence file in ${pkg.dir}, so its licence text cannot be shipped`);
    if (!found.text) throw new Error(`${id}: its licence files ${found.files.join(", ")} hold no licence text`);
    const key = sameTextKey(pkg.license, found.text);
    let group = byText.get(key);
    if (group === undefined) {
      group = groups.push({ license: pkg.license, text: found.text, packages: [] }) - 1;
      byText.set(key, group);
    }
    const author = authorOf(pkg.dir);
    const copyright = found.copyright.length ? found.copyright : [`Copyright the authors of ${pkg.name}${author ? `: ${author}` : ""}`];
    if (dataCredits[pkg.name]) copyright.push(dataCredits[pkg.name]);
    const notice: PackageNotice = { ...pkg, copyright, licenceFiles: found.files, group };
    groups[group].packages.push(notice);
    packages.push(notice);
  }
  return { packages, groups };
}
