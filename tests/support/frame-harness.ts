import type { Browser, Page } from "playwright-core";
import { launchChromium } from "./chromium";
import { freshPage } from "./page-pool";
import { distDir } from "./paths";
import { serveDist, type StaticServer } from "./static-server";

// One Chromium and one static server for a test file; every open is a new run
// of the interface (nothing stored) at the window's default 800 × 600, in a
// reused page.
export interface FrameHarness {
  url: string;
  open(path?: string, options?: { colorScheme?: "light" | "dark" }): Promise<Page>;
  close(): Promise<void>;
}

export async function startFrameHarness(): Promise<FrameHarness> {
  const server: StaticServer = await serveDist(distDir);
  const browser: Browser = await launchChromium();
  return {
    url: server.url,
    async open(path = "/", options = {}) {
      const page = await freshPage(browser, server.url + path, {
        width: 800,
        height: 600,
        scheme: options.colorScheme ?? "light",
      });
      await page.waitForSelector("header[data-drag-region]");
      return page;
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

/** Loads a URL afresh and waits until the frame has mounted. */
export async function visit(page: Page, url: string): Promise<void> {
  await page.goto(url);
  await page.waitForSelector("header[data-drag-region]");
}

/** Waits until no menu popup is left (closing popups animate out first). */
export async function menusClosed(page: Page): Promise<void> {
  await page.waitForFunction(() => document.querySelectorAll('[role="menu"]').length === 0);
}

/** Waits until the popups' opening and closing animations have finished. */
export async function animationsDone(page: Page): Promise<void> {
  await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"));
}

/** Waits until keyboard focus is on a menu item and returns its text. */
export async function focusedMenuItem(page: Page): Promise<string> {
  const handle = await page.waitForFunction(() => {
    const el = document.activeElement;
    return el?.getAttribute("role") === "menuitem" && el.closest('[role="menu"]') ? el.textContent : null;
  });
  return (await handle.jsonValue()) as string;
}

/** Path of the page as the router sees it. */
export function currentPath(page: Page): Promise<string> {
  return page.evaluate(() => location.pathname);
}

/** Names of the screens drawn in the content area, outermost first. */
export function screensShown(page: Page): Promise<string[]> {
  return page.$$eval("main [data-screen]", (nodes) => nodes.map((n) => n.getAttribute("data-screen") ?? ""));
}

/**
 * Resolves after what the page had queued when it was called: a task, a
 * rendered frame and another task, so an event handled before, the state it
 * set and the effects that followed have all run.
 */
export async function afterEffects(page: Page): Promise<void> {
  await page.evaluate(
    () => new Promise<void>((resolve) => setTimeout(() => requestAnimationFrame(() => setTimeout(resolve, 0)), 0)),
  );
}
