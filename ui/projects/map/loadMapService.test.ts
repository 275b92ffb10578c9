import { describe, expect, it } from "vitest";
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
