// The packages the interface ships with: every non-development entry of the
// npm lock file, with the folder npm installed it into.
import fs from "node:fs";
import path from "node:path";

export interface LockedPackage {
  name: string;
  version: string;
  /** The licence expression the package declares (package.json "license"). */
  license: string;
  dir: string;
}

interface LockEntry {
  version?: string;
  license?: string;
  dev?: boolean;
  link?: boolean;
  resolved?: string;
}

export function productionPackages(root: string): LockedPackage[] {
  const lockFile = path.join(root, "package-lock.json");
  const lock = JSON.parse(fs.readFileSync(lockFile, "utf8")) as { packages?: Record<string, LockEntry> };
  if (!lock.packages) throw new Error(`${lockFile} has no "packages" map (lock file version 2 or later is needed)`);
  const found: LockedPackage[] = [];
  for (const [key, entry] of Object.entries(lock.packages)) {
    if (key === "" || entry.dev) continue;
    const name = key.slice(key.lastIndexOf("node_modules/") + "node_modules/".length);
    if (!entry.version) throw new Error(`${lockFile}: ${key} has no version`);
    if (!entry.license) throw new Error(`${name}@${entry.version} declares no licence in ${lockFile}`);
    found.push({ name, version: entry.version, license: entry.license, dir: path.join(root, entry.link ? entry.resolved ?? key : key) });
  }
  return found.sort((a, b) => (a.name === b.name ? a.version.localeCompare(b.version) : a.name < b.name ? -1 : 1));
}
