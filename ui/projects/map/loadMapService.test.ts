import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mapScriptUrl, readyCallbackName, retryDelay } from "./loadMapService";

describe("mapScriptUrl", () => {
  it.each([
    ["https://maps.googleapis.com/maps/api/js", "", 1, "https://maps.googleapis.com/maps/api/js?libraries=core&callback=google.maps.__ib__1"],
    ["https://maps.googleapis.com/maps/api/js", "AIza-key", 1, "https://maps.googleapis.com/maps/api/js?libraries=core&key=AIza-key&callback=google.maps.__ib__1"],
    ["https://maps.example/js?channel=7", "", 2, "https://maps.example/js?channel=7&libraries=core&callback=google.maps.__ib__2"],
    ["/maps/api/js", "", 4, "http://localhost:3000/maps/api/js?libraries=core&callback=google.maps.__ib__4"],
    ["https://maps.example/js", "a b&c=d", 1, "https://maps.example/js?libraries=core&key=a+b%26c%3Dd&callback=google.maps.__ib__1"],
  ])("%s with key %j, attempt %i, gives %s", (endpoint, key, attempt, expected) => {
    expect(mapScriptUrl({ endpoint, key }, attempt, "http://localhost:3000/database/map")).toBe(expected);
  });

  it("sends no key parameter at all when the key is empty", () => {
    const url = new URL(mapScriptUrl({ endpoint: "https://maps.example/js", key: "" }, 1, "http://localhost/"));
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

// jsdom fetches no scripts: an inserted script neither loads nor fails until
// the test sends its events, so a script is as slow as the test makes it.
describe("loading the map script", () => {
  type Loader = typeof import("./loadMapService");
  const bootstrap = { endpoint: "https://maps.example/js", key: "" };
  const scripts = () => [...document.head.querySelectorAll<HTMLScriptElement>("script[src^='https://maps.example/js']")];
  const maps = () => (window as unknown as { google: { maps: Record<string, unknown> } }).google.maps;
  const callBack = (attempt: number) => (maps()[readyCallbackName(attempt)] as () => void)();
  const bringLibrary = () => Object.assign(maps(), { Map: class {}, OverlayView: class {} });

  let loader: Loader;
  let warnings: string[];
  let inserted: HTMLScriptElement[];
  beforeEach(async () => {
    vi.useFakeTimers();
    vi.resetModules();
    Reflect.deleteProperty(window, "google");
    warnings = [];
    vi.spyOn(console, "warn").mockImplementation((line: string) => void warnings.push(line));
    inserted = [];
    const append = document.head.append.bind(document.head);
    vi.spyOn(document.head, "append").mockImplementation((...nodes) => {
      inserted.push(...(nodes as HTMLScriptElement[]));
      append(...nodes);
    });
    loader = await import("./loadMapService");
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    scripts().forEach((script) => script.remove());
  });

  /** Where a promise stands once everything due now has run. */
  async function outcome(promise: Promise<unknown>): Promise<"pending" | "resolved" | "rejected"> {
    let state: "pending" | "resolved" | "rejected" = "pending";
    promise.then(
      () => (state = "resolved"),
      () => (state = "rejected"),
    );
    await vi.advanceTimersByTimeAsync(0);
    return state;
  }

  /** Lets the attempt in flight load, stay silent up to its time limit, then runs the retry delay. */
  async function timeOut(failures: number) {
    scripts()[0].dispatchEvent(new Event("load"));
    await vi.advanceTimersByTimeAsync(loader.readyTimeLimit - 1);
    expect(warnings).toHaveLength(failures - 1);
    expect(scripts()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    // The last failure gives up instead of announcing a retry.
    expect(warnings).toHaveLength(Math.min(failures, 3));
    if (failures < 4) await vi.advanceTimersByTimeAsync(loader.retryDelay(failures));
  }

  it("waits for a script that takes 20 s to download and uses it without a retry", async () => {
    const loaded = loader.loadMapService(bootstrap);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(await outcome(loaded)).toBe("pending");
    expect(inserted).toHaveLength(1);
    expect(scripts()).toEqual(inserted);

    inserted[0].dispatchEvent(new Event("load"));
    bringLibrary();
    callBack(1);
    await expect(loaded).resolves.toBe(maps());
    expect(inserted).toHaveLength(1);
    expect(warnings).toEqual([]);
  });

  it("a script that fails to download is retried without waiting for the time limit", async () => {
    const loaded = loader.loadMapService(bootstrap);
    inserted[0].dispatchEvent(new Event("error"));
    await vi.advanceTimersByTimeAsync(loader.retryDelay(1));
    expect(warnings).toEqual(["Failed to load the map service script, retrying in 2 ms."]);
    expect(scripts()).toEqual([inserted[1]]);
    expect(inserted[1].src).toContain(`callback=google.maps.${readyCallbackName(2)}`);
    inserted[1].dispatchEvent(new Event("load"));
    bringLibrary();
    callBack(2);
    await expect(loaded).resolves.toBe(maps());
  });

  it("ignores a late callback of attempt 1 during attempt 2, and resolves only once attempt 2's script has run", async () => {
    const loaded = loader.loadMapService(bootstrap);
    await timeOut(1);
    expect(inserted).toHaveLength(2);
    expect(scripts()).toEqual([inserted[1]]);

    // Attempt 1's removed script runs late and calls its own callback.
    inserted[0].dispatchEvent(new Event("load"));
    callBack(1);
    expect(await outcome(loaded)).toBe("pending");
    // Its late load started no time limit: attempt 2 alone is timed, from its own load.
    await vi.advanceTimersByTimeAsync(loader.readyTimeLimit);
    expect(await outcome(loaded)).toBe("pending");
    expect(inserted).toHaveLength(2);

    inserted[1].dispatchEvent(new Event("load"));
    bringLibrary();
    callBack(2);
    await expect(loaded).resolves.toBe(maps());
    expect(inserted).toHaveLength(2);
    expect(warnings).toHaveLength(1);
  });

  it("uses a library that arrived without its callback instead of loading it again", async () => {
    const loaded = loader.loadMapService(bootstrap);
    inserted[0].dispatchEvent(new Event("load"));
    bringLibrary();
    await vi.advanceTimersByTimeAsync(loader.readyTimeLimit);
    await expect(loaded).resolves.toBe(maps());
    expect(inserted).toHaveLength(1);
    expect(warnings).toEqual([]);
  });

  it.each([1, 2, 3])("after %i silent attempt(s) the next one that calls back is used", async (silent) => {
    const loaded = loader.loadMapService(bootstrap);
    for (let failures = 1; failures <= silent; failures++) await timeOut(failures);
    expect(warnings).toEqual(
      [2, 8, 24].slice(0, silent).map((ms) => `Failed to load the map service script, retrying in ${ms} ms.`),
    );
    expect(scripts()).toHaveLength(1);
    scripts()[0].dispatchEvent(new Event("load"));
    bringLibrary();
    callBack(silent + 1);
    await expect(loaded).resolves.toBe(maps());
  });

  it("four silent attempts fail the run with the time limit named, and late scripts change nothing", async () => {
    const loaded = loader.loadMapService(bootstrap);
    const failed = loaded.catch((error: Error) => error);
    for (let failures = 1; failures <= 4; failures++) await timeOut(failures);
    const error = (await failed) as Error;
    expect(error.message).toBe("The map service could not be loaded after 4 attempts");
    expect((error.cause as Error).message).toMatch(/did not call back within 10000 ms$/);
    expect(warnings).toHaveLength(3);
    expect(scripts()).toHaveLength(0);

    await expect(loader.loadMapService(bootstrap)).rejects.toBe(error);
    expect(inserted).toHaveLength(4);
    // Every abandoned script may still run and call back: no timer starts, nothing throws, the outcome holds.
    for (const script of inserted) script.dispatchEvent(new Event("load"));
    expect(vi.getTimerCount()).toBe(0);
    for (let attempt = 1; attempt <= 4; attempt++) callBack(attempt);
    await expect(loader.loadMapService(bootstrap)).rejects.toBe(error);
    expect(inserted).toHaveLength(4);
  });
});
