import fs from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { distDir } from "../support/paths";
import { brotliSize, kb, startUpFiles } from "../support/dist-sizes";

// What the entry page loads before anything shows: the page itself, its
// script and its style sheet, measured as the host stores them (Brotli, q 11).
// The size of every file of the dist is printed by bench/size/sizes.ts.
const START_UP_BUDGET = 150_000;

describe("bundle size", () => {
  it(`start-up load stays within ${START_UP_BUDGET / 1000} kB after Brotli`, () => {
    const { scripts, sheets, all } = startUpFiles(distDir);
    // The entry page loads one script and one style sheet.
    expect(scripts).toHaveLength(1);
    expect(sheets).toHaveLength(1);

    let raw = 0;
    let total = 0;
    for (const name of all) {
      const file = path.join(distDir, name);
      expect(fs.existsSync(file), `${name} is in the dist`).toBe(true);
      const data = fs.readFileSync(file);
      raw += data.length;
      total += brotliSize(data);
    }
    console.log(`start-up load: ${all.join(" + ")} = ${kb(raw)} raw, ${kb(total)} Brotli (budget ${kb(START_UP_BUDGET)})`);
    expect(total).toBeLessThanOrEqual(START_UP_BUDGET);
  });
});
