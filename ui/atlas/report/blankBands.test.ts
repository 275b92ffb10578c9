import { describe, expect, it } from "vitest";
import { allPixelsAre, withoutTrailingBlank } from "./blankBands";

const WHITE = [255, 255, 255, 255];
const pixels = (...rgba: number[][]) => new Uint8ClampedArray(rgba.flat());

describe("pages that hold only paper", () => {
  it.each([
    ["white only", pixels(WHITE, WHITE, WHITE), true],
    ["no pixels", pixels(), true],
    ["one grey pixel at the end", pixels(WHITE, WHITE, [254, 255, 255, 255]), false],
    ["one pixel a shade off in blue", pixels([255, 255, 254, 255], WHITE), false],
    ["a transparent pixel", pixels(WHITE, [255, 255, 255, 0]), false],
  ])("%s: one colour %s", (_name, data, same) => {
    expect(allPixelsAre(data, WHITE)).toBe(same);
  });

  it.each([
    // which bands are blank → how many stay
    [[false], 1],
    [[true], 1], // the first page always stays
    [[false, true], 1],
    [[false, true, true], 1],
    [[false, false], 2],
    [[false, true, false], 3], // only the end is trimmed
    [[true, true], 1],
  ])("blank bands %j keep %i", (blank, kept) => {
    const bands = blank.map((b, i) => ({ i, b }));
    expect(withoutTrailingBlank(bands, (band) => band.b)).toEqual(bands.slice(0, kept));
  });
});
