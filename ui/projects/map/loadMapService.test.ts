import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mapScriptUrl, retryDelay } from "./loadMapService";

describe("mapScriptUrl", () => {
  it.each([
    ["https://maps.googleapis.com/maps/api/js", "", "https://maps.googleapis.com/maps/api/js?libraries=core&callback=google.maps.__ib__"],
    ["https://maps.googleapis.com/maps/api/js", "AIza-key", "https://maps.googleapis.com/maps/api/js?libraries=core&key=AIza-key&callback=google.maps.__ib__"],
    ["https://maps.example/js?channel=7", "", "https://maps.example/js?channel=7&libraries=core&callback=google.maps.__ib__"],
    ["/maps/api/js", "", "http://localhost:3000/maps/api/js?libraries=core&callback=google.maps.__ib__"],
    ["https://maps.example/js", "a b&c=d", "https://maps.example/js?libraries=core&key=a+b%26c%3Dd&callback=google.maps.__ib__"],
  ])("%s with key %j gives %s", (endpoint, key, expected) => {
    expect(mapScriptUrl({ endpoint, key }, "http://localhost:3000/database/map")).toBe(expected);
  });

  it("sends no key parameter at all when the key is empty", () => {
    const url = new URL(mapScriptUrl({ endpoint: "https://maps.example/js", key: "" }, "http://localhost/"));
    expect(url.searchParams.has("key")).toBe(false);
  });
});

describe("retryDelay", () => {
  it.each([
    [1, 2],
    [2, 8],
    [3, 24],
  ])("after failure %i waits %i ms", (failures, delay) => {
    expect(retryDelay(failures)).toBe(delay);
  });
});

describe("a map script that loads but never calls back", () => {
  type Loader = typeof import("./loadMapService");
  const bootstrap = { endpoint: "https://maps.example/js", key: "" };
  const scripts = () => document.head.querySelectorAll("script[src^='https://maps.example/js']");
  const maps = () => (window as unknown as { google: { maps: Record<string, unknown> } }).google.maps;

  let loader: Loader;
  let warnings: string[];
  beforeEach(async () => {
    vi.useFakeTimers();
    vi.resetModules();
    Reflect.deleteProperty(window, "google");
    warnings = [];
    vi.spyOn(console, "warn").mockImplementation((line: string) => void warnings.push(line));
    // jsdom fetches no scripts: an inserted script neither loads nor fails, as a silent one.
    loader = await import("./loadMapService");
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    scripts().forEach((script) => script.remove());
  });

  /** Lets the attempt in flight reach its time limit, then runs the retry delay. */
  async function timeOut(failures: number) {
    await vi.advanceTimersByTimeAsync(loader.readyTimeLimit - 1);
    expect(warnings).toHaveLength(failures - 1);
    expect(scripts()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    // The last failure gives up instead of announcing a retry.
    expect(warnings).toHaveLength(Math.min(failures, 3));
    if (failures < 4) await vi.advanceTimersByTimeAsync(loader.retryDelay(failures));
  }

  it.each([1, 2, 3])("after %i silent attempt(s) the next one that calls back is used", async (silent) => {
    const loaded = loader.loadMapService(bootstrap);
    for (let failures = 1; failures <= silent; failures++) await timeOut(failures);
    expect(warnings).toEqual(
      [2, 8, 24].slice(0, silent).map((ms) => `Failed to load the map service script, retrying in ${ms} ms.`),
    );
    expect(scripts()).toHaveLength(1);
    Object.assign(maps(), { Map: class {}, OverlayView: class {} });
    (maps().__ib__ as () => void)();
    await expect(loaded).resolves.toBe(maps());
  });

  it("four silent attempts fail the run with the time limit named, and a later call makes no new request", async () => {
    const loaded = loader.loadMapService(bootstrap);
    const outcome = loaded.catch((error: Error) => error);
    for (let failures = 1; failures <= 4; failures++) await timeOut(failures);
    const error = (await outcome) as Error;
    expect(error.message).toBe("The map service could not be loaded after 4 attempts");
    expect((error.cause as Error).message).toMatch(/did not call back within 10000 ms$/);
    expect(warnings).toHaveLength(3);
    expect(scripts()).toHaveLength(0);

    await expect(loader.loadMapService(bootstrap)).rejects.toBe(error);
    expect(scripts()).toHaveLength(0);
    // A call back that comes after the run gave up changes nothing.
    expect(() => (maps().__ib__ as () => void)()).not.toThrow();
    await expect(loader.loadMapService(bootstrap)).rejects.toBe(error);
  });
});
