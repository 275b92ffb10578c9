import { describe, expect, it } from "vitest";
import { DEFAULT_OPTIONS, defaultFilename, Margin, mergeOptions, MM_TO_PX, Resolution } from "./options";

const all = (n: number) => ({ top: n, right: n, bottom: n, left: n });

describe("builder settings", () => {
  it("has the documented defaults", () => {
    expect(mergeOptions()).toEqual({
      filename: undefined,
      method: "save",
      resolution: 3,
      page: { margin: all(0), format: "A4", orientation: "portrait" },
      canvas: { mimeType: "image/jpeg", qualityRatio: 1, useCORS: true, logging: false },
      overrides: { canvas: {}, pdf: {} },
    });
    expect(MM_TO_PX).toBe(3.77952755906);
  });

  it("has the presets", () => {
    expect(Resolution).toEqual({ LOW: 1, NORMAL: 2, MEDIUM: 3, HIGH: 7, EXTREME: 12 });
    expect(Margin).toEqual({ NONE: 0, SMALL: 5, MEDIUM: 10, LARGE: 25 });
  });

  it("merges page and canvas member by member", () => {
    const merged = mergeOptions({ filename: "x.pdf", page: { margin: 20 }, canvas: { qualityRatio: 0.5 } });
    expect(merged.filename).toBe("x.pdf");
    expect(merged.page).toEqual({ margin: all(20), format: "A4", orientation: "portrait" });
    expect(merged.canvas).toEqual({ mimeType: "image/jpeg", qualityRatio: 0.5, useCORS: true, logging: false });
    expect(mergeOptions({ page: { orientation: "landscape" } }).page).toEqual({ margin: all(0), format: "A4", orientation: "landscape" });
    expect(mergeOptions({ canvas: { useCORS: false, logging: true } }).canvas).toMatchObject({ useCORS: false, logging: true, qualityRatio: 1 });
    // An explicitly undefined member keeps its default.
    expect(mergeOptions({ page: { format: undefined, margin: 5 } }).page.format).toBe("A4");
  });

  it.each([
    [{ resolution: 7 }, { resolution: 7 }],
    [{ resolution: "EXTREME" as const }, { resolution: 12 }],
    [{ resolution: "LOW" as const }, { resolution: 1 }],
    [{ method: "build" as const }, { method: "build" }],
    [{ page: { margin: "LARGE" as const } }, { page: { margin: all(25), format: "A4", orientation: "portrait" } }],
    [{ page: { margin: { top: 10, left: 5 } } }, { page: { margin: { top: 10, right: 0, bottom: 0, left: 5 }, format: "A4", orientation: "portrait" } }],
    [{ overrides: { canvas: { imageTimeout: 100 }, pdf: { title: "T" } } }, { overrides: { canvas: { imageTimeout: 100 }, pdf: { title: "T" } } }],
  ])("%j", (options, expected) => {
    expect(mergeOptions(options)).toMatchObject(expected);
  });

  it.each([
    [{ resolution: 0 }],
    [{ resolution: -1 }],
    [{ resolution: NaN }],
    [{ resolution: "HUGE" as never }],
    [{ page: { margin: -5 } }],
    [{ page: { margin: "WIDE" as never } }],
  ])("rejects %j", (options) => {
    expect(() => mergeOptions(options)).toThrow(RangeError);
  });

  it("does not change the defaults or the caller's objects", () => {
    const page = { margin: 20 };
    const merged = mergeOptions({ page });
    merged.page.margin.top = 99;
    expect(page).toEqual({ margin: 20 });
    expect(DEFAULT_OPTIONS.page.margin).toBe(0);
    expect(mergeOptions().page.margin.top).toBe(0);
  });

  it("names an unnamed file after the time", () => {
    expect(defaultFilename(1712000000000)).toBe("1712000000000.pdf");
    expect(defaultFilename()).toMatch(/^\d{13}\.pdf$/);
  });
});
