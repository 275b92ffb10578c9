import type { Browser, BrowserContext, Page } from "playwright-core";
import { launchChromium } from "./chromium";
import { distDir } from "./paths";
import { serveDist, type StaticServer } from "./static-server";

// One Chromium and one static server for a test file; every test gets a fresh
// context (own local storage and history) at the window's default 800 × 600.
export interface FrameHarness {
  url: string;
  open(path?: string, options?: { colorScheme?: "light" | "dark" }): Promise<Page>;
  close(): Promise<void>;
}

export async function startFrameHarness(): Promise<FrameHarness> {
  const server: StaticServer = await serveDist(distDir);
  const browser: Browser = await launchChromium();
  const contexts: BrowserContext[] = [];
  return {
    url: server.url,
    async open(path = "/", options = {}) {
      const context = await browser.newContext({
        viewport: { width: 800, height: 600 },
        colorScheme: options.colorScheme ?? "light",
      });
      contexts.push(context);
      const page = await context.newPage();
      await page.goto(server.url + path);
      await page.waitForSelector("header[data-drag-region]");
      return page;
    },
    async close() {
      for (const context of contexts) await context.close().catch(() => {});
      await browser.close();
      await server.close();
    },
  };
}

/** Path of the page as the router sees it. */
export function currentPath(page: Page): Promise<string> {
  return page.evaluate(() => location.pathname);
}

/** Names of the screens drawn in the content area, outermost first. */
export function screensShown(page: Page): Promise<string[]> {
  return page.$$eval("main [data-screen]", (nodes) => nodes.map((n) => n.getAttribute("data-screen") ?? ""));
}
