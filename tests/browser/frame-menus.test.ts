import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import {
  afterEffects,
  currentPath,
  focusedMenuItem,
  menusClosed,
  startFrameHarness,
  animationsDone,
  visit,
  type FrameHarness,
} from "../support/frame-harness";

let harness: FrameHarness;
let page: Page;
beforeAll(async () => {
  harness = await startFrameHarness();
  page = await harness.open("/database");
});
afterAll(async () => {
  await harness?.close();
});

const trigger = (name: string) => page.getByRole("menubar").getByRole("menuitem", { name, exact: true });
const item = (name: string) => page.getByRole("menu").getByRole("menuitem", { name: new RegExp(`^${name.replace(/\./g, "\\.")}`) });
const openMenuLabel = () =>
  page.evaluate(() => {
    const menus = [...document.querySelectorAll('[role="menu"][data-state="open"]')];
    return menus.map((m) => document.getElementById(m.getAttribute("aria-labelledby") ?? "")?.textContent ?? "?");
  });
const focusedText = () => page.evaluate(() => document.activeElement?.textContent ?? "");
// Presses a key and returns the text of the element focus moves to.
async function pressAndFollowFocus(key: string): Promise<string> {
  const before = await page.evaluateHandle(() => document.activeElement);
  await page.keyboard.press(key);
  await page.waitForFunction((el) => document.activeElement !== el, before, { timeout: 5000 }).catch(() => {});
  return focusedText();
}

async function fresh(path = "/database") {
  await visit(page, harness.url + path);
}

describe("menu bar", () => {
  it("lists every menu with its items, shortcut labels and separators", async () => {
    await fresh();
    const contents: Record<string, string[]> = {};
    for (const menu of ["File", "Database", "Tools"]) {
      await trigger(menu).click();
      await page.getByRole("menu").waitFor();
      contents[menu] = await page.getByRole("menu").evaluate((el) =>
        [...el.children].map((child) => {
          if (child.getAttribute("role") === "separator") return "---";
          const shortcut = child.querySelector("span")?.textContent ?? "";
          const label = (child.textContent ?? "").replace(shortcut, "").trim();
          const extras = [
            shortcut && `[${shortcut}]`,
            child.hasAttribute("data-disabled") && "(disabled)",
            child.getAttribute("aria-haspopup") === "menu" && "(submenu)",
            child.tagName === "A" && `→ ${child.getAttribute("href")}`,
          ].filter(Boolean);
          return [label, ...extras].join(" ");
        }),
      );
      await page.keyboard.press("Escape");
      await menusClosed(page);
    }
    expect(contents).toEqual({
      File: [
        "New Project [⌘T] → /new",
        "Open project [⌘N]",
        "New Incognito Window (disabled)",
        "---",
        "Share (submenu)",
        "---",
        "Print... [⌘P]",
      ],
      Database: [
        "PV module [⌘T] → /database/PV",
        "Inverter [⌘T] → /database/Inverter",
        "DC wire [⌘N]",
        "---",
        "GEO site [⌘T] → /database/map",
      ],
      Tools: ["DC wire [⌘N]", "Atlas [⌘T] → /tools/atlas", "Report [⌘T] → /tools/loss"],
    });
    // Order in the bar: the home link first, then the four triggers, About inside a link to /info.
    const bar = await page.getByRole("menubar").evaluate((el) =>
      [el.previousElementSibling!, ...el.children].map((c) => `${c.tagName}:${c.getAttribute("href") ?? ""}:${c.textContent}`),
    );
    expect(bar).toEqual(["A:/new:", "BUTTON::File", "BUTTON::Database", "BUTTON::Tools", "A:/info:About"]);
  });

  it("arrow keys move between the triggers and wrap around at both ends", async () => {
    await fresh();
    await trigger("File").focus();
    await page.waitForFunction(() => document.activeElement?.textContent === "File");
    const seen: string[] = [];
    for (let i = 0; i < 5; i++) seen.push(await pressAndFollowFocus("ArrowRight"));
    expect(seen).toEqual(["Database", "Tools", "About", "File", "Database"]);
    await trigger("File").focus();
    await page.waitForFunction(() => document.activeElement?.textContent === "File");
    expect(await pressAndFollowFocus("ArrowLeft")).toBe("About");
    expect(await pressAndFollowFocus("ArrowLeft")).toBe("Tools");
    expect(await openMenuLabel()).toEqual([]);
  });

  it("with a menu open, arrow keys open the neighbouring menu and wrap from Tools to File", async () => {
    await fresh();
    await trigger("File").focus();
    await page.keyboard.press("Enter");
    expect(await focusedMenuItem(page)).toMatch(/^New Project/);
    const steps: [string, string][] = [
      ["ArrowRight", "Database"],
      ["ArrowRight", "Tools"],
      ["ArrowRight", "File"],
      ["ArrowLeft", "Tools"],
      ["ArrowLeft", "Database"],
    ];
    for (const [key, menu] of steps) {
      await page.keyboard.press(key);
      await expect.poll(openMenuLabel, { timeout: 5000 }).toEqual([menu]);
      await animationsDone(page);
    }
    await page.keyboard.press("Escape");
    await menusClosed(page);
    expect(await focusedText()).toBe("Database");
  });

  it("pointer: press opens, moving onto another trigger switches, About closes, Escape and outside presses close", async () => {
    await fresh();
    await trigger("File").click();
    expect(await openMenuLabel()).toEqual(["File"]);
    await trigger("Tools").hover();
    await expect.poll(openMenuLabel, { timeout: 5000 }).toEqual(["Tools"]);
    await trigger("About").hover();
    await menusClosed(page);
    expect(await currentPath(page)).toBe("/database");

    await trigger("Database").click();
    expect(await openMenuLabel()).toEqual(["Database"]);
    await page.keyboard.press("Escape");
    await menusClosed(page);

    // Not modal: a press elsewhere closes the menu and still acts on what it hits.
    await trigger("File").click();
    await page.getByRole("link", { name: "Home" }).click();
    await menusClosed(page);
    await page.waitForFunction(() => location.pathname === "/new");

    // A second press on the open menu's trigger closes it.
    await trigger("Tools").click();
    await page.getByRole("menu").waitFor();
    await trigger("Tools").click();
    await menusClosed(page);
  });

  it("places a menu 8 px below its trigger with its left edge 4 px further left", async () => {
    await fresh();
    for (const menu of ["File", "Database", "Tools"]) {
      await trigger(menu).click();
      await animationsDone(page);
      const menuBox = await page.getByRole("menu").boundingBox();
      const triggerBox = await trigger(menu).boundingBox();
      expect(Math.round(menuBox!.y - (triggerBox!.y + triggerBox!.height))).toBe(8);
      expect(Math.round(triggerBox!.x - menuBox!.x)).toBe(4);
      await page.keyboard.press("Escape");
      await menusClosed(page);
    }
  });

  it.each([
    { menu: "File", path: ["Open project"] },
    { menu: "File", path: ["Print..."] },
    { menu: "Database", path: ["DC wire"] },
    { menu: "Tools", path: ["DC wire"] },
    { menu: "File", path: ["Share", "Email link"] },
    { menu: "File", path: ["Share", "Messages"] },
    { menu: "File", path: ["Share", "Notes"] },
  ])("$menu → $path closes the menus and changes nothing", async ({ menu, path }) => {
    await fresh("/tools/atlas");
    const before = await page.evaluate(() => history.length);
    await trigger(menu).click();
    for (const [i, name] of path.entries()) {
      if (i < path.length - 1) await item(name).hover();
      else await page.getByRole("menuitem", { name: new RegExp(`^${name.replace(/\./g, "\\.")}`) }).click();
    }
    await menusClosed(page);
    expect(await page.evaluate(() => [location.pathname, history.length])).toEqual(["/tools/atlas", before]);
  });

  it('the submenu "Share" opens to the right by pointer rest and by Enter, Space and the right arrow', async () => {
    await fresh();
    await trigger("File").click();
    const share = item("Share");
    await share.hover();
    const sub = page.locator('[role="menu"][data-state="open"]').nth(1);
    await sub.waitFor();
    await animationsDone(page);
    const shareBox = await share.boundingBox();
    const subBox = await sub.boundingBox();
    expect(subBox!.x).toBeGreaterThanOrEqual(shareBox!.x + shareBox!.width - 1);
    expect(await sub.getByRole("menuitem").allTextContents()).toEqual(["Email link", "Messages", "Notes"]);
    // The chevron marks it as a submenu.
    expect(await share.locator("svg").getAttribute("class")).toContain("lucide-chevron-right");
    await page.keyboard.press("Escape");
    await menusClosed(page);

    for (const key of ["Enter", " ", "ArrowRight"]) {
      await trigger("File").focus();
      await page.keyboard.press("Enter");
      let focused = await focusedMenuItem(page);
      while (!focused.startsWith("Share")) {
        await page.keyboard.press("ArrowDown");
        await page.waitForFunction((before) => document.activeElement?.textContent !== before, focused);
        focused = await focusedMenuItem(page);
      }
      await page.keyboard.press(key);
      expect(await focusedMenuItem(page)).toBe("Email link");
      await page.keyboard.press("ArrowLeft");
      expect(await focusedMenuItem(page)).toBe("Share");
      await page.keyboard.press("Escape");
      await menusClosed(page);
    }
  });

  it('"New Incognito Window" is drawn at half opacity and cannot be highlighted, chosen or reached by keyboard', async () => {
    await fresh();
    await trigger("File").click();
    const incognito = item("New Incognito Window");
    expect(
      await incognito.evaluate((el) => ({
        disabled: el.getAttribute("aria-disabled"),
        opacity: getComputedStyle(el).opacity,
        pointerEvents: getComputedStyle(el).pointerEvents,
      })),
    ).toEqual({ disabled: "true", opacity: "0.5", pointerEvents: "none" });
    await incognito.click({ force: true });
    await afterEffects(page);
    expect(await openMenuLabel()).toEqual(["File"]);
    expect(await incognito.getAttribute("data-highlighted")).toBeNull();
    await page.keyboard.press("Escape");
    await menusClosed(page);

    await trigger("File").focus();
    await page.keyboard.press("Enter");
    const walked = [await focusedMenuItem(page)];
    for (let i = 0; i < 3; i++) {
      await page.keyboard.press("ArrowDown");
      await page.waitForFunction((before) => document.activeElement?.textContent !== before, walked.at(-1));
      walked.push(await focusedMenuItem(page));
    }
    expect(walked).toEqual(["New Project ⌘T", "Open project ⌘N", "Share", "Print... ⌘P"]);
    await page.keyboard.press("Escape");
    await menusClosed(page);
  });

  it.each(["Control", "Meta"])("%s with T, N or P triggers no menu item", async (modifier) => {
    await fresh("/tools/atlas");
    const before = await page.evaluate(() => history.length);
    for (const where of ["page", "open menu"]) {
      if (where === "open menu") {
        await trigger("File").focus();
        await page.keyboard.press("Enter");
        await focusedMenuItem(page);
      } else {
        // A press on the content below the frame, where the page is at rest.
        // Not a locator click: while the screen still settles, its retries
        // scroll the content and land the press on the title bar.
        await page.mouse.click(5, 105);
        await page.waitForFunction(() => document.activeElement === document.body);
      }
      for (const key of ["T", "N", "P", "t", "n", "p"]) await page.keyboard.press(`${modifier}+${key}`);
      await afterEffects(page);
      expect(await page.evaluate(() => [location.pathname, history.length])).toEqual(["/tools/atlas", before]);
      expect(await openMenuLabel()).toEqual(where === "open menu" ? ["File"] : []);
      await page.keyboard.press("Escape");
      await menusClosed(page);
    }
  });
});

describe("context menu", () => {
  it.each([
    { where: "content area", x: 400, y: 300 },
    { where: "title bar", x: 400, y: 30 },
    { where: "menu bar", x: 600, y: 80 },
    { where: "bottom-right corner", x: 760, y: 560 },
  ])("opens 2 px right of the pointer in the $where and replaces the web view's menu", async ({ x, y }) => {
    await fresh("/database");
    await page.evaluate(() => {
      (window as unknown as { lastContextMenuPrevented?: boolean }).lastContextMenuPrevented = undefined;
      window.addEventListener("contextmenu", (e) => {
        (window as unknown as { lastContextMenuPrevented?: boolean }).lastContextMenuPrevented = e.defaultPrevented;
      });
    });
    // Released once the menu is up, as a person would: a release over a
    // displaced menu's item would choose it (the primitive's press-drag-release).
    await page.mouse.move(x, y);
    await page.mouse.down({ button: "right" });
    const menu = page.getByRole("menu");
    await menu.waitFor();
    await animationsDone(page);
    await page.mouse.up({ button: "right" });
    expect(await menu.getByRole("menuitem").allTextContents()).toEqual(["Back", "Reload", "Team", "Subscription"]);
    const box = (await menu.boundingBox())!;
    if (x + 2 + box.width <= 800 && y + box.height <= 600) {
      expect([Math.round(box.x), Math.round(box.y)]).toEqual([x + 2, y]);
    } else {
      // No room beside the pointer: the menu is moved, but stays inside the window.
      expect(box.x + box.width).toBeLessThanOrEqual(800);
      expect(box.y + box.height).toBeLessThanOrEqual(600);
    }
    expect(await page.evaluate(() => (window as unknown as { lastContextMenuPrevented?: boolean }).lastContextMenuPrevented)).toBe(true);
    // While it is open the rest of the interface ignores the pointer.
    await page.waitForFunction(() => getComputedStyle(document.body).pointerEvents === "none");
    await page.keyboard.press("Escape");
    await menusClosed(page);
  });

  it.each(["Back", "Reload", "Team", "Subscription"])('"%s" closes the menu and changes neither history nor page', async (name) => {
    await fresh("/database");
    await trigger("Database").click();
    await item("PV module").click();
    await page.waitForFunction(() => location.pathname === "/database/PV");
    await page.evaluate(() => {
      (window as unknown as { marker: string }).marker = "still here";
    });
    const before = await page.evaluate(() => history.length);
    await page.mouse.click(400, 300, { button: "right" });
    await page.getByRole("menu").getByRole("menuitem", { name, exact: true }).click();
    await menusClosed(page);
    await afterEffects(page);
    expect(
      await page.evaluate(() => [location.pathname, history.length, (window as unknown as { marker: string }).marker]),
    ).toEqual(["/database/PV", before, "still here"]);
  });

  it("a press outside closes it without acting on what it hits", async () => {
    await fresh("/database");
    await page.mouse.click(400, 300, { button: "right" });
    await page.getByRole("menu").waitFor();
    // (Hidden from assistive technology while the menu is open, so found by its target.)
    const home = await page.locator('a[aria-label="Home"]').boundingBox();
    await page.mouse.click(home!.x + home!.width / 2, home!.y + home!.height / 2);
    await menusClosed(page);
    expect(await currentPath(page)).toBe("/database");
  });
});
