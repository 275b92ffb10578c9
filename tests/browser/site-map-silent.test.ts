import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launchChromium } from "../support/chromium";
import { startFakeMap, type FakeMapServer } from "../support/fake-map";
import { distDir } from "../support/paths";
import { serveDist, type StaticServer } from "../support/static-server";

// A map script that loads but never calls its callback (a wrong endpoint, a
// captive portal's page). The page's clock is Playwright's, so the time limit
// is jumped over instead of waited for.

let browser: Browser;
let app: StaticServer;
let service: FakeMapServer;

beforeAll(async () => {
  browser = await launchChromium();
  app = await serveDist(distDir);
  service = await startFakeMap();
});

afterAll(async () => {
  await browser?.close();
  await app?.close();
  await service?.close();
});

beforeEach(() => service.reset());

const TIME_LIMIT_MS = 10_000;

async function visitMap(): Promise<{ page: Page; console: string[] }> {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
  await context.clock.install();
  const page = await context.newPage();
  const console: string[] = [];
  page.on("console", (message) => console.push(`${message.type()}: ${message.text()}`));
  await page.goto(app.url + "/database/map");
  return { page, console };
}

const silentRuns = (page: Page) => page.evaluate(() => (window as unknown as { __silentMapScripts?: number }).__silentMapScripts ?? 0);
const mapCount = (page: Page) =>
  page.evaluate(() => (window as unknown as { __fakeMaps?: { maps: unknown[] } }).__fakeMaps?.maps.length ?? 0);

/** Waits until the silent script of attempt n has run, checks nothing moved on by itself, then passes the time limit. */
async function passTimeLimit(page: Page, attempt: number) {
  await expect.poll(() => silentRuns(page), { timeout: 15_000 }).toBe(attempt);
  expect(service.requests).toHaveLength(attempt);
  await page.clock.fastForward(TIME_LIMIT_MS);
}

describe("site map with a silent map script", () => {
  it("counts a script that does not call back within 10 s as a failed attempt and retries", async () => {
    service.setMode("silent", 1);
    const { page, console } = await visitMap();
    await passTimeLimit(page, 1);
    await expect.poll(() => mapCount(page), { timeout: 15_000 }).toBe(1);
    expect(service.requests).toHaveLength(2);
    expect(console.filter((line) => line.includes("map service"))).toEqual([
      "warning: Failed to load the map service script, retrying in 2 ms.",
    ]);
    await page.locator("[data-map-marker]").waitFor({ state: "attached" });
    await page.context().close();
  });

  it("gives up after four silent attempts, logs the failure and leaves the container empty", async () => {
    service.setMode("silent");
    const { page, console } = await visitMap();
    for (let attempt = 1; attempt <= 4; attempt++) await passTimeLimit(page, attempt);
    await expect.poll(() => console.some((line) => line.startsWith("error: Error loading the map:")), { timeout: 15_000 }).toBe(true);
    expect(console.filter((line) => line.includes("retrying"))).toEqual([
      "warning: Failed to load the map service script, retrying in 2 ms.",
      "warning: Failed to load the map service script, retrying in 8 ms.",
      "warning: Failed to load the map service script, retrying in 24 ms.",
    ]);
    expect(service.requests).toHaveLength(4);
    const container = await page.evaluate(() => ({
      empty: document.querySelector("main .h-screen > div")?.childElementCount === 0,
      scripts: document.querySelectorAll("script[src*='/maps/api/js']").length,
    }));
    expect(container).toEqual({ empty: true, scripts: 0 });
    await page.context().close();
  });
});
