import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Browser, Frame, Page } from "playwright-core";
import { launchChromium } from "../support/chromium";
import { distDir } from "../support/paths";
import { startReportTool, type ReportToolMode, type ReportToolServer } from "../support/report-tool-server";
import { serveDist, type StaticServer } from "../support/static-server";
import { goInApp, openPage, type PageOptions } from "../support/screen-pages";

let browser: Browser;
let app: StaticServer;
let tool: ReportToolServer;

beforeAll(async () => {
  browser = await launchChromium();
  app = await serveDist(distDir);
  tool = await startReportTool();
});

afterAll(async () => {
  await browser?.close();
  await app?.close();
  await tool?.close();
});

beforeEach(() => tool.reset());

async function open(path: string, options?: PageOptions): Promise<Page> {
  const { page } = await openPage(browser, app.url + path, options);
  return page;
}

const frameElement = (page: Page) => page.locator("iframe");

async function toolFrame(page: Page): Promise<Frame> {
  const handle = await frameElement(page).elementHandle();
  const frame = await handle!.contentFrame();
  return frame!;
}

async function loadLabel(page: Page): Promise<string> {
  const frame = await toolFrame(page);
  return frame.locator("#load").innerText();
}

async function frameGeometry(page: Page) {
  return frameElement(page).evaluate((el) => {
    const r = el.getBoundingClientRect();
    const s = getComputedStyle(el);
    return {
      box: [r.x, r.y, r.width, r.height],
      bottomGap: window.innerHeight - r.bottom,
      border: s.borderTopWidth + " " + s.borderBottomWidth + " " + s.borderLeftWidth + " " + s.borderRightWidth,
      position: s.position,
    };
  });
}

describe("report tool frame", () => {
  it.each([
    [800, 600],
    [1280, 900],
  ])("in a %i × %i window covers the window below the frame, borderless", async (width, height) => {
    const page = await open("/tools/loss", { width, height });
    await expect.poll(() => loadLabel(page)).toBe("load 1");
    expect(await frameGeometry(page)).toEqual({
      box: [0, 100, width, height - 100],
      bottomGap: 0,
      border: "0px 0px 0px 0px",
      position: "fixed",
    });
    expect(await frameElement(page).getAttribute("src")).toBe(tool.url);
    // No restrictions or permissions of its own.
    expect(await frameElement(page).evaluate((el) => [el.hasAttribute("sandbox"), el.hasAttribute("allow")])).toEqual([false, false]);
  });

  it("follows the window when it is resized, staying flush with the bottom edge", async () => {
    const page = await open("/tools/loss", { width: 800, height: 600 });
    await expect.poll(() => loadLabel(page)).toBe("load 1");
    for (const [width, height] of [[1100, 750], [500, 520]]) {
      await page.setViewportSize({ width, height });
      await expect.poll(async () => (await frameGeometry(page)).box).toEqual([0, 100, width, height - 100]);
    }
    // The resize kept the running report tool: nothing was loaded again.
    expect(tool.loads).toBe(1);
  });

  it("scrolling over the report tool scrolls the tool, not the page", async () => {
    const page = await open("/tools/loss", { width: 800, height: 600 });
    await expect.poll(() => loadLabel(page)).toBe("load 1");
    await page.mouse.move(400, 400);
    await page.mouse.wheel(0, 500);
    const frame = await toolFrame(page);
    await expect.poll(() => frame.evaluate(() => window.scrollY)).toBeGreaterThan(0);
    expect(await page.evaluate(() => window.scrollY)).toBe(0);
    expect((await frameGeometry(page)).box).toEqual([0, 100, 800, 500]);
  });

  it("loads the report tool afresh on every visit", async () => {
    const page = await open("/new", { width: 1000, height: 700 });
    await page.getByRole("navigation", { name: "Project" }).waitFor();

    await page.getByRole("menuitem", { name: "Tools" }).click();
    await page.getByRole("menuitem", { name: /Report/ }).click();
    await expect.poll(() => loadLabel(page)).toBe("load 1");
    expect(new URL(page.url()).pathname).toBe("/tools/loss");

    await goInApp(page, "/info");
    await page.locator("#step5").waitFor();
    expect(await frameElement(page).count()).toBe(0);

    await goInApp(page, "/tools/loss");
    await expect.poll(() => loadLabel(page)).toBe("load 2");
    expect(tool.loads).toBe(2);
  });

  it("draws the Tools menu over the report tool", async () => {
    const page = await open("/tools/loss", { width: 1000, height: 700 });
    await expect.poll(() => loadLabel(page)).toBe("load 1");
    await page.getByRole("menuitem", { name: "Tools" }).click();
    const item = page.getByRole("menuitem", { name: /Atlas/ });
    await item.waitFor();
    const box = await item.boundingBox();
    expect(box!.y).toBeGreaterThan(100);
    const onTop = await page.evaluate(
      ([x, y]) => document.elementFromPoint(x, y)?.closest("[role=menuitem]")?.textContent ?? null,
      [box!.x + box!.width / 2, box!.y + box!.height / 2],
    );
    expect(onTop).toContain("Atlas");
    await item.click();
    await page.waitForURL(/\/tools\/atlas$/);
    await expect.poll(() => frameElement(page).count()).toBe(0);
  });

  it.each<ReportToolMode>(["down", "no-framing"])(
    "with the report tool %s, only the frame shows the failure and the rest stays usable",
    async (mode) => {
      tool.setMode(mode);
      const page = await open("/tools/loss", { width: 800, height: 600 });
      await frameElement(page).waitFor();
      // The frame ends on the browser's own error page.
      await expect.poll(() => page.frames().find((f) => f.parentFrame())?.url()).toMatch(/^chrome-error:/);
      const frame = await toolFrame(page);
      expect(await frame.locator("#load").count()).toBe(0);
      expect(await frameGeometry(page)).toMatchObject({ box: [0, 100, 800, 500] });
      expect((await page.locator("main").innerText()).trim()).toBe("");

      await page.getByRole("menuitem", { name: "About" }).click();
      await page.locator("#step5").waitFor();
      expect(new URL(page.url()).pathname).toBe("/info");
    },
  );
});
