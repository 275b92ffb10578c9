import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { afterEffects } from "../support/frame-harness";
import { useMapHarness } from "../support/map-harness";
import { goInApp, openPage, type PageOptions } from "../support/screen-pages";

const map = useMapHarness();

const initialCenter = { lat: 10.99835602, lng: 77.01502627 };
const markerPoint = { lat: 59.955413, lng: 30.337844 };

interface Visit {
  page: Page;
  console: string[];
  scripts: string[];
}

async function visit(path: string, options?: PageOptions): Promise<Visit> {
  const { context } = await openPage(map.browser, "about:blank", options);
  const page = context.pages()[0];
  const console: string[] = [];
  const scripts: string[] = [];
  page.on("console", (message) => console.push(`${message.type()}: ${message.text()}`));
  page.on("request", (request) => {
    const url = new URL(request.url());
    // The map's own chunk; other screens' chunks are fetched in the background at any time.
    if (url.origin === map.app.url && /\/MapWidget-[^/]*\.js$/.test(url.pathname)) scripts.push(url.pathname);
  });
  await page.goto(map.app.url + path);
  return { page, console, scripts };
}

const mapCount = (page: Page) =>
  page.evaluate(() => (window as unknown as { __fakeMaps?: { maps: unknown[] } }).__fakeMaps?.maps.length ?? 0);

async function waitForMaps(page: Page, count: number) {
  await expect.poll(() => mapCount(page), { timeout: 15_000 }).toBe(count);
}

/** Runs code against the stand-in's newest map inside the page. */
function onMap<T, A>(page: Page, fn: (map: FakeMap, arg: A) => T, arg: A): Promise<T> {
  return page.evaluate(
    ([source, a]) => {
      const maps = (window as unknown as { __fakeMaps: { maps: FakeMap[] } }).__fakeMaps.maps;
      return new Function("map", "arg", `return (${source})(map, arg);`)(maps[maps.length - 1], a);
    },
    [fn.toString(), arg] as const,
  ) as Promise<T>;
}

interface FakeMap {
  options: Record<string, unknown>;
  center: { lat: number; lng: number };
  zoom: number;
  div: HTMLElement;
  setCenter(c: { lat: number; lng: number }): void;
  setZoom(z: number): void;
  screenPoint(lat: number, lng: number): { x: number; y: number };
}

async function markerBox(page: Page) {
  return page.locator("[data-map-marker]").evaluate((el) => {
    const r = el.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, text: el.textContent };
  });
}

describe("site map on a working map service", () => {
  it("loads the script once with the core library and no key, and creates the map with the screen's options", async () => {
    const { page } = await visit("/database/map", { width: 1000, height: 700 });
    await waitForMaps(page, 1);

    expect(map.service.requests).toHaveLength(1);
    const query = map.service.requests[0];
    expect(query.get("libraries")).toBe("core");
    expect(query.get("callback")).toBe("google.maps.__ib__1");
    expect(query.has("key")).toBe(false);

    const options = await onMap(page, (map) => map.options, null);
    expect(options).toEqual({
      overviewMapControl: false,
      streetViewControl: false,
      rotateControl: true,
      mapTypeControl: false,
      styles: [{ featureType: "poi", elementType: "labels", stylers: [{ visibility: "off" }] }],
      minZoom: 3,
      zoom: 11,
      center: initialCenter,
    });

    // The map fills a container as large as the window, starting under the frame.
    const geometry = await onMap(
      page,
      (map) => {
        const r = map.div.getBoundingClientRect();
        const c = document.querySelector("main .h-screen")!.getBoundingClientRect();
        return {
          map: [r.x, r.y, r.width, r.height],
          container: [c.x, c.y, c.width, c.height],
          scrollRange: document.documentElement.scrollHeight - window.innerHeight,
        };
      },
      null,
    );
    expect(geometry).toEqual({ map: [0, 100, 1000, 700], container: [0, 100, 1000, 700], scrollRange: 100 });
  });

  it("keeps the marker off the initial view, at the point the map shows it", async () => {
    const { page } = await visit("/database/map");
    await waitForMaps(page, 1);
    await page.locator("[data-map-marker]").waitFor({ state: "attached" });
    const box = await markerBox(page);
    const point = await onMap(page, (map, p) => map.screenPoint(p.lat, p.lng), markerPoint);
    expect(box.text).toBe("My Marker");
    expect(box.x).toBeCloseTo(point.x, 0);
    expect(box.y).toBeCloseTo(point.y, 0);
    // Far outside the window at zoom 11.
    expect(box.x + box.width < 0 || box.x > 1000 || box.y + box.height < 100 || box.y > 800).toBe(true);
  });

  it.each([
    ["centred on the marker at zoom 11", markerPoint, 11],
    ["near the marker at zoom 5", { lat: 58, lng: 28 }, 5],
    ["at the minimum zoom", { lat: 45, lng: 50 }, 3],
  ])("moved %s, the map shows the marker with its text's top-left corner on its point", async (_, center, zoom) => {
    const { page } = await visit("/database/map", { width: 1000, height: 700 });
    await waitForMaps(page, 1);
    await onMap(page, (map, view) => {
      map.setZoom(view.zoom);
      map.setCenter(view.center);
    }, { center, zoom });
    const box = await markerBox(page);
    const point = await onMap(page, (map, p) => map.screenPoint(p.lat, p.lng), markerPoint);
    expect(box.x).toBeCloseTo(point.x, 0);
    expect(box.y).toBeCloseTo(point.y, 0);
    // The text stays on one line and is drawn: it is what the page shows just inside its corner.
    expect(box.height).toBeLessThan(30);
    const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.outerHTML, [point.x + 3, point.y + 3]);
    expect(hit).toContain("My Marker");
  });

  it("counts the marker as hovered within 30 px of its point, and nothing shows for it", async () => {
    const { page } = await visit("/database/map", { width: 1000, height: 700 });
    await waitForMaps(page, 1);
    await onMap(page, (map, p) => map.setCenter(p), markerPoint);
    const point = await onMap(page, (map, p) => map.screenPoint(p.lat, p.lng), markerPoint);
    const marker = page.locator("[data-map-marker]");
    const looks = () => marker.evaluate((el) => [getComputedStyle(el).color, getComputedStyle(el).backgroundColor, getComputedStyle(el).cursor]);
    const idle = await looks();

    const cases: [number, number, boolean][] = [
      [0, 0, true],
      [-20, -20, true], // 28.3 px away
      [30, 0, true],
      [0, -31, false],
      [22, 22, false], // 31.1 px away
      [200, 200, false],
    ];
    for (const [dx, dy, hovered] of cases) {
      await page.mouse.move(point.x + dx, point.y + dy);
      await expect.poll(() => marker.getAttribute("data-hovered")).toBe(hovered ? "" : null);
      expect(await looks()).toEqual(idle);
    }
  });

  it("starts a fresh map at the initial view on every visit, reusing the loaded service and its chunk", async () => {
    const { page, scripts } = await visit("/", { width: 1000, height: 700 });
    await page.getByRole("navigation", { name: "Project" }).waitFor();
    const startScripts = scripts.length;

    // First visit through the menu bar, as a user gets there.
    await page.getByRole("menuitem", { name: "Database" }).click();
    await page.getByRole("menuitem", { name: /GEO site/ }).click();
    await waitForMaps(page, 1);
    expect(new URL(page.url()).pathname).toBe("/database/map");
    expect(scripts.length).toBe(startScripts + 1);

    await onMap(page, (map, p) => {
      map.setZoom(6);
      map.setCenter(p);
    }, markerPoint);
    await goInApp(page, "/info");
    await page.getByText("KOVAPLAN", { exact: true }).waitFor();
    const afterLeaving = await page.evaluate(() => {
      const state = (window as unknown as { __fakeMaps: { removedOverlays: number; cleared: number } }).__fakeMaps;
      return { removed: state.removedOverlays, cleared: state.cleared, markers: document.querySelectorAll("[data-map-marker]").length };
    });
    expect(afterLeaving).toEqual({ removed: 1, cleared: 1, markers: 0 });

    await goInApp(page, "/database/map");
    await waitForMaps(page, 2);
    expect(await onMap(page, (map) => [map.center, map.zoom], null)).toEqual([initialCenter, 11]);
    await page.locator("[data-map-marker]").waitFor({ state: "attached" });
    expect(await page.locator("[data-map-marker]").count()).toBe(1);
    expect(map.service.requests).toHaveLength(1);
    expect(scripts.length).toBe(startScripts + 1);
  });

  it("drops a map service that finishes loading after the screen was left, and uses it on the next visit", async () => {
    map.service.setMode("slow");
    const { page, console } = await visit("/database/map");
    await expect.poll(() => map.service.requests.length).toBe(1);
    await goInApp(page, "/info");
    await page.getByText("KOVAPLAN", { exact: true }).waitFor();
    // The script arrives while the About page is shown.
    await expect
      .poll(() => page.evaluate(() => typeof (window as unknown as { __fakeMaps?: object }).__fakeMaps), { timeout: 10_000 })
      .toBe("object");
    // The script's load event ran in the task that ran the script.
    await afterEffects(page);
    expect(await mapCount(page)).toBe(0);
    expect(await page.locator("[data-map-marker]").count()).toBe(0);

    await goInApp(page, "/database/map");
    await waitForMaps(page, 1);
    expect(map.service.requests).toHaveLength(1);
    expect(console.filter((line) => line.startsWith("error:"))).toEqual([]);
  });

  it("gets the map classes through importLibrary when the service hands them out on demand", async () => {
    map.service.setMode("on-demand");
    const { page } = await visit("/database/map");
    await waitForMaps(page, 1);
    const libraries = await page.evaluate(() => (window as unknown as { __fakeMaps: { libraries: string[] } }).__fakeMaps.libraries);
    expect(libraries).toEqual(["maps"]);
    await page.locator("[data-map-marker]").waitFor({ state: "attached" });
  });
});

describe("site map on an unreachable map service", () => {
  it("tries four times with growing delays, leaves the container empty and the frame usable, and does not try again in the same run", async () => {
    map.service.setMode("fail");
    const { page, console } = await visit("/database/map", { width: 1000, height: 700 });
    await expect.poll(() => console.some((line) => line.startsWith("error: Error loading the map:")), { timeout: 15_000 }).toBe(true);

    expect(map.service.requests).toHaveLength(4);
    const retries = console.filter((line) => line.includes("retrying"));
    expect(retries).toEqual([
      "warning: Failed to load the map service script, retrying in 2 ms.",
      "warning: Failed to load the map service script, retrying in 8 ms.",
      "warning: Failed to load the map service script, retrying in 24 ms.",
    ]);
    const gaps = map.service.requestTimes.slice(1).map((t, i) => t - map.service.requestTimes[i]);
    expect(gaps[0]).toBeGreaterThanOrEqual(2);
    expect(gaps[1]).toBeGreaterThanOrEqual(8);
    expect(gaps[2]).toBeGreaterThanOrEqual(24);

    // The screen's container is there, window-sized and empty; no script of the service is left behind.
    const container = await page.evaluate(() => {
      const box = document.querySelector("main .h-screen")!.getBoundingClientRect();
      const widget = document.querySelector("main .h-screen > div");
      return {
        box: [box.x, box.y, box.width, box.height],
        empty: widget !== null && widget.childElementCount === 0,
        scripts: document.querySelectorAll("script[src*='/maps/api/js']").length,
        text: document.querySelector("main")!.textContent,
      };
    });
    expect(container).toEqual({ box: [0, 100, 1000, 700], empty: true, scripts: 0, text: "" });

    // The frame still works.
    await page.getByRole("menuitem", { name: "Database" }).click();
    await page.getByRole("menuitem", { name: /PV module/ }).click();
    await page.getByRole("heading", { name: "PV module" }).waitFor();

    // A second visit fails at once without a request.
    await goInApp(page, "/database/map");
    await expect.poll(() => console.filter((line) => line.startsWith("error: Error loading the map:")).length).toBe(2);
    expect(map.service.requests).toHaveLength(4);

    // A new run tries again, and a service that is back is used.
    map.service.setMode("ok");
    await page.reload();
    await waitForMaps(page, 1);
    expect(map.service.requests).toHaveLength(5);
  });

  it.each([1, 2, 3])("recovers within the first run when the service fails %i time(s) and then answers", async (failures) => {
    map.service.setMode("fail", failures);
    const { page, console } = await visit("/database/map");
    await waitForMaps(page, 1);
    expect(map.service.requests).toHaveLength(failures + 1);
    expect(console.filter((line) => line.includes("retrying"))).toHaveLength(failures);
    await page.locator("[data-map-marker]").waitFor({ state: "attached" });
    expect(console.some((line) => line.startsWith("error: Error loading the map:"))).toBe(false);
  });
});
