import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  afterEffects,
  currentPath,
  focusedMenuItem,
  menusClosed,
  screensShown,
  startFrameHarness,
  visit,
  type FrameHarness,
} from "../support/frame-harness";

let harness: FrameHarness;
beforeAll(async () => {
  harness = await startFrameHarness();
});
afterAll(async () => {
  await harness?.close();
});

const workspace = ["project-workspace"];
const workspaceWithGridTie = ["project-workspace", "grid-tie"];

describe("route table", () => {
  // Loaded fresh at each path, as after a reload at a deep path: the server
  // answers with the entry page and the router draws the route.
  it.each([
    { path: "/", screens: workspace },
    { path: "/new", screens: workspaceWithGridTie },
    { path: "/new/new", screens: workspaceWithGridTie },
    { path: "/new/open", screens: workspaceWithGridTie },
    { path: "/database", screens: [] },
    { path: "/database/PV", screens: ["pv-module"] },
    { path: "/database/Inverter", screens: ["inverter"] },
    { path: "/database/map", screens: ["site-map"] },
    { path: "/info", screens: ["about"] },
    { path: "/tools", screens: [] },
    { path: "/tools/PV", screens: ["pv-module"] },
    { path: "/tools/atlas", screens: ["atlas"] },
    { path: "/tools/loss", screens: ["report-tool"] },
    // letter case and trailing slashes
    { path: "/DATABASE/pv", screens: ["pv-module"] },
    { path: "/Tools/Atlas", screens: ["atlas"] },
    { path: "/database/inverter/", screens: ["inverter"] },
    { path: "/info/", screens: ["about"] },
    { path: "/info//", screens: ["about"] },
    { path: "/NEW/OPEN///", screens: workspaceWithGridTie },
    { path: "/new/", screens: workspaceWithGridTie },
    { path: "/database/", screens: [] },
    { path: "/tools//", screens: [] },
    // everything else is the not-found page
    { path: "/new/import", screens: ["not-found"] },
    { path: "/nothing", screens: ["not-found"] },
    { path: "/database/PV/extra", screens: ["not-found"] },
    { path: "/information", screens: ["not-found"] },
    { path: "/info/x", screens: ["not-found"] },
    { path: "/database/solar", screens: ["not-found"] },
    { path: "/tools/map", screens: ["not-found"] },
  ])("$path shows $screens", async ({ path, screens }) => {
    const page = await harness.open(path);
    expect(await currentPath(page)).toBe(path);
    await expect.poll(() => screensShown(page)).toEqual(screens);
    // Once the screen is drawn, the loading placeholder is gone.
    expect(await page.getByRole("heading", { name: "Loading...." }).count()).toBe(0);
    // The frame stays whatever the route.
    await expect(page.locator("header h1").textContent()).resolves.toBe("Kovaplan");
    await expect(page.getByRole("menubar").isVisible()).resolves.toBe(true);
  });

  it("the bare parent paths leave the content area empty", async () => {
    for (const path of ["/database", "/tools"]) {
      const main = await (await harness.open(path)).$eval("main", (el) => ({
        html: el.innerHTML,
        height: el.getBoundingClientRect().height,
        documentHeight: document.documentElement.scrollHeight,
      }));
      // Nothing drawn, and the page does not scroll.
      expect(main).toEqual({ html: "", height: 0, documentHeight: 600 });
    }
  });
});

describe("not-found page", () => {
  it("draws its fixed colours in both schemes, with the texts and the button as described", async () => {
    for (const colorScheme of ["light", "dark"] as const) {
      const page = await harness.open("/new/import", { colorScheme });
      expect(await page.evaluate(() => document.documentElement.className)).toBe(colorScheme);
      const look = await page.$eval('[data-screen="not-found"] > div', (column) => {
        const style = (el: Element) => getComputedStyle(el);
        const h1 = column.querySelector("h1")!;
        const p = column.querySelector("p")!;
        const button = column.querySelector("button")!;
        const box = column.getBoundingClientRect();
        return {
          top: box.top + scrollY,
          height: box.height,
          background: style(column).backgroundColor,
          color: style(column).color,
          alignItems: style(column).alignItems,
          justifyContent: style(column).justifyContent,
          heading: [h1.textContent, style(h1).fontSize, style(h1).lineHeight, style(h1).fontWeight, style(h1).marginBottom],
          paragraph: [p.textContent, style(p).fontSize, style(p).lineHeight, style(p).marginBottom],
          button: [
            button.textContent,
            style(button).paddingLeft,
            style(button).paddingRight,
            style(button).paddingTop,
            style(button).paddingBottom,
            style(button).backgroundColor,
            style(button).color,
            style(button).borderRadius,
            style(button).transitionDuration,
          ],
          documentHeight: document.documentElement.scrollHeight,
        };
      });
      expect(look).toEqual({
        top: 100,
        height: 600,
        background: "rgb(243, 244, 246)",
        color: "rgb(31, 41, 55)",
        alignItems: "center",
        justifyContent: "center",
        heading: ["Oops! Something went wrong", "36px", "40px", "700", "16px"],
        paragraph: ["The page you\u2019re looking for doesn\u2019t exist.", "18px", "28px", "24px"],
        button: ["Go Back Home", "24px", "24px", "8px", "8px", "rgb(59, 130, 246)", "rgb(255, 255, 255)", "6px", "0.15s"],
        documentHeight: 700,
      });
      const button = page.getByRole("button", { name: "Go Back Home" });
      await button.hover();
      await expect.poll(() => button.evaluate((el) => getComputedStyle(el).backgroundColor)).toBe("rgb(37, 99, 235)");
    }
  });

  it('"Go Back Home" leads to "/" and the workspace, adding one history entry', async () => {
    const page = await harness.open("/new/import");
    const before = await page.evaluate(() => history.length);
    await page.getByRole("button", { name: "Go Back Home" }).click();
    await page.waitForFunction(() => location.pathname === "/");
    await expect.poll(() => screensShown(page)).toEqual(workspace);
    expect(await page.evaluate(() => history.length)).toBe(before + 1);
    await page.goBack();
    await page.waitForFunction(() => location.pathname === "/new/import");
    await expect.poll(() => screensShown(page)).toEqual(["not-found"]);
  });
});

describe("history", () => {
  it("pushes for a new target and replaces when the target is the current location", async () => {
    const page = await harness.open("/");
    const start = await page.evaluate(() => history.length);
    const length = async () => (await page.evaluate(() => history.length)) - start + 1;
    const home = page.getByRole("link", { name: "Home" });

    await home.click();
    await page.waitForFunction(() => location.pathname === "/new");
    expect(await length()).toBe(2);

    // Already at "/new": the home icon and File → New Project replace the entry.
    await home.click();
    expect(await length()).toBe(2);
    await page.getByRole("menuitem", { name: "File" }).click();
    await page.getByRole("menuitem", { name: /New Project/ }).click();
    await menusClosed(page);
    expect(await currentPath(page)).toBe("/new");
    expect(await length()).toBe(2);

    await page.getByRole("menuitem", { name: "Database" }).click();
    await page.getByRole("menuitem", { name: /PV module/ }).click();
    await page.waitForFunction(() => location.pathname === "/database/PV");
    expect(await length()).toBe(3);
    await expect.poll(() => screensShown(page)).toEqual(["pv-module"]);

    // The web view's back and forward move through the entries and the frame follows.
    await page.goBack();
    await page.waitForFunction(() => location.pathname === "/new");
    await expect.poll(() => screensShown(page)).toEqual(workspaceWithGridTie);
    await page.goBack();
    await page.waitForFunction(() => location.pathname === "/");
    await expect.poll(() => screensShown(page)).toEqual(workspace);
    await page.goForward();
    await page.waitForFunction(() => location.pathname === "/new");
    await expect.poll(() => screensShown(page)).toEqual(workspaceWithGridTie);
  });

  it("a link to the current path with a different query or fragment pushes", async () => {
    const page = await harness.open("/new?x=1");
    const start = await page.evaluate(() => history.length);
    await page.getByRole("link", { name: "Home" }).click();
    await page.waitForFunction(() => location.search === "");
    expect(await page.evaluate(() => [location.pathname, history.length])).toEqual(["/new", start + 1]);
  });

  it("the home icon from inside the workspace goes to /new with a new entry", async () => {
    const page = await harness.open("/new/open");
    const start = await page.evaluate(() => history.length);
    await page.getByRole("link", { name: "Home" }).click();
    await page.waitForFunction(() => location.pathname === "/new");
    expect(await page.evaluate(() => history.length)).toBe(start + 1);
  });
});

describe("menu navigation", () => {
  it.each([
    { menu: "File", item: "New Project", path: "/new", screens: workspaceWithGridTie },
    { menu: "Database", item: "PV module", path: "/database/PV", screens: ["pv-module"] },
    { menu: "Database", item: "Inverter", path: "/database/Inverter", screens: ["inverter"] },
    { menu: "Database", item: "GEO site", path: "/database/map", screens: ["site-map"] },
    { menu: "Tools", item: "Atlas", path: "/tools/atlas", screens: ["atlas"] },
    { menu: "Tools", item: "Report", path: "/tools/loss", screens: ["report-tool"] },
  ])("$menu → $item navigates to $path by pointer and by keyboard", async ({ menu, item, path, screens }) => {
    const page = await harness.open("/database");
    await page.getByRole("menuitem", { name: menu, exact: true }).click();
    await page.getByRole("menuitem", { name: new RegExp(`^${item}`) }).click();
    await page.waitForFunction((p) => location.pathname === p, path);
    await expect.poll(() => screensShown(page)).toEqual(screens);
    await menusClosed(page);

    // Again from the start, by keyboard only: open the menu, walk to the item, Enter.
    await visit(page, harness.url + "/database");
    await page.getByRole("menuitem", { name: menu, exact: true }).focus();
    await page.keyboard.press("Enter");
    let focused = await focusedMenuItem(page);
    for (let steps = 0; !focused.startsWith(item); steps++) {
      expect(steps).toBeLessThan(8);
      await page.keyboard.press("ArrowDown");
      await page.waitForFunction((before) => document.activeElement?.textContent !== before, focused);
      focused = await focusedMenuItem(page);
    }
    await page.keyboard.press("Enter");
    await page.waitForFunction((p) => location.pathname === p, path);
    await expect.poll(() => screensShown(page)).toEqual(screens);
    await menusClosed(page);
  });

  it('"About" navigates to /info by pointer and by keyboard', async () => {
    const page = await harness.open("/database");
    await page.getByRole("menuitem", { name: "About" }).click();
    await page.waitForFunction(() => location.pathname === "/info");
    await expect.poll(() => screensShown(page)).toEqual(["about"]);
    // The bar does not stay in its open mode: hovering File opens nothing.
    await page.getByRole("menuitem", { name: "File" }).hover();
    await afterEffects(page);
    expect(await page.getByRole("menu").count()).toBe(0);

    for (const key of ["Enter", " "]) {
      await visit(page, harness.url + "/database");
      await page.getByRole("menuitem", { name: "About" }).focus();
      await page.keyboard.press(key);
      await page.waitForFunction(() => location.pathname === "/info");
      await expect.poll(() => screensShown(page)).toEqual(["about"]);
    }
  });

  it("marks the link of the current route as the current page without highlighting it", async () => {
    const page = await harness.open("/new/open");
    const home = page.getByRole("link", { name: "Home" });
    expect(await home.getAttribute("aria-current")).toBe("page");
    await page.getByRole("menuitem", { name: "Database" }).click();
    const pv = page.getByRole("menuitem", { name: /PV module/ });
    expect(await pv.getAttribute("aria-current")).toBeNull();

    const pvPage = await harness.open("/database/pv");
    await pvPage.getByRole("menuitem", { name: "Database" }).click();
    const item = pvPage.getByRole("menuitem", { name: /PV module/ });
    expect(await item.getAttribute("aria-current")).toBe("page");
    expect(await pvPage.getByRole("link", { name: "Home" }).getAttribute("aria-current")).toBeNull();
  });
});
