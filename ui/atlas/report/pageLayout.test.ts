import { describe, expect, it } from "vitest";
import { MM_TO_PX } from "./options";
import { pageSizeMm, planPages } from "./pageLayout";

const A4 = pageSizeMm("A4", "portrait");
const m20 = { top: 20, right: 20, bottom: 20, left: 20 };
const k = MM_TO_PX;

// Image size as the capture makes it: floor(ceil(css) × scale).
const image = (cssWidth: number, cssHeight: number, s = 3) => [Math.floor(Math.ceil(cssWidth) * s), Math.floor(Math.ceil(cssHeight) * s)] as const;

describe("page cutting", () => {
  it("works on A4 at 595.28 × 841.89 pt", () => {
    expect(A4.width).toBeCloseTo(210.0016, 4);
    expect(A4.height).toBeCloseTo(297.0001, 4);
    const landscape = pageSizeMm("A4", "landscape");
    expect([landscape.width, landscape.height]).toEqual([A4.height, A4.width]);
  });

  it("fits the 1150 px report to the available width with bands of 1738.51 CSS px", () => {
    const [w, h] = image(1150, 1000);
    const plan = planPages(w, h, 3, A4, m20);
    expect(plan.fit).toBeCloseTo(1150 / 642.5256, 5);
    expect(plan.fit).toBeCloseTo(1.789812, 6);
    expect(plan.bandHeight).toBeCloseTo(5215.54, 2);
    expect(plan.bandHeight / 3).toBeCloseTo(1738.51, 2);
    const [band] = plan.bands;
    expect(band.width).toBeCloseTo(170.0016, 4);
    expect(band.x).toBe(20);
    expect(band.y).toBe(20);
  });

  it.each([
    // css height, pages, pixel height of each band
    [1, [3]],
    [1000, [3000]],
    [1738, [5214]],
    [1739, [5215, 1]],
    [1740, [5215, 4]],
    [3477, [5215, 5215]],
    [3478, [5215, 5215, 2]],
    [5000, [5215, 5215, 4568]],
  ])("a report %i CSS px high at 1150 px wide gives bands %j", (cssHeight, heights) => {
    const [w, h] = image(1150, cssHeight);
    const plan = planPages(w, h, 3, A4, m20);
    expect(plan.bands.map((b) => b.pixelHeight)).toEqual(heights);
    plan.bands.forEach((band, i) => {
      expect(band.top).toBeCloseTo(plan.bandHeight * i, 9);
      expect(band.width).toBeCloseTo(170.0016, 4);
      // Every band is placed at the same scale: image px / (s × k × f) mm.
      expect(band.heightMm).toBeCloseTo(band.pixelHeight / (3 * k * plan.fit), 9);
      expect(band.heightMm).toBeLessThanOrEqual(257.0001 + 1e-9);
    });
  });

  it("a full band fills the available height less the dropped fraction of a row", () => {
    const [w, h] = image(1150, 3000);
    const plan = planPages(w, h, 3, A4, m20);
    const full = plan.bands[0];
    expect(full.height).toBeCloseTo(5215.54, 2);
    expect(full.pixelHeight).toBe(5215);
    const dropped = (full.height - full.pixelHeight) / (3 * k * plan.fit);
    expect(full.heightMm + dropped).toBeCloseTo(257.0001, 4);
  });

  it("places a narrow capture at 1 CSS px = 1/k mm, left at the margin", () => {
    const [w, h] = image(300, 200);
    const plan = planPages(w, h, 3, A4, m20);
    expect(plan.fit).toBe(1);
    expect(plan.bandHeight).toBeCloseTo(971.3389 * 3, 3);
    expect(plan.bands).toHaveLength(1);
    expect(plan.bands[0]).toMatchObject({ x: 20, y: 20, pixelHeight: 600 });
    expect(plan.bands[0].width).toBeCloseTo(300 / k, 9);
    expect(plan.bands[0].heightMm).toBeCloseTo(200 / k, 9);
    // Exactly the available width is not scaled either.
    const edge = planPages((A4.width - 40) * k * 2, 100, 2, A4, m20);
    expect(edge.fit).toBe(1);
  });

  // The band is the same share of the report at any scale; what is left for
  // page 2 of a 1739 px report is 0.49 CSS px, under one image row at scales 1 and 2.
  it.each([
    [1, [1738]],
    [2, [3477]],
    [3, [5215, 1]],
    [7, [12169, 3]],
    [12, [20862, 5]],
  ])("at scale %i a 1739 px report gives bands %j", (s, heights) => {
    const [w, h] = image(1150, 1739, s);
    const plan = planPages(w, h, s, A4, m20);
    expect(plan.bandHeight / s).toBeCloseTo(1738.51, 2);
    expect(plan.bands.map((b) => b.pixelHeight)).toEqual(heights);
  });

  it("uses each margin on its own side", () => {
    const plan = planPages(...image(1150, 100), 3, A4, { top: 5, right: 10, bottom: 15, left: 25 });
    expect(plan.fit).toBeCloseTo(1150 / ((A4.width - 35) * k), 9);
    expect(plan.bands[0]).toMatchObject({ x: 25, y: 5 });
    expect(plan.bands[0].width).toBeCloseTo(A4.width - 35, 6);
  });

  it("gives no page to a last band of less than one row", () => {
    // 2 px per CSS px, band of 2 × 971.3389 = 1942.68 px: 1943 rows leave 0.32 of a row.
    const plan = planPages(200, 1943, 2, A4, m20);
    expect(plan.bands.map((b) => b.pixelHeight)).toEqual([1942]);
  });

  it("an empty capture has no bands, and margins that fill the page are refused", () => {
    expect(planPages(300, 0, 3, A4, m20).bands).toEqual([]);
    expect(() => planPages(300, 300, 3, A4, { top: 0, right: 105, bottom: 0, left: 105.0016 })).toThrow(RangeError);
  });
});
