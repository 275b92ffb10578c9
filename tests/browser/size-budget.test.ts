import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { describe, expect, it } from "vitest";
import { distDir } from "../support/paths";

// What the entry page loads before anything shows: the page itself, its
// script and its style sheet, measured as the host stores them (Brotli, q 11).
const START_UP_BUDGET = 150_000;

function brotli(data: Buffer): number {
  return zlib.brotliCompressSync(data, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
    },
  }).length;
}

function filesUnder(dir: string): string[] {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(dir, entry.name);
    return entry.isDirectory() ? filesUnder(full) : [full];
  });
}

const kb = (n: number) => `${(n / 1000).toFixed(1)} kB`;

describe("bundle size", () => {
  it(`start-up load stays within ${START_UP_BUDGET / 1000} kB after Brotli`, () => {
    const files = filesUnder(distDir).sort();
    const sizes = new Map<string, { raw: number; compressed: number }>();
    for (const file of files) {
      const data = fs.readFileSync(file);
      sizes.set("/" + path.relative(distDir, file).split(path.sep).join("/"), { raw: data.length, compressed: brotli(data) });
    }
    const width = Math.max(...[...sizes.keys()].map((k) => k.length));
    console.log(
      [`${"file".padEnd(width)}  ${"raw".padStart(10)}  ${"brotli".padStart(10)}`]
        .concat([...sizes].map(([name, s]) => `${name.padEnd(width)}  ${kb(s.raw).padStart(10)}  ${kb(s.compressed).padStart(10)}`))
        .join("\n"),
    );

    const html = fs.readFileSync(path.join(distDir, "index.html"), "utf8");
    const scripts = [...html.matchAll(/<script\b[^>]*\bsrc="([^"]+)"/g)].map((m) => m[1]);
    const sheets = [...html.matchAll(/<link\b[^>]*\brel="stylesheet"[^>]*\bhref="([^"]+)"/g)].map((m) => m[1]);
    const preloads = [...html.matchAll(/<link\b[^>]*\brel="modulepreload"[^>]*\bhref="([^"]+)"/g)].map((m) => m[1]);
    // The entry page loads one script and one style sheet.
    expect(scripts).toHaveLength(1);
    expect(sheets).toHaveLength(1);

    const startUp = ["/index.html", ...scripts, ...sheets, ...preloads];
    for (const name of startUp) expect(sizes.has(name), `${name} is in the dist`).toBe(true);
    const total = startUp.reduce((sum, name) => sum + sizes.get(name)!.compressed, 0);
    const rawTotal = startUp.reduce((sum, name) => sum + sizes.get(name)!.raw, 0);
    console.log(`start-up load: ${startUp.join(" + ")} = ${kb(rawTotal)} raw, ${kb(total)} Brotli (budget ${kb(START_UP_BUDGET)})`);
    expect(total).toBeLessThanOrEqual(START_UP_BUDGET);
    // Quality 11 over every image and package of the dist takes a while on a busy machine.
  }, 600_000);
});
