import http from "node:http";
import type { AddressInfo } from "node:net";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { startFakeSolar, solarSample, type FakeSolar } from "../../tests/support/fake-solar";
import {
  SOLAR_REQUEST_PREFIX,
  SolarRequestError,
  combineUrl,
  encodeQueryValue,
  fetchSolarData,
  httpGet,
  isAbsoluteUrl,
  resolveUrl,
  solarRequestUrl,
} from "./solarClient";

// The error a call fails with (the test fails if it resolves).
async function failure(call: Promise<unknown>): Promise<SolarRequestError> {
  const result = await call.then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  );
  if (!("error" in result)) throw new Error(`expected a failure, got ${JSON.stringify(result.value)}`);
  expect(result.error).toBeInstanceOf(SolarRequestError);
  return result.error as SolarRequestError;
}

const headers = { Accept: "application/json, text/plain, */*" };

// The client against a real loopback server. httpGet is the same code path as
// fetchSolarData, pointed at a server on a free port.
let fake: FakeSolar;
const get = (loc: string, timeout = 5000) => httpGet(`${fake.url}/data/lta?loc=${loc}`, { baseURL: "", timeout, headers });

beforeAll(async () => {
  fake = await startFakeSolar({ port: 0 });
});
afterAll(() => fake.close());
afterEach(() => {
  fake.reset();
  vi.restoreAllMocks();
});

describe("request address", () => {
  it("builds the request from the prefix and the texts as typed", () => {
    expect(SOLAR_REQUEST_PREFIX).toMatch(/\/data\/lta\?loc=$/);
    expect(solarRequestUrl("13.75", "100.5")).toBe(SOLAR_REQUEST_PREFIX + "13.75,100.5");
  });

  // [latitude, longitude, the text after "loc="]
  const queries: [string, string, string][] = [
    ["13.75", "100.5", "13.75,100.5"],
    [" 13.75", "100.5", "%2013.75,100.5"],
    ["13.75 ", "  100.5 ", "13.75%20,%20%20100.5%20"],
    ["-13.75", "+100.5e0", "-13.75,%2B100.5e0"],
    ["13", "100.5&x=1#y", "13,100.5%26x%3D1%23y"],
    ["13,75", "100,5", "13%2C75,100%2C5"],
    ["1?2", "3/4;5", "1%3F2,3%2F4%3B5"],
    ["50%", "%2F", "50%25,%252F"],
    ['"<x>"', "`{|}^\\", "%22%3Cx%3E%22,%60%7B%7C%7D%5E%5C"],
    ["!$'()*", ":@", "%21%24%27%28%29%2A,%3A%40"],
    ["a-b.c_d~e", "Zz09", "a-b.c_d~e,Zz09"],
    ["กทม", "1", "%E0%B8%81%E0%B8%97%E0%B8%A1,1"],
    ["\n\t", "1", "%0A%09,1"],
    ["\uD800", "\uDC00x", "%EF%BF%BD,%EF%BF%BDx"],
  ];

  it.each(queries)("%j and %j go out as loc=%s", (latitude, longitude, loc) => {
    const url = solarRequestUrl(latitude, longitude);
    expect(url).toBe(SOLAR_REQUEST_PREFIX + loc);
    // A standard reader sees one parameter and no fragment; split at the one
    // literal comma, each side decodes back to the text as typed.
    const parsed = new URL(url, "http://service.invalid");
    expect([...parsed.searchParams.keys()]).toEqual(["loc"]);
    expect(parsed.hash).toBe("");
    const sides = loc.split(",");
    expect(sides).toHaveLength(2);
    expect(sides.map(decodeURIComponent)).toEqual([latitude, longitude].map((t) => t.replace(/[\uD800-\uDFFF]/g, "\uFFFD")));
  });

  it("the encoded query reaches the server unchanged", async () => {
    for (const [latitude, longitude, loc] of queries) {
      await get(solarRequestUrl(latitude, longitude).slice(SOLAR_REQUEST_PREFIX.length));
      expect(fake.requests.at(-1)!.loc).toBe(loc);
    }
  });

  it.each([
    ["http://a/b", true],
    ["HTTPS://a", true],
    ["//host/x", true],
    ["git+ssh://x", true],
    ["a.b-c://x", true],
    ["1http://x", false],
    ["/data/lta", false],
    ["data/lta?loc=1,2", false],
    ["http:/x", false],
  ])("%j absolute: %s", (url, absolute) => {
    expect(isAbsoluteUrl(url)).toBe(absolute);
  });

  it("joins a relative URL with exactly one slash and leaves an absolute one alone", () => {
    expect(combineUrl("http://h/base/", "//x")).toBe("http://h/base/x");
    expect(combineUrl("http://h/base", "x")).toBe("http://h/base/x");
    expect(resolveUrl("http://h/base/", "/x")).toBe("http://h/base/x");
    expect(resolveUrl("http://h/data/lta?loc=", "http://other/a")).toBe("http://other/a");
  });
});

describe("exchange with the service", () => {
  it("sends one GET with the Accept header and no Content-Type, and returns the parsed body", async () => {
    const result = await get("13.75,100.5");
    expect(result).toEqual(solarSample());
    expect(fake.requests).toHaveLength(1);
    const [request] = fake.requests;
    expect(request.method).toBe("GET");
    expect(request.loc).toBe("13.75,100.5");
    expect(request.headers.accept).toBe("application/json, text/plain, */*");
    expect(request.headers["content-type"]).toBeUndefined();
    expect(request.headers["content-length"] ?? "0").toBe("0");
  });

  it("sends a leading blank as %20 right after loc=", async () => {
    await get(encodeQueryValue(" 13.75") + ",100.5");
    expect(fake.requests[0].url).toBe("/data/lta?loc=%2013.75,100.5");
  });

  it.each([
    [200, "<html><body>Hi</body></html>", "<html><body>Hi</body></html>"],
    [200, "", ""],
    [200, "   ", "   "],
    [200, "42", 42],
    [200, '"text"', "text"],
    [200, "{\"a\":1", "{\"a\":1"],
    [204, "", ""],
    [299, "[1,2]", [1, 2]],
  ])("status %i with body %j succeeds with %j", async (status, body, expected) => {
    fake.setAnswer({ status, body });
    await expect(get("1,2")).resolves.toEqual(expected);
  });

  it.each([
    [404, "not found"],
    [500, { error: "boom" }],
    [300, ""],
    [418, ""],
  ])("status %i is a failure naming the status", async (status, body) => {
    fake.setAnswer({ status, body });
    const err = await failure(get("1,2"));
    expect(err.message).toBe(`Request failed with status code ${status}`);
    expect(err.status).toBe(status);
  });

  it("an answer that completes after 5000 ms is a timeout, even with status 200", async () => {
    // The client's limit and the stand-in's delay run on the fake clock;
    // sockets and setImmediate stay real so the exchange itself goes on.
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      fake.setAnswer((req) => (req.loc === "1,2" ? { delay: 5300 } : {}));
      let settled = false;
      const call = failure(get("1,2")).finally(() => (settled = true));
      while (fake.requests.length === 0) await new Promise((r) => setImmediate(r));
      vi.advanceTimersByTime(4999);
      // A whole exchange started after that moment ends after any failure it caused.
      await get("3,4");
      expect(settled).toBe(false);
      vi.advanceTimersByTime(1);
      const err = await call;
      expect(err.message).toBe("timeout of 5000ms exceeded");
      expect(fake.requests.map((r) => r.loc)).toEqual(["1,2", "3,4"]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("the limit covers the body: headers in time, body too late", async () => {
    fake.setAnswer({ bodyDelay: 600 });
    const err = await failure(get("1,2", 300));
    expect(err.message).toBe("timeout of 300ms exceeded");
  });

  it.each([
    ["a refused connection", async () => {
      const spare = http.createServer();
      await new Promise<void>((r) => spare.listen(0, "127.0.0.1", r));
      const { port } = spare.address() as AddressInfo;
      await new Promise<void>((r) => spare.close(() => r()));
      return `http://127.0.0.1:${port}/data/lta?loc=1,2`;
    }],
    ["a connection closed without an answer", async () => {
      fake.setAnswer({ hangUp: true });
      return `${fake.url}/data/lta?loc=1,2`;
    }],
  ])("%s is a Network Error", async (_name, address) => {
    const url = await address();
    const err = await failure(httpGet(url, { baseURL: "", timeout: 5000, headers }));
    expect(err.message).toBe("Network Error");
  });

  it("two overlapping calls both reach the server and each completes on its own", async () => {
    let release: () => void = () => {};
    const gate = new Promise<void>((r) => (release = r));
    fake.setAnswer((req) => (req.loc === "1,1" ? { delay: 400, body: { n: 1 } } : { body: { n: 2 } }));
    const order: number[] = [];
    const first = get("1,1").then((v) => (order.push(1), v));
    const second = get("2,2").then((v) => (order.push(2), release(), v));
    await gate;
    expect(await Promise.all([first, second])).toEqual([{ n: 1 }, { n: 2 }]);
    expect(order).toEqual([2, 1]);
    expect(fake.requests.map((r) => r.loc).sort()).toEqual(["1,1", "2,2"]);
  });

  it("handles a multi-megabyte body", async () => {
    const big = solarSample();
    (big as Record<string, unknown>).padding = "x".repeat(8 << 20);
    fake.setAnswer({ body: big });
    const result = (await get("1,2")) as typeof big;
    expect(result.monthly.data).toEqual(solarSample().monthly.data);
  });
});

describe("fetchSolarData", () => {
  // The built-in prefix points at an address no test serves; a refused
  // connection shows the log line and the error passed on unchanged.
  it("logs once and passes the same error on", async () => {
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    const original = globalThis.fetch;
    // Route the built-in address to the loopback server without changing the code under test.
    const seen: string[] = [];
    globalThis.fetch = ((input: RequestInfo | URL, init?: RequestInit) => {
      const url = String(input);
      seen.push(url);
      return original(fake.url + url.slice(url.indexOf("/data/lta")), init);
    }) as typeof fetch;
    try {
      fake.setAnswer({ status: 500, body: "down" });
      const err = await failure(fetchSolarData(" 13.75", "100.5"));
      expect(err.message).toBe("Request failed with status code 500");
      expect(log).toHaveBeenCalledTimes(1);
      expect(log).toHaveBeenCalledWith("Error fetching solar data:", err);
      expect(seen).toEqual([SOLAR_REQUEST_PREFIX + "%2013.75,100.5"]);

      log.mockClear();
      fake.setAnswer({});
      await expect(fetchSolarData("13.75", "100.5")).resolves.toEqual(solarSample());
      expect(log).not.toHaveBeenCalled();
    } finally {
      globalThis.fetch = original;
    }
  });
});
