import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { startFrameHarness, visit, type FrameHarness } from "../support/frame-harness";

let harness: FrameHarness;
let page: Page;
beforeAll(async () => {
  harness = await startFrameHarness();
  page = await harness.open("/info");
});
afterAll(async () => {
  await harness?.close();
});

// Names the focused element: its accessible label or text, and where it sits.
const focused = () =>
  page.evaluate(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return "(body)";
    const name = el.getAttribute("aria-label") ?? el.textContent?.trim() ?? "";
    const place = el.closest("header") ? "title bar" : el.closest('[role="menubar"]') ? "menus" : el.closest("main") ? "screen" : "frame";
    return `${place}: ${name || el.tagName}`;
  });

// Presses a key and returns where focus went once it has moved.
async function press(key: string): Promise<string> {
  const before = await page.evaluateHandle(() => document.activeElement);
  await page.keyboard.press(key);
  await page.waitForFunction((el) => document.activeElement !== el, before, { timeout: 5000 });
  return focused();
}

async function walk(key: string, steps: number): Promise<string[]> {
  const seen: string[] = [];
  for (let i = 0; i < steps; i++) seen.push(await press(key));
  return seen;
}

const frameOrder = [
  "title bar: Toggle theme",
  "title bar: Minimize",
  "title bar: Maximize",
  "title bar: Close",
  "frame: Home",
  "menus: File",
];

describe("keyboard order through the frame", () => {
  it("Tab runs through title bar, home icon, menus and into the screen; Shift+Tab retraces it exactly", async () => {
    await visit(page, harness.url + "/info");
    const forwards = await walk("Tab", frameOrder.length + 1);
    expect(forwards.slice(0, frameOrder.length)).toEqual(frameOrder);
    expect(forwards[frameOrder.length]).toMatch(/^screen: /);

    const backwards = await walk("Shift+Tab", frameOrder.length);
    expect(backwards).toEqual([...frameOrder].reverse());
  });

  it("from the window's Close button Tab reaches the home icon, and Shift+Tab from File leaves the bar without looping", async () => {
    await visit(page, harness.url + "/info");
    await page.getByRole("button", { name: "Close" }).focus();
    expect(await walk("Tab", 2)).toEqual(["frame: Home", "menus: File"]);
    expect(await walk("Shift+Tab", 3)).toEqual(["frame: Home", "title bar: Close", "title bar: Maximize"]);
  });

  it("arrow keys still move between the menus, and Tab in and out returns to the last one", async () => {
    await visit(page, harness.url + "/info");
    await page.getByRole("link", { name: "Home" }).focus();
    expect(await press("Tab")).toBe("menus: File");
    expect(await walk("ArrowRight", 4)).toEqual(["menus: Database", "menus: Tools", "menus: About", "menus: File"]);
    expect(await press("ArrowLeft")).toBe("menus: About");
    expect(await press("ArrowLeft")).toBe("menus: Tools");
    expect(await press("Shift+Tab")).toBe("frame: Home");
    expect(await press("Shift+Tab")).toBe("title bar: Close");
    expect(await walk("Tab", 2)).toEqual(["frame: Home", "menus: Tools"]);
    expect(await press("Tab")).toMatch(/^screen: /);
    expect(await press("Shift+Tab")).toBe("menus: Tools");
  });
});
