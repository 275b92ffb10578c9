import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useMapHarness } from "../support/map-harness";

// A map script that loads but never calls its callback (a wrong endpoint, a
// captive portal's page), and one that takes long to download. The page's
// clock is Playwright's, so the time limit is jumped over instead of waited for.

const map = useMapHarness();

const TIME_LIMIT_MS = 10_000;

async function visitMap(): Promise<{ page: Page; console: string[] }> {
  const context = await map.browser.newContext({ viewport: { width: 1000, height: 700 } });
  await context.clock.install();
  const page = await context.newPage();
  const console: string[] = [];
  page.on("console", (message) => console.push(`${message.type()}: ${message.text()}`));
  await page.goto(map.app.url + "/database/map");
  return { page, console };
}

const silentRuns = (page: Page) => page.evaluate(() => (window as unknown as { __silentMapScripts?: number }).__silentMapScripts ?? 0);
const mapCount = (page: Page) =>
  page.evaluate(() => (window as unknown as { __fakeMaps?: { maps: unknown[] } }).__fakeMaps?.maps.length ?? 0);

/** Waits until the silent script of attempt n has run, checks nothing moved on by itself, then passes the time limit. */
async function passTimeLimit(page: Page, attempt: number) {
  await expect.poll(() => silentRuns(page), { timeout: 15_000 }).toBe(attempt);
  expect(map.service.requests).toHaveLength(attempt);
  await page.clock.fastForward(TIME_LIMIT_MS);
}

describe("site map with a silent map script", () => {
  it("counts a script that does not call back within 10 s as a failed attempt and retries", async () => {
    map.service.setMode("silent", 1);
    const { page, console } = await visitMap();
    await passTimeLimit(page, 1);
    await expect.poll(() => mapCount(page), { timeout: 15_000 }).toBe(1);
    expect(map.service.requests).toHaveLength(2);
    expect(console.filter((line) => line.includes("map service"))).toEqual([
      "warning: Failed to load the map service script, retrying in 2 ms.",
    ]);
    await page.locator("[data-map-marker]").waitFor({ state: "attached" });
    await page.context().close();
  });

  it("gives up after four silent attempts, logs the failure and leaves the container empty", async () => {
    map.service.setMode("silent");
    const { page, console } = await visitMap();
    for (let attempt = 1; attempt <= 4; attempt++) await passTimeLimit(page, attempt);
    await expect.poll(() => console.some((line) => line.startsWith("error: Error loading the map:")), { timeout: 15_000 }).toBe(true);
    expect(console.filter((line) => line.includes("retrying"))).toEqual([
      "warning: Failed to load the map service script, retrying in 2 ms.",
      "warning: Failed to load the map service script, retrying in 8 ms.",
      "warning: Failed to load the map service script, retrying in 24 ms.",
    ]);
    expect(map.service.requests).toHaveLength(4);
    const container = await page.evaluate(() => ({
      empty: document.querySelector("main .h-screen > div")?.childElementCount === 0,
      scripts: document.querySelectorAll("script[src*='/maps/api/js']").length,
    }));
    expect(container).toEqual({ empty: true, scripts: 0 });
    await page.context().close();
  });
});

describe("site map on a slow link", () => {
  it("waits for a script that takes 20 s to download and loads the map without a retry", async () => {
    map.service.setMode("held", 1);
    const { page, console } = await visitMap();
    await expect.poll(() => map.service.requests.length, { timeout: 15_000 }).toBe(1);
    // Twice the time limit passes while the script is still downloading.
    await page.clock.fastForward(2 * TIME_LIMIT_MS);
    map.service.release();
    await expect.poll(() => mapCount(page), { timeout: 15_000 }).toBe(1);
    await page.locator("[data-map-marker]").waitFor({ state: "attached" });
    expect(map.service.requests).toHaveLength(1);
    expect(console.filter((line) => line.startsWith("warning") || line.startsWith("error"))).toEqual([]);
    await page.context().close();
  });
});
