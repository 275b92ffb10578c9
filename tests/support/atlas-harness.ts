import fs from "node:fs";
import { afterAll, afterEach, beforeAll } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launchChromium } from "./chromium";
import { startFakeSolar, type FakeSolar } from "./fake-solar";
import { freshPage } from "./page-pool";
import { distDir } from "./paths";
import { serveDist, type StaticServer } from "./static-server";

export interface AtlasOptions {
  width?: number;
  height?: number;
  scheme?: "light" | "dark";
}

export interface AtlasHarness {
  readonly fake: FakeSolar;
  /** What the open page wrote to its console as "type: text", and its uncaught errors as "pageerror: message". */
  readonly logs: string[];
  /** The errors and warnings among the logs. */
  problems(): string[];
  /** A new run of the interface on the Atlas screen (nothing stored), its inputs shown. */
  open(options?: AtlasOptions): Promise<Page>;
  search(page: Page, latitude: string, longitude: string): Promise<void>;
  /** Opened and searched, with the table and both charts' value labels drawn. */
  loaded(options?: AtlasOptions & { latitude?: string; longitude?: string }): Promise<Page>;
}

/**
 * One Chromium, the built interface and the solar stand-in for a test file,
 * started and stopped by the file's hooks. Pages come from the page pool, so a
 * test's run of the interface does not compile it again. `scratch` is removed
 * with the rest.
 */
export function useAtlasHarness(scratch?: string): AtlasHarness {
  let server: StaticServer;
  let fake: FakeSolar;
  let browser: Browser;
  let logs: string[] = [];

  beforeAll(async () => {
    [server, fake, browser] = await Promise.all([serveDist(distDir), startFakeSolar(), launchChromium()]);
  });
  afterAll(async () => {
    await browser?.close();
    await fake?.close();
    await server?.close();
    if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
  });
  afterEach(() => {
    fake.reset();
  });

  const harness: AtlasHarness = {
    get fake() {
      return fake;
    },
    get logs() {
      return logs;
    },
    problems: () => logs.filter((l) => /^(error|warning|pageerror): /.test(l)),
    async open(options = {}) {
      const page = await freshPage(browser, "about:blank", {
        width: options.width ?? 1280,
        height: options.height ?? 900,
        scheme: options.scheme ?? "light",
      });
      const own: string[] = [];
      logs = own;
      page.on("console", (m) => own.push(`${m.type()}: ${m.text()}`));
      page.on("pageerror", (e) => own.push(`pageerror: ${e.message}`));
      await page.goto(`${server.url}/tools/atlas`);
      await page.getByPlaceholder("Latitude").waitFor();
      return page;
    },
    async search(page, latitude, longitude) {
      await page.getByPlaceholder("Latitude").fill(latitude);
      await page.getByPlaceholder("Longitude").fill(longitude);
      await page.getByRole("button", { name: "Search" }).click();
    },
    async loaded(options = {}) {
      const page = await harness.open(options);
      await harness.search(page, options.latitude ?? "13.756", options.longitude ?? "100.5");
      await page.waitForFunction(() => document.querySelectorAll("#report .recharts-label-list text").length === 24);
      return page;
    },
  };
  return harness;
}
