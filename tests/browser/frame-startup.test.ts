import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page, Route } from "playwright-core";
import { afterEffects, startFrameHarness, type FrameHarness } from "../support/frame-harness";
import { distDir } from "../support/paths";
import { startUpFiles } from "../support/dist-sizes";

// What shows before the interface's script has run, and what the background
// fetch after the first paint does and does not do.

let harness: FrameHarness;
beforeAll(async () => {
  harness = await startFrameHarness();
});
afterAll(async () => {
  await harness?.close();
});

const mainScript = startUpFiles(distDir).scripts[0];
const FRAME = { x: 0, y: 0, width: 800, height: 100 };

/** Holds the entry script back until `release` is called. */
async function holdScript(page: Page): Promise<() => Promise<void>> {
  let held: Route | undefined;
  let arrived!: () => void;
  const requested = new Promise<void>((resolve) => (arrived = resolve));
  await page.route(`**${mainScript}`, (route) => {
    held = route;
    arrived();
  });
  return async () => {
    await requested;
    await held!.continue();
  };
}

describe("entry page", () => {
  const cases = [
    { name: "light system, nothing stored", system: "light", stored: null, scheme: "light" },
    { name: "dark system, nothing stored", system: "dark", stored: null, scheme: "dark" },
    { name: "light system, dark stored", system: "light", stored: "dark", scheme: "dark" },
    { name: "dark system, light stored", system: "dark", stored: "light", scheme: "light" },
    { name: "dark system, an unknown word stored", system: "dark", stored: "hidden", scheme: "dark" },
  ] as const;

  it.each(cases)("draws the frame before its script has run, as the interface then draws it ($name)", async ({ system, stored, scheme }) => {
    const page = await harness.open("/", { colorScheme: system });
    if (stored !== null) await page.evaluate((value) => localStorage.setItem("theme", value), stored);
    const release = await holdScript(page);
    await page.goto(harness.url + "/", { waitUntil: "commit" });
    await page.waitForFunction(() => document.readyState !== "loading" && [...document.images].every((image) => image.complete));
    const before = await page.evaluate(() => ({
      interfaceDrawn: document.querySelector("header[data-drag-region]") !== null,
      classes: document.documentElement.className,
    }));
    expect(before).toEqual({ interfaceDrawn: false, classes: scheme });
    const early = await page.screenshot({ clip: FRAME });

    await release();
    await page.waitForSelector("header[data-drag-region]");
    await afterEffects(page);
    expect(await page.evaluate(() => [document.getElementById("frame-shell"), document.querySelectorAll("header").length])).toEqual([null, 1]);
    const drawn = await page.screenshot({ clip: FRAME });
    expect(early.equals(drawn), "the entry page's frame matches the interface's pixel for pixel").toBe(true);
  });
});

describe("background fetch after the first paint", () => {
  it("fetches the Atlas's code without running it, and the Atlas then opens with its charts without the network", async () => {
    const page = await harness.open("/", { colorScheme: "light" });
    // The chunk notes where the interface was each time it ran.
    await page.route("**/assets/AtlasPage-*.js", async (route) => {
      const response = await route.fetch();
      const mark = "\n(globalThis.atlasChunkRuns ??= []).push(location.pathname);\n";
      await route.fulfill({ response, body: (await response.text()) + mark });
    });
    await page.goto(harness.url + "/");
    await page.waitForSelector("header[data-drag-region]");
    // Every file the background fetch asked for has arrived, and what it set off has run.
    await page.waitForFunction(() => {
      const links = [...document.querySelectorAll<HTMLLinkElement>('link[rel="modulepreload"]')];
      return links.some((link) => link.href.includes("/assets/AtlasPage-")) &&
        links.every((link) => performance.getEntriesByName(link.href).some((entry) => (entry as PerformanceResourceTiming).responseEnd > 0));
    });
    await afterEffects(page);
    const runs = () => page.evaluate(() => (globalThis as { atlasChunkRuns?: string[] }).atlasChunkRuns ?? []);
    expect(await runs()).toEqual([]);

    const later: string[] = [];
    await page.route("**/assets/**", (route) => {
      later.push(route.request().url());
      return route.abort();
    });
    await page.getByRole("menuitem", { name: "Tools", exact: true }).click();
    await page.getByRole("menuitem", { name: /^Atlas/ }).click();
    await page.getByPlaceholder("Latitude").waitFor();
    expect(await page.locator("main [data-screen=atlas] .recharts-responsive-container").count()).toBe(2);
    expect(await runs()).toEqual(["/tools/atlas"]);
    expect(later).toEqual([]);
  });
});
