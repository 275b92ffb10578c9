import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { repoRoot } from "../support/paths";
import { afterEffects, currentPath, startFrameHarness, visit, type FrameHarness } from "../support/frame-harness";

let harness: FrameHarness;
beforeAll(async () => {
  harness = await startFrameHarness();
});
afterAll(async () => {
  await harness?.close();
});

const screenshotDir = process.env.KOVAPLAN_SCREENSHOT_DIR ?? path.join(repoRoot, "build-frame", "screenshots");

// Stands in for the host's page scripts: records every bridge request and
// never answers, as a host busy with an operation would.
const RECORDING_BRIDGE = () => {
  const sent: unknown[] = [];
  Object.defineProperty(window, "__sentToHost", { value: sent });
  Object.defineProperty(window, "__HOST_IPC__", { value: (message: unknown) => sent.push(message) });
  Object.defineProperty(window, "__HOST_METADATA__", {
    value: { __windows: [{ label: "main" }], __currentWindow: { label: "main" } },
  });
};

const sentToHost = (page: Page) =>
  page.evaluate(() => (window as unknown as { __sentToHost: Record<string, unknown>[] }).__sentToHost);

describe("title bar", () => {
  it.each(["light", "dark"] as const)("is laid out as described in the %s scheme", async (colorScheme) => {
    const page = await harness.open("/database", { colorScheme });
    const layout = await page.evaluate(() => {
      const box = (el: Element) => {
        const r = el.getBoundingClientRect();
        return [Math.round(r.left * 10) / 10, Math.round(r.top * 10) / 10, Math.round(r.width * 10) / 10, Math.round(r.height * 10) / 10];
      };
      const s = (el: Element) => getComputedStyle(el);
      const bar = document.querySelector("header")!;
      const [left, right] = [...bar.children];
      const logo = left.querySelector("img")!;
      const name = left.querySelector("h1")!;
      const toggle = left.querySelector("button")!;
      const visibleBox = [...toggle.querySelectorAll("[data-scheme-box]")].find((b) => s(b).display !== "none")!;
      const buttons = [...right.querySelectorAll("button")];
      return {
        bar: [box(bar), s(bar).position, s(bar).zIndex, s(bar).paddingLeft, s(bar).paddingRight, s(bar).backgroundColor, s(bar).cursor, s(bar).justifyContent, s(bar).alignItems],
        logo: [logo.getAttribute("src"), logo.getAttribute("alt"), box(logo)[3], logo.naturalWidth > 0 ? Math.round((logo.naturalWidth / logo.naturalHeight) * 35) : -1, Math.round(box(logo)[2])],
        name: [name.textContent, s(name).fontSize, s(name).lineHeight, s(name).fontWeight, s(name).marginLeft],
        toggle: [box(toggle)[2], box(toggle)[3], box(visibleBox)[2], box(visibleBox)[3], box(visibleBox.querySelector("svg")!)[2], box(visibleBox.querySelector("svg")!)[3]],
        right: [box(right)[3], s(right).backgroundColor, s(right).cursor, Math.round(box(right)[0] + box(right)[2])],
        buttons: buttons.map((b) => [b.getAttribute("aria-label"), s(b).marginLeft, s(b).marginRight, box(b.querySelector("svg")!)[2], box(b.querySelector("svg")!)[3], b.querySelector("svg")!.getAttribute("stroke")]),
        // Vertically centred in the 60 px bar.
        centres: [logo, name, toggle, right].map((el) => Math.round(box(el)[1] + box(el)[3] / 2)),
      };
    });
    const background = colorScheme === "light" ? "rgb(255, 255, 255)" : "rgb(3, 7, 18)";
    expect(layout).toEqual({
      bar: [[0, 0, 800, 60], "fixed", "999", "8px", "8px", background, "grab", "space-between", "center"],
      logo: ["/logo.png", "", 35, layout.logo[3], layout.logo[3]],
      name: ["Kovaplan", "24px", "32px", "700", "8px"],
      toggle: [60, 60, 60, 60, 30, 30],
      right: [40, background, "pointer", 792],
      buttons: [
        ["Minimize", "8px", "8px", 19.2, 19.2, "currentColor"],
        ["Maximize", "8px", "8px", 19.2, 19.2, "currentColor"],
        ["Close", "8px", "8px", 19.2, 19.2, "currentColor"],
      ],
      centres: [30, 30, 30, 30],
    });
    expect(layout.logo[3]).toBeGreaterThan(0);
  });

  it("carries data-drag-region on the bar element only, so only its bare parts start a move", async () => {
    const page = await harness.open("/database");
    const marked = await page.evaluate(() => [...document.querySelectorAll("[data-drag-region]")].map((el) => el.tagName));
    expect(marked).toEqual(["HEADER"]);
    const hits = await page.evaluate(() => {
      const bar = document.querySelector("header")!;
      const [left, right] = [...bar.children].map((el) => el.getBoundingClientRect());
      const at = (x: number, y: number) => {
        const el = document.elementFromPoint(x, y)!;
        return el.hasAttribute("data-drag-region") ? "drag" : el.closest("button")?.getAttribute("aria-label") ?? el.closest("button")?.textContent ?? el.tagName;
      };
      const toggle = bar.querySelector("button")!.getBoundingClientRect();
      return {
        leftPadding: at(4, 30),
        rightPadding: at(796, 30),
        gap: at((left.right + right.left) / 2, 30),
        belowRightGroup: at(right.left + 20, 55),
        logo: at(left.left + 10, 30),
        name: at(left.left + 80, 30),
        toggle: at(toggle.left + 30, 30),
        leftGroupEdge: at(left.left + 1, 5),
        betweenWindowButtons: at(right.left + right.width / 3, 30),
        minimize: at(right.left + 18, 30),
        close: at(right.right - 18, 30),
      };
    });
    expect(hits).toEqual({
      leftPadding: "drag",
      rightPadding: "drag",
      gap: "drag",
      belowRightGroup: "drag",
      logo: "IMG",
      name: "H1",
      toggle: "Toggle theme",
      leftGroupEdge: "DIV",
      betweenWindowButtons: "DIV",
      minimize: "Minimize",
      close: "Close",
    });
  });

  it("window buttons send minimize, toggleMaximize and close to the current window without waiting for a reply", async () => {
    const page = await harness.open("/database");
    await page.addInitScript(RECORDING_BRIDGE);
    await visit(page, harness.url + "/database");
    for (const label of ["Minimize", "Maximize", "Maximize", "Close"]) {
      await page.getByRole("button", { name: label, exact: true }).click();
    }
    const sent = await sentToHost(page);
    expect(sent.map((m) => (m.message as { data: { cmd: { type: string } } }).data.cmd.type)).toEqual([
      "minimize",
      "toggleMaximize",
      "toggleMaximize",
      "close",
    ]);
    for (const message of sent) {
      expect(message).toEqual({
        cmd: "hostApi",
        callback: expect.any(Number),
        error: expect.any(Number),
        __hostModule: "Window",
        message: { cmd: "manage", data: { label: "main", cmd: { type: expect.any(String) } } },
      });
    }
    // A failure reply changes nothing the user sees and raises nothing.
    const errors: string[] = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.evaluate((id) => (window as unknown as Record<string, (r: unknown) => void>)[`_${id}`]("window not found"), sent[0].error as number);
    await afterEffects(page);
    expect(errors).toEqual([]);
    expect(await currentPath(page)).toBe("/database");
  });

  it("outside the host the window buttons do nothing but warn once on the console", async () => {
    const page = await harness.open("/database");
    const messages: string[] = [];
    const errors: string[] = [];
    page.on("console", (m) => messages.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => errors.push(e.message));
    for (const label of ["Minimize", "Maximize", "Close"]) await page.getByRole("button", { name: label, exact: true }).click();
    await afterEffects(page);
    expect(messages.filter((m) => m.includes('"main"'))).toHaveLength(1);
    expect(messages.find((m) => m.includes('"main"'))).toMatch(/^warning: /);
    expect(errors).toEqual([]);
    expect(await currentPath(page)).toBe("/database");
  });

  it("pressing the theme toggle or a window button does not start a window move", async () => {
    const page = await harness.open("/database");
    await page.addInitScript(RECORDING_BRIDGE);
    await visit(page, harness.url + "/database");
    // The host's drag handler acts on presses whose own target carries the marker.
    await page.evaluate(() => {
      const drags: string[] = [];
      Object.defineProperty(window, "__drags", { value: drags });
      document.addEventListener("mousedown", (e) => {
        if ((e.target as Element).hasAttribute?.("data-drag-region")) drags.push((e.target as Element).tagName);
      });
    });
    await page.getByRole("button", { name: "Toggle theme" }).click();
    await page.getByRole("button", { name: "Minimize" }).click();
    await page.locator("header img").click();
    await page.locator("header h1").click();
    expect(await page.evaluate(() => (window as unknown as { __drags: string[] }).__drags)).toEqual([]);
    await page.mouse.click(400, 30);
    expect(await page.evaluate(() => (window as unknown as { __drags: string[] }).__drags)).toEqual(["HEADER"]);
  });
});

describe("frame layout", () => {
  it.each(["light", "dark"] as const)("menu strip and content area in the %s scheme", async (colorScheme) => {
    const page = await harness.open("/database", { colorScheme });
    const layout = await page.evaluate(() => {
      const box = (el: Element) => {
        const r = el.getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
      };
      const s = (el: Element) => getComputedStyle(el);
      // The bar: the home link, then the menus' own group.
      const menus = document.querySelector('[role="menubar"]')!;
      const bar = menus.parentElement!;
      const strip = bar.parentElement!;
      const home = bar.querySelector("a")!;
      const icon = home.querySelector("svg")!;
      const frameRoot = document.getElementById("root")!.firstElementChild!;
      const children = [home, ...menus.children].map((c) => c.getBoundingClientRect());
      return {
        strip: [box(strip), s(strip).position, s(strip).zIndex],
        bar: [box(bar), s(bar).borderTopWidth, s(bar).borderBottomWidth, s(bar).borderLeftWidth, s(bar).borderRightWidth, s(bar).borderTopColor, s(bar).borderBottomColor, s(bar).borderRadius, s(bar).padding, s(bar).columnGap, s(bar).backgroundColor === s(document.body).backgroundColor],
        home: [box(icon)[2], box(icon)[3], s(icon).marginLeft, s(icon).marginRight],
        gaps: children.slice(1).map((c, i) => Math.round(c.left - children[i].right)),
        main: [document.querySelector("main")!.getBoundingClientRect().top, s(document.querySelector("main")!).marginTop],
        frameRoot: [s(frameRoot).minHeight, s(frameRoot).backgroundColor === s(document.body).backgroundColor, s(frameRoot).getPropertyValue("-webkit-font-smoothing")],
      };
    });
    expect(layout).toEqual({
      strip: [[0, 60, 800, 40], "fixed", "50"],
      bar: [
        [0, 60, 800, 40],
        "1px",
        "1px",
        "0px",
        "0px",
        colorScheme === "light" ? "rgb(209, 213, 219)" : "rgb(31, 41, 55)",
        colorScheme === "light" ? "rgb(209, 213, 219)" : "rgb(31, 41, 55)",
        "0px",
        "4px",
        "4px",
        true,
      ],
      home: [24, 24, "8px", "8px"],
      gaps: [4, 4, 4, 4],
      main: [100, "100px"],
      frameRoot: ["600px", true, "antialiased"],
    });
  });

  it("a screen's own top margin does not add to the 100 px", async () => {
    const page = await harness.open("/database");
    const tops = await page.evaluate(() => {
      const main = document.querySelector("main")!;
      const measure = (margin: number) => {
        main.innerHTML = `<div style="margin-top:${margin}px;height:10px"></div>`;
        return main.firstElementChild!.getBoundingClientRect().top + scrollY;
      };
      return [measure(0), measure(40), measure(100), measure(150)];
    });
    expect(tops).toEqual([100, 100, 100, 150]);
  });

  it("screenshots of the frame in both schemes at 800 × 600", async () => {
    fs.mkdirSync(screenshotDir, { recursive: true });
    for (const colorScheme of ["light", "dark"] as const) {
      const page = await harness.open("/database", { colorScheme });
      await page.screenshot({ path: path.join(screenshotDir, `frame-${colorScheme}.png`) });
      await page.getByRole("menuitem", { name: "File", exact: true }).click();
      await page.getByRole("menuitem", { name: "Share" }).hover();
      await page.locator('[role="menu"][data-state="open"]').nth(1).waitFor();
      await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"));
      await page.screenshot({ path: path.join(screenshotDir, `frame-${colorScheme}-menu.png`) });
      await page.keyboard.press("Escape");
      await page.mouse.move(300, 400);
      await page.mouse.down({ button: "right" });
      await page.getByRole("menu").waitFor();
      await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"));
      await page.mouse.up({ button: "right" });
      await page.screenshot({ path: path.join(screenshotDir, `frame-${colorScheme}-context.png`) });
      await visit(page, harness.url + "/new/import");
      await page.screenshot({ path: path.join(screenshotDir, `frame-${colorScheme}-not-found.png`) });
      expect(fs.statSync(path.join(screenshotDir, `frame-${colorScheme}.png`)).size).toBeGreaterThan(1000);
    }
  });
});
