import { describe, expect, it } from "vitest";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import type { Download, Page } from "playwright-core";
import { useAtlasHarness } from "../support/atlas-harness";
import { scratchDir } from "../support/chromium";
import { BAR_COLOURS_SCRIPT, pdfInfo, renderPage as renderPageOf } from "../support/pdf-pages";

// The report's print layout whatever the window and the scheme: white paper,
// the wide card row, a wrapped location, and no page of bare paper. Saved
// files are read back with poppler's tools.

const scratch = scratchDir("atlas-report-layout-");
const atlas = useAtlasHarness(scratch);
const loadedAtlas = atlas.loaded;

// One CSS px of the 1150 px report per page band: 971.3389 px available × 1150 / 642.5256.
const BAND_CSS_PX = 1738.51;

const download = (page: Page) => page.getByRole("button", { name: "Download", exact: true });
const poll = <T,>(fn: () => T | Promise<T>) => expect.poll(fn, { timeout: 20_000, interval: 50 });

/** Everything the tests read of the print layout, taken in the task in which it first appears. */
interface PrintedLayout {
  cards: { top: number; left: number; right: number; bottom: number; width: number }[];
  location: { text: string; lines: number; inside: boolean; clipped: boolean };
  height: number;
  heading: string;
  body: string;
  bars: number[][];
}

// Watches the report from before the press, so the short print layout cannot be missed.
const WATCH_PRINT_LAYOUT = `window.printedLayout = new Promise((resolve) => {
  const report = document.getElementById("report");
  const observer = new ResizeObserver(() => {
    const region = report.getBoundingClientRect();
    if (region.width !== 1150) return;
    observer.disconnect();
    const line = [...report.querySelectorAll(".text-2xl span")][2];
    const box = line.getBoundingClientRect();
    resolve({
      cards: [...report.querySelectorAll(".rounded-xl")].map((e) => e.getBoundingClientRect().toJSON()),
      location: {
        text: line.textContent,
        lines: Math.round(box.height / parseFloat(getComputedStyle(line).lineHeight)),
        inside: box.left >= region.left && box.right <= region.right,
        clipped: line.scrollWidth > line.clientWidth || report.scrollWidth > 1150,
      },
      height: region.height,
      heading: getComputedStyle(report.querySelector("h1")).color,
      body: getComputedStyle(document.body).color,
      bars: (() => { ${BAR_COLOURS_SCRIPT} })(),
    });
  });
  observer.observe(report);
}), undefined`;

/** Presses Download for `location`: the print layout as it appeared, and the saved file to come. */
async function exportReport(page: Page, location: string): Promise<{ layout: PrintedLayout; file: Promise<string> }> {
  await page.getByPlaceholder("Location").fill(location);
  await page.evaluate(WATCH_PRINT_LAYOUT);
  const file = page.waitForEvent("download", { timeout: 30_000 }).then((d: Download) => save(d));
  file.catch(() => {});
  await download(page).click();
  const layout = (await page.evaluate("window.printedLayout")) as PrintedLayout;
  return { layout, file };
}

async function save(d: Download): Promise<string> {
  const file = path.join(scratch, `${Date.now()}-${Math.random().toString(36).slice(2)}.pdf`);
  await d.saveAs(file);
  return file;
}

/** Page n of a PDF as raw RGB rows at 40 dpi. */
function pagePixels(file: string, n: number) {
  const out = path.join(scratch, `raw-${Math.random().toString(36).slice(2)}`);
  execFileSync("pdftoppm", ["-r", "40", "-f", String(n), "-l", String(n), "-singlefile", file, out]);
  const ppm = fs.readFileSync(`${out}.ppm`);
  fs.rmSync(`${out}.ppm`, { force: true });
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(ppm.subarray(0, 40).toString("latin1"))!;
  return { width: Number(header[1]), height: Number(header[2]), data: ppm.subarray(header[0].length) };
}

/** Share of pixels where two page images differ by more than `tolerance` in some channel. */
function differingShare(a: ReturnType<typeof pagePixels>, b: ReturnType<typeof pagePixels>, tolerance = 40): number {
  expect([a.width, a.height]).toEqual([b.width, b.height]);
  let differing = 0;
  for (let i = 0; i < a.data.length; i += 3) {
    if ([0, 1, 2].some((k) => Math.abs(a.data[i + k] - b.data[i + k]) > tolerance)) differing++;
  }
  return differing / (a.data.length / 3);
}

const renderPage = (file: string, n: number) => renderPageOf(file, n, scratch);

describe("report on white paper", () => {
  it("exported in the dark scheme, the page matches the light scheme's while the screen stays dark", async () => {
    const light = await loadedAtlas({ scheme: "light" });
    const lightFile = await (await exportReport(light, "Bangkok")).file;

    const page = await loadedAtlas({ scheme: "dark" });
    // Any change of the live root's class or style during the export would show on screen.
    await page.evaluate(() => {
      const w = window as unknown as { rootChanges: string[] };
      w.rootChanges = [];
      new MutationObserver((records) => records.forEach((r) => w.rootChanges.push(r.attributeName ?? ""))).observe(document.documentElement, {
        attributes: true,
      });
    });
    const { layout, file: darkFile } = await exportReport(page, "Bangkok");
    // On screen the print layout keeps the dark scheme's light text.
    expect(layout.heading).toBe(layout.body);
    const file = await darkFile;
    await poll(() => download(page).isEnabled()).toBe(true);
    expect(await page.evaluate(() => (window as unknown as { rootChanges: string[] }).rootChanges)).toEqual([]);
    expect(await page.evaluate(() => document.documentElement.classList.contains("dark"))).toBe(true);
    expect(await page.locator("#report img").count()).toBe(1);

    const share = differingShare(pagePixels(lightFile, 1), pagePixels(file, 1));
    expect(share).toBeLessThan(0.001);
    // Not two blank pages: the heading and table carry dark ink.
    expect(renderPage(file, 1).ink(20, 20, 190, 250)).toBeGreaterThan(0.02);
    expect(atlas.logs.filter((l) => l.startsWith("error") || l.startsWith("pageerror"))).toEqual([]);
  });
});

describe("print layout from any window", () => {
  it("a window narrower than 768 px prints both chart cards side by side on page 1", async () => {
    const page = await loadedAtlas({ width: 700 });
    const { layout, file: saved } = await exportReport(page, "Narrow");
    const { cards } = layout;
    expect(cards).toHaveLength(2);
    expect(cards[1].top).toBeCloseTo(cards[0].top, 0);
    expect(cards[1].left).toBeGreaterThanOrEqual(cards[0].right);
    expect(cards[0].width).toBeCloseTo(1150 / 2 - 16, 0);
    const [left, right] = layout.bars;

    const file = await saved;
    expect(pdfInfo(file).pages).toBe(1);
    const png = renderPage(file, 1);
    expect(png.share(20, 60, 105, 130, left)).toBeGreaterThan(0.05);
    expect(png.share(105, 60, 190, 130, right)).toBeGreaterThan(0.05);
    expect(png.share(20, 60, 105, 130, right)).toBeLessThan(0.005);
    // The screen itself goes back to stacked cards.
    await poll(() => download(page).isEnabled()).toBe(true);
    const after = await page.locator("#report .rounded-xl").evaluateAll((els) => els.map((e) => e.getBoundingClientRect().toJSON()));
    expect(after[1].top).toBeGreaterThanOrEqual(after[0].bottom);
  });

  it.each([
    { name: "a long name with spaces", location: "Khlong Luang Provincial Agricultural Research Station, Greenhouse Block Seven, Pathum Thani", lines: 2, pages: 1 },
    { name: "a long name without spaces", location: "Y".repeat(60), lines: 2, pages: 1 },
    { name: "a name longer than the line", location: "Y".repeat(100), lines: 3, pages: 2 },
  ])("$name wraps inside the header and is shown whole", async ({ location, lines, pages }) => {
    const page = await loadedAtlas();
    const { layout, file: saved } = await exportReport(page, location);
    expect(layout.location).toEqual({ text: `Location : ${location}`, lines, inside: true, clipped: false });
    // Taller than one page band: without care a page of bare paper would follow.
    expect(layout.height).toBeGreaterThan(BAND_CSS_PX);

    const file = await saved;
    const pdf = pdfInfo(file);
    expect(pdf.pages).toBe(pages);
    expect(pdf.images.map((i) => i.page)).toEqual(Array.from({ length: pages }, (_, i) => i + 1));
    expect(pdf.images[0]).toMatchObject({ width: 3450, enc: "jpeg" });
    // Every page carries report content, not paper alone.
    for (let n = 1; n <= pages; n++) expect(renderPage(file, n).ink(20, 20, 190, 40)).toBeGreaterThan(0);
    if (pages === 1) {
      // The data-source line closes page 1: the band ends in the report's bottom padding.
      expect(renderPage(file, 1).ink(20, 230, 190, 277)).toBeGreaterThan(0);
    } else {
      // A full first band, then the rest of the report at the top of page 2.
      expect(pdf.images[0].height).toBe(5215);
      expect(pdf.images[1].height).toBe(Math.floor(Math.floor(Math.ceil(layout.height) * 3) - 5215.54 * (pages - 1)));
    }
  });
});
