import { chromium, type Browser } from "playwright-core";
import { routeStandIns } from "./stand-ins";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

// Debian's Chromium; the background-networking flags keep it off the closed network.
// Every context it opens sends the test build's service requests to the
// stand-ins of this run, wherever they listen.
export async function launchChromium(): Promise<Browser> {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
    headless: true,
    args: [
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--font-render-hinting=none",
    ],
  });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    await routeStandIns(context);
    return context;
  };
  browser.newPage = async (options) => {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    // As Playwright's own newPage: the context goes with its page.
    page.once("close", () => void context.close().catch(() => {}));
    return page;
  };
  return browser;
}

export function scratchDir(prefix: string): string {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}
