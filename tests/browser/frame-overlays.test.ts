import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { animationsDone, currentPath, menusClosed, startFrameHarness, visit, type FrameHarness } from "../support/frame-harness";

let harness: FrameHarness;
let page: Page;
// Records what the page would send to the host, as the real bridge would receive it.
const RECORDING_BRIDGE = () => {
  const sent: unknown[] = [];
  Object.defineProperty(window, "__sentToHost", { value: sent });
  Object.defineProperty(window, "__HOST_IPC__", { value: (message: unknown) => sent.push(message) });
  Object.defineProperty(window, "__HOST_METADATA__", {
    value: { __windows: [{ label: "main" }], __currentWindow: { label: "main" } },
  });
};
const sentToHost = () => page.evaluate(() => (window as unknown as { __sentToHost: unknown[] }).__sentToHost.length);

beforeAll(async () => {
  harness = await startFrameHarness();
  page = await harness.open("/database/PV");
  await page.addInitScript(RECORDING_BRIDGE);
});
afterAll(async () => {
  await harness?.close();
});

/**
 * What the page draws on top at the centre of an element: the element itself,
 * something inside it, or what covers it. A modal layer turns pointer events
 * off for the rest of the page, which hit testing would look through, so they
 * are turned on everywhere for the look-up: what counts is what is drawn.
 */
function hitAtCentre(selector: string) {
  return page.evaluate((sel) => {
    const target = document.querySelector(sel)!;
    const r = target.getBoundingClientRect();
    const all = document.createElement("style");
    all.textContent = "* { pointer-events: auto !important; }";
    document.head.append(all);
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    all.remove();
    const describe = (el: Element | null) =>
      el === null ? "nothing" : el.closest(".kit-overlay") ? "overlay" : el.closest('[role="dialog"]') ? "panel" : el.closest("header") ? "title bar" : el.tagName;
    return { own: hit !== null && target.contains(hit), hit: describe(hit), box: [r.left, r.top, r.width, r.height] };
  }, selector);
}

async function openDrawer() {
  await visit(page, harness.url + "/database/PV");
  await page.getByRole("button", { name: "Add" }).click();
  await page.getByRole("dialog").waitFor();
  await animationsDone(page);
}

describe("overlays above the title bar", () => {
  it("the drawer's own close button is the control at its own position, over the window's buttons", async () => {
    await openDrawer();
    const close = await hitAtCentre('[role="dialog"] button:has(> .sr-only)');
    expect(close.own).toBe(true);
    // 16 px from the top and right edges of the 800 px window: inside the 60 px title bar.
    expect(close.box[1]).toBe(16);
    expect(close.box[0] + close.box[2]).toBe(800 - 16);

    // Every window button lies under the overlay or the panel, so a press there cannot reach it.
    for (const name of ["Minimize", "Maximize", "Close"]) {
      const button = await hitAtCentre(`header button[aria-label="${name}"]`);
      expect(button.own, name).toBe(false);
      expect(["overlay", "panel"], name).toContain(button.hit);
    }
    expect((await hitAtCentre("header h1")).hit).toBe("overlay");

    await page.mouse.click(close.box[0] + close.box[2] / 2, close.box[1] + close.box[3] / 2);
    await page.getByRole("dialog").waitFor({ state: "detached" });
    expect(await currentPath(page)).toBe("/database/PV");
  });

  it("presses on the window buttons and the title bar reach neither while the drawer is open", async () => {
    await openDrawer();
    const centre = async (selector: string) => {
      const { box } = await hitAtCentre(selector);
      return [box[0] + box[2] / 2, box[1] + box[3] / 2] as const;
    };
    const minimize = await centre('header button[aria-label="Minimize"]');
    const toggle = await centre('header button:has(> [data-scheme-box])');
    await page.mouse.click(...minimize);
    // The press outside the panel, on the overlay above the theme toggle, closes the drawer and nothing else.
    await page.mouse.click(...toggle);
    await page.getByRole("dialog").waitFor({ state: "detached" });
    await page.locator(".kit-overlay").waitFor({ state: "detached" });
    expect(await sentToHost()).toBe(0);
    expect(await page.evaluate(() => localStorage.getItem("theme"))).toBeNull();
    // Once the drawer is gone, the same press reaches the window button.
    await page.mouse.click(...minimize);
    await expect.poll(sentToHost).toBe(1);
  });

  it("a right-click in the title bar opens the context menu over the bar, its first item under the pointer's corner", async () => {
    await visit(page, harness.url + "/database/PV");
    await page.mouse.click(300, 10, { button: "right" });
    await page.getByRole("menu").waitFor();
    await animationsDone(page);
    const first = await hitAtCentre('[role="menu"] [role="menuitem"]');
    expect(first.own).toBe(true);
    expect(first.box[1]).toBeLessThan(60);
    const menu = await page.getByRole("menu").evaluate((el) => {
      const r = el.getBoundingClientRect();
      return [r.left, r.top];
    });
    expect(menu).toEqual([302, 10]);
    await page.getByRole("menuitem", { name: "Back" }).click();
    await menusClosed(page);
  });
});
