// Every file of a built dist with its raw and stored (Brotli q 11) size, and
// the start-up load the entry page needs before anything shows.
//   KOVAPLAN_DIST=$PWD/build/test-build/dist npx tsx bench/size/sizes.ts
import fs from "node:fs";
import { distDir } from "../../tests/support/paths";
import { brotliSize, distKey, filesUnder, kb, startUpFiles } from "../../tests/support/dist-sizes";

const sizes = new Map<string, { raw: number; compressed: number }>();
for (const file of filesUnder(distDir).sort()) {
  const data = fs.readFileSync(file);
  sizes.set(distKey(distDir, file), { raw: data.length, compressed: brotliSize(data) });
}

const width = Math.max(4, ...[...sizes.keys()].map((k) => k.length));
const row = (name: string, raw: string, compressed: string) => `${name.padEnd(width)}  ${raw.padStart(10)}  ${compressed.padStart(10)}`;
console.log(row("file", "raw", "brotli"));
for (const [name, s] of sizes) console.log(row(name, kb(s.raw), kb(s.compressed)));

const sum = (names: string[], pick: (s: { raw: number; compressed: number }) => number) =>
  names.reduce((total, name) => total + (sizes.has(name) ? pick(sizes.get(name)!) : 0), 0);
const all = [...sizes.keys()];
const { all: startUp } = startUpFiles(distDir);
console.log(row("total", kb(sum(all, (s) => s.raw)), kb(sum(all, (s) => s.compressed))));
console.log(row("start-up", kb(sum(startUp, (s) => s.raw)), kb(sum(startUp, (s) => s.compressed))));
