import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { Driver, type Session } from "../support/webdriver";
import { openFrame, serveRemotePage } from "../support/remote-frame";
import { namespaceOf, webProcesses } from "../support/process-tree";
import { testBinary, WINDOW_TITLE } from "../support/kovaplan-process";
import { startDesktop, waitFor, X, type Desktop } from "../support/xvfb";

// The bridge of the real host, driven through WebDriver on the automation
// build: what the page can and cannot reach, and what stays after a restart.

let desktop: Desktop;
let x: X;
let driver: Driver;
let session: Session;

const MISSING_KEY = "bridge: dropped a message that arrived without the invoke key";
const WRONG_KEY = "bridge: dropped a message that arrived with a wrong invoke key";
const UNREADABLE = "bridge: dropped an unreadable message (not a request object)";
const TOO_LARGE = "bridge: dropped a message larger than 64 KiB";
const TOO_DEEP = "bridge: dropped a message nested deeper than 32 levels";
const CONTAINS_NUL = "bridge: dropped a message that contains a NUL character";

beforeAll(async () => {
  desktop = await startDesktop();
  x = new X(desktop.env);
  driver = await Driver.start(desktop.env);
  session = await driver.session(testBinary);
  await session.waitFor('button[aria-label="Close"]');
});

afterAll(async () => {
  await session?.close();
  await driver?.stop();
  await desktop?.stop();
});

async function mainWindow(): Promise<string> {
  return waitFor("the window", async () => (await x.windowsNamedAny(WINDOW_TITLE))[0]);
}

function count(text: string, line: string): number {
  return text.split("\n").filter((l) => l.includes(line)).length;
}

describe("requests the host drops", () => {
  // Each posts a minimise request straight into the native channel, then a
  // harmless request through the bridge; the first may not be answered or
  // change the window, and each leaves exactly one line.
  const cases: [string, string, string][] = [
    ["without the key", "withoutKey", MISSING_KEY],
    ["with a wrong key", "wrongKey", WRONG_KEY],
    ["with a key of the right form that is not this run's", "otherRunKey", WRONG_KEY],
    ["that is not JSON", "notJson", UNREADABLE],
    ["that is not text", "notText", UNREADABLE],
    // Judged whole, not up to its first NUL.
    ["followed by a NUL", "nul", CONTAINS_NUL],
    ["followed by a NUL and 70,000 bytes", "nulPadded", TOO_LARGE],
  ];

  it.each(cases)("a request %s gets no reply and changes nothing", async (_what, kind, line) => {
    const id = await mainWindow();
    const before = driver.log();
    const result = await session.executeAsync<{ settled: string | null; callbacksLeft: boolean }>(
      `
      const [kind, done] = arguments;
      let settled = null;
      const ok = window.transformCallback(() => (settled = "resolved"), true);
      const err = window.transformCallback((e) => (settled = "rejected: " + e), true);
      const request = { cmd: "hostApi", callback: ok, error: err, __hostModule: "Window",
        message: { cmd: "manage", data: { label: "main", cmd: { type: "minimize" } } } };
      if (kind === "wrongKey") request.__HOST_INVOKE_KEY__ = "wrong";
      if (kind === "otherRunKey") request.__HOST_INVOKE_KEY__ = "rr)5Mq%+ZQ1Ok]zSKI5e";
      if (kind === "notJson") window.ipc.postMessage("{" + JSON.stringify(request));
      else if (kind === "notText") window.ipc.postMessage(request);
      else if (kind === "nul") window.ipc.postMessage(JSON.stringify(request) + "\u0000");
      else if (kind === "nulPadded") window.ipc.postMessage(JSON.stringify(request) + "\u0000" + "x".repeat(70000));
      else window.ipc.postMessage(JSON.stringify(request));
      // Replies come in posting order: once a later request is answered, the
      // dropped one has been decided.
      window.__HOST_INVOKE__("hostApi", { __hostModule: "Window",
        message: { cmd: "manage", data: { label: "main", cmd: { type: "setFullscreen" } } } })
        .catch(() => done({ settled, callbacksLeft: ("_" + ok) in window && ("_" + err) in window }));
      `,
      kind,
    );
    expect(result).toEqual({ settled: null, callbacksLeft: true });
    expect(await x.isMinimized(id)).toBe(false);
    const added = driver.log().slice(before.length);
    expect(count(added, line)).toBe(1);
    expect(count(added, "bridge:")).toBe(1);
  });

  // Before anything else has used up the drop lines the host writes in full.
  it("keeps the main thread answering within 100 ms while the page posts 64 MiB", async () => {
    const before = driver.log().length;
    // The posting starts once this script has returned, so the round trips
    // below are what overlaps it.
    await session.execute(`
      const big = '{"cmd":"hostApi","pad":"' + "x".repeat(16 * 1024 * 1024) + '"}';
      let sent = 0;
      const post = () => { window.ipc.postMessage(big); if (++sent < 4) setTimeout(post, 50); };
      setTimeout(post, 500);`);
    const roundTrips: number[] = [];
    const deadline = performance.now() + 60_000;
    while (count(driver.log().slice(before), TOO_LARGE) < 4) {
      if (performance.now() > deadline) throw new Error(`the four drops never came: ${driver.log().slice(before)}`);
      const start = performance.now();
      await session.windowRect();
      roundTrips.push(performance.now() - start);
    }
    expect(roundTrips.length).toBeGreaterThan(0);
    expect(Math.max(...roundTrips), roundTrips.map(Math.round).join(" ")).toBeLessThanOrEqual(100);
  });

  it("answers a request for a window that does not exist on the error callback, changing nothing", async () => {
    const id = await mainWindow();
    const outcome = await session.executeAsync<string>(`
      const done = arguments[0];
      window.__HOST_INVOKE__("hostApi", { __hostModule: "Window",
        message: { cmd: "manage", data: { label: "settings", cmd: { type: "close" } } } })
        .then((v) => done("resolved " + JSON.stringify(v)), (e) => done("rejected " + e));
    `);
    expect(outcome).toBe("rejected Window not found: settings");
    expect(await x.isMinimized(id)).toBe(false);
  });

  it("answers an unknown operation on the error callback", async () => {
    const outcome = await session.executeAsync<string>(`
      const done = arguments[0];
      window.__HOST_INVOKE__("hostApi", { __hostModule: "Window",
        message: { cmd: "manage", data: { label: "main", cmd: { type: "setFullscreen" } } } })
        .then((v) => done("resolved " + JSON.stringify(v)), (e) => done("rejected " + e));
    `);
    expect(outcome).toBe('rejected Unknown window operation "setFullscreen"');
  });

  it("answers null for a window operation carried out", async () => {
    const id = await mainWindow();
    const outcome = await session.executeAsync<string>(`
      const done = arguments[0];
      window.__HOST_INVOKE__("hostApi", { __hostModule: "Window",
        message: { cmd: "manage", data: { label: "main", cmd: { type: "toggleMaximize" } } } })
        .then((v) => done("resolved " + JSON.stringify(v)), (e) => done("rejected " + e));
    `);
    expect(outcome).toBe("resolved null");
    await waitFor("maximised", () => x.isMaximized(id));
    await session.executeAsync(`
      const done = arguments[0];
      window.__HOST_INVOKE__("hostApi", { __hostModule: "Window",
        message: { cmd: "manage", data: { cmd: { type: "toggleMaximize" } } } }).then(done, done);
    `);
    await waitFor("restored", async () => !(await x.isMaximized(id)));
  });
});

describe("what the page sees of the bridge", () => {
  it("keeps the key out of reach and the entry points read-only", async () => {
    const facts = await session.execute<Record<string, unknown>>(`
      const seen = {};
      const request = { cmd: "probe" };
      let posted = null;
      const original = window.__HOST_POST_MESSAGE__;
      seen.ipcFrozen = Object.isFrozen(window.ipc);
      seen.ipcIsFunction = typeof window.ipc.postMessage === "function";
      seen.ipcFrozenFn = Object.isFrozen(window.__HOST_IPC__);
      window.__HOST_IPC__ = () => {};
      seen.ipcReplaced = window.__HOST_IPC__.toString().includes("() => {}");
      seen.ipcDescriptor = Object.getOwnPropertyDescriptor(window, "__HOST_IPC__").writable;
      seen.metadata = JSON.stringify(window.__HOST_METADATA__);
      seen.metadataFrozen = Object.isFrozen(window.__HOST_METADATA__) && Object.isFrozen(window.__HOST_METADATA__.__currentWindow);
      // The caller's object is not where the key goes.
      window.__HOST_IPC__(request);
      seen.keyOnCaller = "__HOST_INVOKE_KEY__" in request;
      return seen;
    `);
    expect(facts).toMatchObject({
      ipcFrozen: true,
      ipcIsFunction: true,
      ipcFrozenFn: true,
      ipcReplaced: false,
      ipcDescriptor: false,
      metadata: '{"__windows":[{"label":"main"}],"__currentWindow":{"label":"main"}}',
      metadataFrozen: true,
      keyOnCaller: false,
    });
  });

  it("keeps the key from page code that replaced the built-ins the bridge uses", async () => {
    const outcome = await session.executeAsync<{ result: string; captured: string[] }>(`
      const done = arguments[0];
      const captured = [];
      const grab = (value) => {
        try {
          const text = typeof value === "string" ? value : JSON.stringify(value);
          if (text && text.includes("__HOST_INVOKE_KEY__")) captured.push(text);
        } catch (e) {}
      };
      const create = Object.create, keys = Object.keys, stringify = JSON.stringify, NativeEvent = CustomEvent;
      const dispatch = EventTarget.prototype.dispatchEvent, define = Object.defineProperty, apply = Reflect.apply;
      Object.create = function (proto, props) {
        return new Proxy(create(proto, props), {
          set(target, name, value) { if (name === "__HOST_INVOKE_KEY__") captured.push("key " + value); target[name] = value; return true; },
        });
      };
      Object.keys = function (o) { grab(o); return keys(o); };
      JSON.stringify = function (v, r, sp) { const t = stringify(v, r, sp); grab(t); return t; };
      window.CustomEvent = function (type, init) { grab(init && init.detail); return new NativeEvent(type, init); };
      EventTarget.prototype.dispatchEvent = function (event) { grab(event.detail); return apply(dispatch, this, [event]); };
      Reflect.apply = function (f, self, args) { grab(args); return apply(f, self, args); };
      define(Object.prototype, "detail", { configurable: true, set(v) { grab(v); define(this, "detail", { value: v }); } });
      define(Object.prototype, "toJSON", { configurable: true, writable: true, value: undefined });
      for (const target of [window, document]) {
        target.addEventListener("kovaplan-bridge-message", (e) => grab(e.detail), true);
      }
      window.__HOST_INVOKE__("hostApi", { __hostModule: "Window",
        message: { cmd: "manage", data: { label: "main", cmd: { type: "settings" } } } })
        .then((v) => done({ result: "resolved " + v, captured }), (e) => done({ result: "rejected " + e, captured }));
    `);
    // The request reached the host with the key (it names an unknown
    // operation, so the host answers on the error callback), yet nothing the
    // page replaced ever saw the key.
    expect(outcome).toEqual({ result: 'rejected Unknown window operation "settings"', captured: [] });
    await session.refresh();
    await session.waitFor('button[aria-label="Close"]');
  });

  it("drops oversized and deeply nested messages at once and stays responsive", async () => {
    const id = await mainWindow();
    const before = driver.log();
    const result = await session.executeAsync<string>(`
      const done = arguments[0];
      window.ipc.postMessage('{"cmd":"hostApi","pad":"' + "x".repeat(32 * 1024 * 1024) + '"}');
      window.ipc.postMessage("[".repeat(30000) + "]".repeat(30000));
      let deep = { type: "close" };
      for (let i = 0; i < 1000; i++) deep = [deep];
      const ok = window.transformCallback(() => {}, true);
      const err = window.transformCallback(() => {}, true);
      window.__HOST_IPC__({ cmd: "hostApi", callback: ok, error: err, __hostModule: "Window",
        message: { cmd: "manage", data: { cmd: deep } } });
      window.__HOST_INVOKE__("hostApi", { __hostModule: "Window",
        message: { cmd: "manage", data: { cmd: { type: "toggleMaximize" } } } })
        .then((v) => done("resolved " + v), (e) => done("rejected " + e));
    `);
    // Replies come in posting order, so the drops were all decided by now.
    expect(result).toBe("resolved null");
    await waitFor("maximised", () => x.isMaximized(id));
    const added = driver.log().slice(before.length);
    expect(count(added, TOO_LARGE)).toBe(1);
    expect(count(added, TOO_DEEP)).toBe(2);
    expect(count(added, "bridge:")).toBe(3);
    expect(await x.windowsNamedAny(WINDOW_TITLE)).toHaveLength(1);
    await session.executeAsync(`
      const done = arguments[0];
      window.__HOST_INVOKE__("hostApi", { __hostModule: "Window",
        message: { cmd: "manage", data: { cmd: { type: "toggleMaximize" } } } }).then(done, done);
    `);
    await waitFor("restored", async () => !(await x.isMaximized(id)));
  });

  it("gives no page's own script world a channel to the host", async () => {
    const channels = await session.execute<Record<string, string>>(`
      const handlers = window.webkit && window.webkit.messageHandlers;
      return { ipc: typeof (handlers && handlers.ipc), bridge: typeof (handlers && handlers.kovaplanBridge) };`);
    expect(channels).toEqual({ ipc: "undefined", bridge: "undefined" });
  });

  it("gives a frame of another origin no bridge and no channel to the host", async () => {
    const remote = await serveRemotePage("<!doctype html><title>remote</title><p id=remote>remote page</p>");
    try {
      const frame = await openFrame(session, remote.url);
      await session.call("POST", "/frame", { id: frame });
      await session.waitFor("#remote");
      const globals = await session.execute<Record<string, string>>(`
        const handlers = window.webkit && window.webkit.messageHandlers;
        return { ipc: typeof window.__HOST_IPC__, meta: typeof window.__HOST_METADATA__, post: typeof window.__HOST_POST_MESSAGE__,
                 invoke: typeof window.__HOST_INVOKE__, channel: typeof (handlers && handlers.ipc),
                 bridge: typeof (handlers && handlers.kovaplanBridge) };
      `);
      expect(globals).toEqual({ ipc: "undefined", meta: "undefined", post: "undefined", invoke: "undefined", channel: "undefined", bridge: "undefined" });
      expect(await x.windowsNamedAny(WINDOW_TITLE)).toHaveLength(1);
    } finally {
      remote.close();
      await session.call("POST", "/frame/parent", {}).catch(() => undefined);
      await session.navigate("kovaplan://localhost/");
      await session.waitFor('button[aria-label="Close"]');
    }
  });
});

describe("pages of other origins", () => {
  it("get none of the bundle's files: WebKit refuses them before the host decompresses anything", async () => {
    const probes = 60;
    const remote = await serveRemotePage(`<!doctype html><title>remote</title><p id=remote>remote page</p><script>
        window.settled = 0;
        for (let i = 0; i < ${probes}; i++) {
          const img = new Image();
          img.onload = img.onerror = () => window.settled++;
          img.src = "kovaplan://localhost/remote-probe?" + i;
        }
      </script>`);
    const before = driver.log().length;
    try {
      const frame = await openFrame(session, remote.url);
      await session.call("POST", "/frame", { id: frame });
      await waitFor("every probe to settle", async () => (await session.execute<number>("return window.settled")) === probes);
      await session.call("POST", "/frame/parent", {});
      // The same address asked by the interface itself is served, with its
      // one fallback line: the only one there is.
      await session.executeAsync(`const done = arguments[0]; fetch("/remote-probe").then(() => done(), () => done());`);
      const line = "Asset `remote-probe` not found; fallback to remote-probe.html";
      await waitFor("the interface's own fallback line", async () => count(driver.log().slice(before), line) >= 1);
      expect(count(driver.log().slice(before), line)).toBe(1);
    } finally {
      remote.close();
      await session.call("POST", "/frame/parent", {}).catch(() => undefined);
      await session.navigate("kovaplan://localhost/");
      await session.waitFor('button[aria-label="Close"]');
    }
  });

  it("are drawn by web processes that run in a sandbox of their own", async () => {
    const pages = await waitFor("the web process", async () => {
      const found = webProcesses(driver.process.pid!);
      return found.length > 0 ? found : undefined;
    });
    for (const page of pages) {
      expect(namespaceOf(page.pid, "mnt"), page.command).not.toBe(namespaceOf("self", "mnt"));
      expect(namespaceOf(page.pid, "pid"), page.command).not.toBe(namespaceOf("self", "pid"));
    }
  });
});

describe("the profile folder", () => {
  it("keeps local storage across a restart, in the user's data folder", async () => {
    await session.execute(`localStorage.setItem("host-test", "kept " + location.origin);`);
    await session.close();
    // The next copy starts only once this one has gone.
    await waitFor("the window to go", async () => (await x.windowsNamedAny(WINDOW_TITLE)).length === 0);
    const profile = path.join(desktop.dataHome, "com.kovaplan.dose");
    expect(fs.existsSync(profile)).toBe(true);
    session = await driver.session(testBinary);
    await session.waitFor('button[aria-label="Close"]');
    expect(await session.execute(`return localStorage.getItem("host-test");`)).toBe("kept kovaplan://localhost");
  });
});
