import { afterEach, describe, expect, it, vi } from "vitest";
import { hostRequest, transformCallback } from "./hostRequest";

type Win = Window & Record<string, unknown>;
const win = window as unknown as Win;

function callbackNames(): string[] {
  return Object.getOwnPropertyNames(window).filter((n) => /^_\d+$/.test(n));
}

afterEach(() => {
  delete win.__HOST_IPC__;
  for (const n of callbackNames()) Reflect.deleteProperty(window, n);
});

describe("transformCallback", () => {
  it("defines a read-only, deletable global that removes itself when once is set", () => {
    const seen: unknown[] = [];
    const id = transformCallback((r) => seen.push(r), true);
    const descriptor = Object.getOwnPropertyDescriptor(window, `_${id}`)!;
    expect(descriptor.writable).toBe(false);
    expect(descriptor.configurable).toBe(true);
    (win[`_${id}`] as (r: unknown) => void)("first");
    expect(seen).toEqual(["first"]);
    expect(`_${id}` in window).toBe(false);
  });

  it("stays for more calls without once", () => {
    const seen: unknown[] = [];
    const id = transformCallback((r) => seen.push(r), false);
    (win[`_${id}`] as (r: unknown) => void)(1);
    (win[`_${id}`] as (r: unknown) => void)(2);
    expect(seen).toEqual([1, 2]);
  });
});

describe("hostRequest", () => {
  it.each([
    ["success", "callback", null, "resolves"],
    ["error", "error", "Window not found: x", "rejects"],
  ] as const)("settles on the %s callback and removes both", async (_what, field, value, outcome) => {
    let sent: Record<string, unknown> = {};
    win.__HOST_IPC__ = (message: Record<string, unknown>) => {
      sent = message;
    };
    const promise = hostRequest("hostApi", { __hostModule: "Window", message: { cmd: "manage" } });
    expect(sent).toMatchObject({ cmd: "hostApi", __hostModule: "Window", message: { cmd: "manage" } });
    expect(callbackNames()).toHaveLength(2);
    (win[`_${sent[field]}`] as (r: unknown) => void)(value);
    if (outcome === "resolves") await expect(promise).resolves.toBeNull();
    else await expect(promise).rejects.toBe(value);
    expect(callbackNames()).toEqual([]);
  });

  it("rejects outside the host and leaves no callbacks behind", async () => {
    await expect(hostRequest("hostApi")).rejects.toThrow("not available");
    expect(callbackNames()).toEqual([]);
  });

  it('uses "main" with one warning when the host metadata is missing', async () => {
    vi.resetModules();
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const fresh = await import("./hostRequest");
    expect(fresh.currentWindowLabel()).toBe("main");
    expect(fresh.currentWindowLabel()).toBe("main");
    expect(warn).toHaveBeenCalledTimes(1);
    expect(String(warn.mock.calls[0][0])).toContain('"main"');
    warn.mockRestore();
  });
});
