import { afterAll, beforeAll, beforeEach } from "vitest";
import type { Browser } from "playwright-core";
import { launchChromium } from "./chromium";
import { startFakeMap, type FakeMapServer } from "./fake-map";
import { distDir } from "./paths";
import { serveDist, type StaticServer } from "./static-server";

export interface MapHarness {
  readonly browser: Browser;
  /** The built interface. */
  readonly app: StaticServer;
  /** The map service's stand-in, back in its default mode before each test. */
  readonly service: FakeMapServer;
}

/** One Chromium, the built interface and the map stand-in for a test file, started and stopped by its hooks. */
export function useMapHarness(): MapHarness {
  let browser: Browser;
  let app: StaticServer;
  let service: FakeMapServer;
  beforeAll(async () => {
    [browser, app, service] = await Promise.all([launchChromium(), serveDist(distDir), startFakeMap()]);
  });
  afterAll(async () => {
    await browser?.close();
    await app?.close();
    await service?.close();
  });
  beforeEach(() => service.reset());
  return {
    get browser() {
      return browser;
    },
    get app() {
      return app;
    },
    get service() {
      return service;
    },
  };
}
