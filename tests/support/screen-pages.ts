import type { Browser, BrowserContext, Page } from "playwright-core";
import { freshPage } from "./page-pool";

export type Scheme = "light" | "dark";

export interface PageOptions {
  width?: number;
  height?: number;
  scheme?: Scheme;
}

// Every page is a new run of the interface: loaded afresh with nothing
// stored, in the file's one reused context and page.
export async function openPage(
  browser: Browser,
  url: string,
  { width = 1000, height = 700, scheme = "light" }: PageOptions = {},
): Promise<{ context: BrowserContext; page: Page }> {
  // Nothing is stored yet, so the theme follows the context's system scheme.
  const page = await freshPage(browser, url, { width, height, scheme });
  return { context: page.context(), page };
}

/** Moves to a path the way the interface's own links do: a history push, no reload. */
export async function goInApp(page: Page, path: string): Promise<void> {
  await page.evaluate((to) => {
    window.history.pushState(window.history.state, "", to);
    window.dispatchEvent(new PopStateEvent("popstate", { state: window.history.state }));
  }, path);
}

/** Marks the current document; the mark is gone only if the page really reloaded. */
export async function markDocument(page: Page): Promise<void> {
  await page.evaluate(() => {
    (window as unknown as { __documentMark?: boolean }).__documentMark = true;
  });
}

export async function documentMarked(page: Page): Promise<boolean> {
  return page.evaluate(() => (window as unknown as { __documentMark?: boolean }).__documentMark === true);
}

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

export async function boxOf(page: Page, selector: string): Promise<Box> {
  return page.locator(selector).first().evaluate((element) => {
    const r = element.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}
