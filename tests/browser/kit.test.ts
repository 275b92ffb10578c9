import fs from "node:fs";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { launchChromium, scratchDir } from "../support/chromium";
import { serveDist, type StaticServer } from "../support/static-server";
import { buildKitHarness } from "../support/kit-harness-build";

// The kit's layout rules, measured in real Chromium on a page holding one of each part.
let server: StaticServer;
let browser: Browser;
let context: BrowserContext;
let page: Page;
const harnessDir = scratchDir("kovaplan-kit-");

beforeAll(async () => {
  server = await serveDist(await buildKitHarness(harnessDir));
  browser = await launchChromium();
  // One page for the file, loaded afresh for each test; its scripts stay cached.
  context = await browser.newContext({ viewport: { width: 1000, height: 800 } });
  // Animations can end before a test gets to look, so record each one as it starts.
  await context.addInitScript(() => {
    const seen: unknown[] = [];
    (window as unknown as { kitAnimations: unknown[] }).kitAnimations = seen;
    document.addEventListener(
      "animationstart",
      (event) => {
        const el = event.target as HTMLElement;
        const cs = getComputedStyle(el);
        const running = el.getAnimations().find((a) => (a as CSSAnimation).animationName === event.animationName);
        const first = ((running?.effect as KeyframeEffect | undefined)?.getKeyframes()[0] ?? {}) as Keyframe;
        seen.push({
          testId: el.dataset.testid ?? (el.classList.contains("kit-overlay") ? "overlay" : ""),
          name: event.animationName,
          duration: cs.animationDuration,
          easing: cs.animationTimingFunction,
          opacity: first.opacity,
          transform: first.transform,
        });
      },
      true,
    );
  });
  page = await context.newPage();
}, 240_000);

afterAll(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(harnessDir, { recursive: true, force: true });
});

beforeEach(async () => {
  await page.goto("about:blank");
  await page.setViewportSize({ width: 1000, height: 800 });
  await page.mouse.move(0, 0);
  await page.goto(server.url);
  await page.getByTestId("menubar").waitFor();
});

const box = async (testId: string) => (await page.getByTestId(testId).boundingBox())!;
const style = (testId: string, props: string[]) =>
  page.getByTestId(testId).evaluate((el, names) => {
    const cs = getComputedStyle(el);
    return Object.fromEntries(names.map((n) => [n, cs.getPropertyValue(n)]));
  }, props);

type Started = { testId: string; name: string; duration: string; easing: string; opacity?: string; transform?: string };

/** The animations that have started so far on the element with this test id. */
const animations = async (testId: string): Promise<Started[]> =>
  (await page.evaluate(() => (window as unknown as { kitAnimations: Started[] }).kitAnimations)).filter(
    (a) => a.testId === testId,
  );
const settled = () => page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"));

describe("Button", () => {
  it("keeps 40 px height, 6 px radius and colours when the caller sets padding and width", async () => {
    // (The used width is 60 px: 2 × 30 px of padding outgrow the 50 px the caller asked for.)
    const merged = await style("btn-merged", ["height", "padding-left", "padding-right", "border-radius", "background-color"]);
    const plain = await style("btn-default", ["background-color", "padding-left", "height"]);
    expect(merged).toEqual({
      height: "40px",
      "padding-left": "30px",
      "padding-right": "30px",
      "border-radius": "6px",
      "background-color": plain["background-color"],
    });
    expect(plain["padding-left"]).toBe("16px");
  });

  it("is a 40 × 40 px square in the icon size", async () => {
    const b = await box("btn-icon");
    expect([b.width, b.height]).toEqual([40, 40]);
  });

  it("shows the focus ring for keyboard focus only", async () => {
    const ring = () => style("btn-default", ["box-shadow"]).then((s) => s["box-shadow"]);
    await page.getByTestId("btn-default").click();
    expect(await ring()).toBe("none");
    await page.getByTestId("btn-icon").focus();
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Shift+Tab");
    expect(await page.evaluate(() => document.activeElement?.getAttribute("data-testid"))).toBe("btn-default");
    // A 2 px band in the background colour, then 2 px of ring colour outside it.
    expect(await ring()).toMatch(/^rgb\(255, 255, 255\) 0px 0px 0px 2px, rgb\(3, 7, 18\) 0px 0px 0px 4px/);
  });

  it("is half transparent and ignores the pointer while disabled", async () => {
    expect(await style("btn-disabled", ["opacity", "pointer-events"])).toEqual({ opacity: "0.5", "pointer-events": "none" });
  });
});

describe("Input", () => {
  it.each([
    [767, "16px", "24px"],
    [768, "14px", "20px"],
  ])("at a %i px wide window draws %s type on a %s line", async (width, size, line) => {
    await page.setViewportSize({ width, height: 800 });
    expect(await style("input", ["font-size", "line-height", "height"])).toEqual({
      "font-size": size,
      "line-height": line,
      height: "40px",
    });
  });

  it("shows the focus ring however it got focus", async () => {
    await page.getByTestId("input").click();
    expect((await style("input", ["box-shadow"]))["box-shadow"]).toContain("0px 0px 0px 4px");
  });
});

describe("Sheet", () => {
  it.each([
    [500, 375],
    [639, 479.25],
    [640, 384],
    [1000, 384],
  ])("from the right in a %i px window is %f px wide", async (width, expected) => {
    await page.setViewportSize({ width, height: 700 });
    await page.getByTestId("open-right").click();
    const sheet = page.getByTestId("sheet-right");
    await sheet.waitFor();
    await settled();
    const b = (await sheet.boundingBox())!;
    expect(b.width).toBeCloseTo(expected, 1);
    expect(b.x + b.width).toBeCloseTo(width, 1);
    expect([b.y, b.height]).toEqual([0, 700]);
  });

  it("slides in over 500 ms and out over 300 ms, the overlay fading in and out over 150 ms", async () => {
    await page.getByTestId("open-left").click();
    await page.getByTestId("sheet-left").waitFor();
    await settled();
    const easing = "cubic-bezier(0.4, 0, 0.2, 1)";
    expect(await animations("sheet-left")).toEqual([
      expect.objectContaining({ name: "kit-sheet-in", duration: "0.5s", easing, transform: "translateX(-100%)" }),
    ]);
    expect(await animations("overlay")).toEqual([
      expect.objectContaining({ name: "kit-fade-in", duration: "0.15s", opacity: "0" }),
    ]);
    const overlayLook = await page.locator(".kit-overlay").evaluate((el) => {
      const cs = getComputedStyle(el);
      return { bg: cs.backgroundColor, z: cs.zIndex, position: cs.position, inset: [cs.top, cs.right, cs.bottom, cs.left] };
    });
    expect(overlayLook).toEqual({ bg: "rgba(0, 0, 0, 0.8)", z: "1000", position: "fixed", inset: ["0px", "0px", "0px", "0px"] });
    expect(await style("sheet-left", ["z-index", "border-right-width", "padding-top"])).toEqual({
      "z-index": "1000",
      "border-right-width": "1px",
      "padding-top": "24px",
    });

    await page.keyboard.press("Escape");
    await page.getByTestId("sheet-left").waitFor({ state: "detached" });
    expect((await animations("sheet-left")).map((a) => [a.name, a.duration, a.easing])).toEqual([
      ["kit-sheet-in", "0.5s", easing],
      ["kit-sheet-out", "0.3s", easing],
    ]);
    expect((await animations("overlay")).map((a) => [a.name, a.duration])).toEqual([
      ["kit-fade-in", "0.15s"],
      ["kit-fade-out", "0.15s"],
    ]);
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute("data-testid"))).toBe("open-left");
  });

  it("puts the close button 16 px from the top and right edges", async () => {
    await page.getByTestId("open-right").click();
    await settled();
    const panel = await box("sheet-right");
    const close = (await page.getByRole("button", { name: "Close" }).boundingBox())!;
    expect(close.y - panel.y).toBeCloseTo(16, 0);
    expect(panel.x + panel.width - (close.x + close.width)).toBeCloseTo(16, 0);
  });
});

describe("popups", () => {
  it("opens a menu 8 px below its trigger and 4 px left of it, at least 192 px wide, sliding from above", async () => {
    const trigger = page.getByRole("menuitem", { name: "File" });
    const t = (await trigger.boundingBox())!;
    await trigger.click();
    await page.getByTestId("file-menu").waitFor();
    await settled();
    const [anim] = await animations("file-menu");
    expect(anim).toMatchObject({ name: "kit-popup-in", duration: "0.15s", opacity: "0" });
    // It starts scaled down and 8 px higher: it opens below its trigger.
    expect(anim.transform).toMatch(/scale\(0\.95\)$/);
    expect(await style("file-menu", ["--kit-popup-from-x", "--kit-popup-from-y"])).toEqual({
      "--kit-popup-from-x": "",
      "--kit-popup-from-y": "-8px",
    });
    const m = await box("file-menu");
    expect(m.y - (t.y + t.height)).toBeCloseTo(8, 0);
    expect(m.x - t.x).toBeCloseTo(-4, 0);
    expect(m.width).toBeGreaterThanOrEqual(192);
    const look = await style("file-menu", ["z-index", "box-shadow"]);
    expect(look["z-index"]).toBe("50");
    expect(look["box-shadow"]).toMatch(/rgba\(0, 0, 0, 0\.1\) 0px 4px 6px -1px, rgba\(0, 0, 0, 0\.1\) 0px 2px 4px -2px$/);
  });

  it.each([
    ["the pointer", async () => page.getByRole("menuitem", { name: "Tools" }).hover()],
    ["the right arrow key", async () => page.keyboard.press("ArrowRight")],
  ])("switching menus with %s leaves the next menu open while the last one animates out", async (_how, move) => {
    await page.getByRole("menuitem", { name: "File" }).click();
    await page.getByTestId("file-menu").waitFor();
    await settled();
    await move();
    await page.getByTestId("file-menu").waitFor({ state: "detached" });
    await settled();
    await expect.poll(() => page.getByRole("menuitem", { name: "Atlas" }).isVisible()).toBe(true);
    expect(await page.getByRole("menuitem", { name: "Tools" }).getAttribute("data-state")).toBe("open");
  });

  it("opens the submenu to the right without a shadow, at least 128 px wide", async () => {
    await page.getByRole("menuitem", { name: "File" }).click();
    await page.getByRole("menuitem", { name: "Share" }).hover();
    await page.getByTestId("share-menu").waitFor();
    await settled();
    const item = (await page.getByRole("menuitem", { name: "Share" }).boundingBox())!;
    const sub = await box("share-menu");
    expect(sub.x).toBeGreaterThanOrEqual(item.x + item.width - 1);
    expect(sub.width).toBeGreaterThanOrEqual(128);
    expect((await style("share-menu", ["box-shadow"]))["box-shadow"]).toBe("none");
  });

  it("fades a closing menu out before removing it", async () => {
    await page.getByRole("menuitem", { name: "File" }).click();
    await settled();
    await page.keyboard.press("Escape");
    await page.getByTestId("file-menu").waitFor({ state: "detached" });
    const names = (await animations("file-menu")).map((a) => [a.name, a.duration]);
    expect(names).toEqual([
      ["kit-popup-in", "0.15s"],
      ["kit-popup-out", "0.15s"],
    ]);
  });

  it("opens the context menu with its top-left corner 2 px right of the pointer", async () => {
    const area = await box("ctx-area");
    const x = Math.round(area.x + 50);
    const y = Math.round(area.y + 40);
    await page.mouse.click(x, y, { button: "right" });
    await page.getByTestId("ctx-menu").waitFor();
    await settled();
    const m = await box("ctx-menu");
    expect(m.x).toBeCloseTo(x + 2, 0);
    expect(m.y).toBeCloseTo(y, 0);
    expect(m.width).toBeGreaterThanOrEqual(128);
    // Placed to the right of the pointer, it slides in from the left.
    expect((await style("ctx-menu", ["--kit-popup-from-x"]))["--kit-popup-from-x"]).toBe("-8px");
  });

  it("opens the select list 4 px below the trigger, start-aligned, as wide as the trigger and at most 384 px tall", async () => {
    const t = await box("select-trigger");
    await page.getByTestId("select-trigger").click();
    await page.getByTestId("select-content").waitFor();
    await settled();
    const c = await box("select-content");
    expect(c.y - (t.y + t.height)).toBeCloseTo(4, 0);
    expect(c.x).toBeCloseTo(t.x, 0);
    expect(c.width).toBeGreaterThanOrEqual(t.width - 0.5);
    expect(c.height).toBeLessThanOrEqual(384);
    expect(c.height).toBeGreaterThan(300);
  });

  it("keeps the select list 10 px inside a short window", async () => {
    await page.setViewportSize({ width: 1000, height: 420 });
    await page.getByTestId("select-trigger").scrollIntoViewIfNeeded();
    await page.getByTestId("select-trigger").click();
    await page.getByTestId("select-content").waitFor();
    await settled();
    const c = await box("select-content");
    expect(c.y).toBeGreaterThanOrEqual(10 - 0.5);
    expect(c.y + c.height).toBeLessThanOrEqual(420 - 10 + 0.5);
  });
});

describe("Card", () => {
  it("has a 12 px radius, a 1 px border and the small shadow", async () => {
    const look = await style("card", ["border-radius", "border-top-width", "box-shadow"]);
    expect(look["border-radius"]).toBe("12px");
    expect(look["border-top-width"]).toBe("1px");
    expect(look["box-shadow"]).toMatch(/rgba\(0, 0, 0, 0\.1\) 0px 1px 3px 0px, rgba\(0, 0, 0, 0\.1\) 0px 1px 2px -1px$/);
  });
});

describe("ChartContainer", () => {
  const seriesColours = () => style("chart", ["--color-PVOUT", "--color-TEMP", "aspect-ratio"]);

  it("gives series their colours per scheme and recolours the renderer's parts from the palette", async () => {
    // A palette reference resolves through the palette, so it follows the scheme by itself.
    expect(await seriesColours()).toEqual({
      "--color-PVOUT": "hsl(12 76% 61%)",
      "--color-TEMP": "rgb(1, 2, 3)",
      "aspect-ratio": "16 / 9",
    });
    const fills = await page.getByTestId("chart").evaluate((el) => ({
      bar: getComputedStyle(el.querySelector(".recharts-bar-rectangle path")!).fill,
      tick: getComputedStyle(el.querySelector(".recharts-cartesian-axis-tick-value")!).fill,
      grid: getComputedStyle(el.querySelector(".recharts-cartesian-grid line")!).stroke,
    }));
    // --chart-1 light (12 76% 61%), --muted-foreground light (220 8.9% 46.1%), --border light at 50 %.
    expect(fills).toEqual({
      bar: "rgb(231, 110, 80)",
      tick: "rgb(107, 114, 128)",
      grid: "rgba(229, 231, 235, 0.5)",
    });

    await page.evaluate(() => document.documentElement.classList.add("dark"));
    expect(await seriesColours()).toMatchObject({ "--color-PVOUT": "hsl(220 70% 50%)", "--color-TEMP": "rgb(4, 5, 6)" });
    const darkBar = await page
      .getByTestId("chart")
      .evaluate((el) => getComputedStyle(el.querySelector(".recharts-bar-rectangle path")!).fill);
    // --chart-1 dark (220 70% 50%).
    expect(darkBar).toBe("rgb(38, 98, 217)");
  });

  it("shows the kit's tooltip over a hovered bar", async () => {
    const chart = await box("chart");
    await page.mouse.move(chart.x + chart.width / 6, chart.y + chart.height / 2);
    const tip = page.getByTestId("chart-tooltip");
    await tip.waitFor();
    await expect.poll(() => tip.textContent()).toContain("Jan");
    expect(await tip.textContent()).toContain("PV output");
    expect(await tip.textContent()).toContain("Temperature");
  });
});
