import { describe, expect, it } from "vitest";
import path from "node:path";
import type { Download, Page } from "playwright-core";
import { useAtlasHarness } from "../support/atlas-harness";
import { scratchDir } from "../support/chromium";
import { afterEffects } from "../support/frame-harness";
import { BAR_COLOURS_SCRIPT, pdfInfo, renderPage as renderPageOf } from "../support/pdf-pages";

// "Download" on the Atlas screen in Chromium; the saved file is examined with
// poppler's tools.

const scratch = scratchDir("atlas-export-");
const atlas = useAtlasHarness(scratch);
const loadedAtlas = atlas.loaded;

const download = (page: Page) => page.getByRole("button", { name: "Download", exact: true });
const poll = <T,>(fn: () => T | Promise<T>) => expect.poll(fn, { timeout: 20_000, interval: 50 });
const lineTexts = (page: Page) => page.locator("#report .text-2xl span").allTextContents();

/** The next download; a test that fails first does not leave it rejecting unhandled. */
function nextDownload(page: Page): Promise<Download> {
  const saved = page.waitForEvent("download", { timeout: 30_000 });
  saved.catch(() => {});
  return saved;
}

async function save(d: Download): Promise<string> {
  const file = path.join(scratch, `${Date.now()}-${Math.random().toString(36).slice(2)}.pdf`);
  await d.saveAs(file);
  return file;
}

const renderPage = (file: string, n: number) => renderPageOf(file, n, scratch);

const isWhite = ([r, g, b]: number[]) => r > 245 && g > 245 && b > 245;

describe("report export", () => {
  it("keeps the bar labels in a report asked for again as soon as the last one is saved", async () => {
    const page = await loadedAtlas();
    const first = nextDownload(page);
    await download(page).click();
    await first;
    // The moment Download comes back, press it again, and follow the labels on every frame of the export.
    const second = nextDownload(page);
    const labelsWhileExporting = await page.evaluate(
      () =>
        new Promise<number[]>((resolve) => {
          const button = [...document.querySelectorAll("button")].find((b) => b.textContent === "Download")!;
          const counts: number[] = [];
          const labels = () => document.querySelectorAll("#report .recharts-label-list text").length;
          const waitEnabled = () => {
            if (button.disabled) return requestAnimationFrame(waitEnabled);
            button.click();
            const follow = () => {
              if (button.disabled) {
                counts.push(labels());
                requestAnimationFrame(follow);
              } else if (counts.length === 0) {
                requestAnimationFrame(follow);
              } else {
                resolve(counts);
              }
            };
            requestAnimationFrame(follow);
          };
          waitEnabled();
        }),
    );
    expect(Math.min(...labelsWhileExporting)).toBe(24);
    await second;
  });

  it("saves one A4 portrait page holding one JPEG, named after the location", async () => {
    const page = await loadedAtlas();
    await page.getByPlaceholder("Location").fill("Bangkok");
    const saved = nextDownload(page);
    await download(page).click();

    // Preparing: the print layout is shown and Download is disabled.
    await poll(() => download(page).isDisabled()).toBe(true);
    const report = await page.locator("#report").boundingBox();
    expect(report!.width).toBe(1150);
    expect(await page.getByText("Environment Data").isVisible()).toBe(true);
    const logo = await page.locator('#report img[src="/logo.png"]').boundingBox();
    expect(logo!.width).toBe(150);
    expect(logo!.height).toBe(150);

    const d = await saved;
    expect(d.suggestedFilename()).toBe("Bangkok_environment.pdf");
    const file = await save(d);

    // Back to idle: the print layout goes, Download comes back.
    await poll(() => download(page).isEnabled()).toBe(true);
    expect(await page.getByText("Environment Data").isVisible()).toBe(false);

    const pdf = pdfInfo(file);
    expect(pdf.version).toBe("1.3");
    expect(pdf.raw.startsWith("%PDF-1.3")).toBe(true);
    expect(pdf.pages).toBe(1);
    expect(pdf.size).toMatch(/^595\.28 x 841\.89 pts \(A4\)/);
    expect(pdf.images).toEqual([{ page: 1, type: "image", width: 3450, height: expect.any(Number), enc: "jpeg" }]);
    expect(pdf.images[0].height).toBeLessThanOrEqual(5215);
    // No text of its own, uncompressed page content, opening at full width.
    expect(pdf.text.trim()).toBe("");
    expect(pdf.raw).toMatch(/\/Filter \/DCTDecode/);
    expect(pdf.raw).not.toMatch(/\/FlateDecode/);
    expect(pdf.raw).toMatch(/\/OpenAction \[\d+ 0 R \/FitH null\]/);

    // The image fills the width inside 20 mm margins; the margins are white.
    const png = renderPage(file, 1);
    expect(isWhite(png.at(10, 10))).toBe(true);
    expect(isWhite(png.at(200, 150))).toBe(true);
    expect(png.ink(20, 20, 190, 250)).toBeGreaterThan(0.02);
    expect(atlas.logs.filter((l) => l.startsWith("error") || l.startsWith("pageerror"))).toEqual([]);
  });

  it.each(["light", "dark"] as const)("draws each chart's bars in their own colour (%s scheme)", async (scheme) => {
    const page = await loadedAtlas({ scheme });
    const saved = nextDownload(page);
    await download(page).click();
    await poll(() => download(page).isDisabled()).toBe(true);
    // Bar colours as the light palette gives them: the report is printed in the light scheme.
    const [left, right] = (await page.evaluate(`(() => {
      const root = document.documentElement;
      const dark = root.classList.contains("dark");
      root.classList.remove("dark");
      try { ${BAR_COLOURS_SCRIPT} } finally { if (dark) root.classList.add("dark"); }
    })()`)) as number[][];
    expect(left).not.toEqual(right);
    const png = renderPage(await save(await saved), 1);
    // The two cards share the row under the heading: left half and right half of the 170 mm wide image.
    expect(png.share(20, 60, 105, 130, left)).toBeGreaterThan(0.05);
    expect(png.share(105, 60, 190, 130, right)).toBeGreaterThan(0.05);
    expect(png.share(20, 60, 105, 130, right)).toBeLessThan(0.005);
    // While capturing, the live page shows nothing extra.
    await poll(() => download(page).isEnabled()).toBe(true);
    expect(await page.locator("#report img").count()).toBe(1);
    expect(await page.locator("#report svg.recharts-surface").count()).toBe(2);
  });

  it("labels the report with the searched point, not the edited inputs, and the location as typed", async () => {
    const page = await loadedAtlas({ latitude: "13.756", longitude: "100" });
    await page.getByPlaceholder("Latitude").fill("50");
    await page.getByPlaceholder("Longitude").fill("60");
    const location = '<img src=x onerror="window.__owned=1"> Bang & Kok';
    await page.getByPlaceholder("Location").fill(location);
    const saved = nextDownload(page);
    await download(page).click();
    await poll(() => lineTexts(page)).toEqual(["Latitude : 13.76", "Longitude : 100.00", `Location : ${location}`]);
    await saved;
    expect(await page.evaluate(() => (window as { __owned?: number }).__owned)).toBeUndefined();
    expect(await page.locator("#report img").count()).toBe(1);
  });

  it.each([
    ["12abc", "abc", "12.00", "NaN"],
    ["  -33.8651", "151.2099e0", "-33.87", "151.21"],
  ])("prints latitude %j and longitude %j as %s and %s", async (latitude, longitude, lat, lon) => {
    const page = await loadedAtlas({ latitude, longitude });
    const saved = nextDownload(page);
    await download(page).click();
    await poll(() => lineTexts(page)).toEqual([`Latitude : ${lat}`, `Longitude : ${lon}`, "Location : "]);
    await saved;
  });

  it("with an empty location names the file _environment.pdf and prints an empty location", async () => {
    const page = await loadedAtlas();
    const saved = nextDownload(page);
    await download(page).click();
    await poll(async () => (await lineTexts(page))[2]).toBe("Location : ");
    expect((await saved).suggestedFilename()).toBe("_environment.pdf");
  });

  it("leaving the screen during the 500 ms wait writes nothing", async () => {
    const page = await loadedAtlas();
    let downloads = 0;
    page.on("download", () => downloads++);
    // Press and leave in one step, well inside the 500 ms wait even on a busy machine.
    await page.evaluate(() => {
      [...document.querySelectorAll("button")].find((b) => b.textContent === "Download")!.click();
      setTimeout(() => {
        history.pushState({}, "", "/info");
        dispatchEvent(new PopStateEvent("popstate"));
      }, 50);
    });
    // The builder's chunk is fetched and compiled first, which takes long on a busy machine.
    await expect
      .poll(() => atlas.logs.some((l) => l.includes("Unable to get the target element.")), { timeout: 50_000, interval: 50 })
      .toBe(true);
    await afterEffects(page);
    expect(downloads).toBe(0);
    expect(atlas.logs.filter((l) => l.startsWith("pageerror") || l.includes("Error generating PDF"))).toEqual([]);
  });

  it("cannot be pressed before a successful search", async () => {
    const page = await atlas.open();
    await page.getByPlaceholder("Location").fill("Bangkok");
    expect(await download(page).isDisabled()).toBe(true);
  });
});
