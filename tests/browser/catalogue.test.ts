import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launchChromium } from "../support/chromium";
import { animationsDone } from "../support/frame-harness";
import { distDir } from "../support/paths";
import { serveDist, type StaticServer } from "../support/static-server";
import { boxOf, goInApp, openPage, type PageOptions } from "../support/screen-pages";

let browser: Browser;
let app: StaticServer;

beforeAll(async () => {
  browser = await launchChromium();
  app = await serveDist(distDir);
});

afterAll(async () => {
  await browser?.close();
  await app?.close();
});

async function open(path: string, options?: PageOptions): Promise<Page> {
  const { page } = await openPage(browser, app.url + path, options);
  await page.locator("tbody tr").first().waitFor();
  return page;
}

async function bodyRows(page: Page): Promise<string[][]> {
  return page
    .locator("tbody tr")
    .evaluateAll((rows) => rows.map((row) => [...row.querySelectorAll("td")].map((cell) => cell.textContent ?? "")));
}

async function headers(page: Page): Promise<string[]> {
  return page.locator("thead th").allTextContents();
}

const pvRows = [
  ["Jinko", "620W", "Credit Card", "Credit Card", "$250.00"],
  ["Jinko", "620W", "PayPal", "PayPal", "$150.00"],
  ["Jinko", "620W", "Bank Transfer", "Bank Transfer", "$350.00"],
  ["Jinko", "620W", "Credit Card", "Credit Card", "$450.00"],
  ["Jinko", "620W", "PayPal", "PayPal", "$550.00"],
  ["Jinko", "620W", "Bank Transfer", "Bank Transfer", "$200.00"],
  ["Jinko", "620W", "Credit Card", "Credit Card", "$300.00"],
  ["Jinko", "620W", "Credit Card", "Credit Card", "$300.00"],
  ["Jinko", "620W", "Credit Card", "Credit Card", "$300.00"],
  ["Jinko", "620W", "Credit Card", "Credit Card", "$300.00"],
];

const inverterRows = [
  ["Huawei", "2kW", "On grid 1ph", "SUN2000-2KTL-L1", "soon"],
  ["Huawei", "3kW", "On grid 1ph", "SUN2000-3KTL-L1", "soon"],
  ["Huawei", "4kW", "On grid 1ph", "SUN2000-4KTL-L1", "soon"],
  ["Huawei", "5kW", "On grid 1ph", "SUN2000-5KTL-L1", "soon"],
  ["Huawei", "8kW", "On grid 1ph", "SUN2000-8K-LC0", "soon"],
  ["Huawei", "10kW", "On grid 1ph", "SUN2000-10K-LC0", "soon"],
  ["Huawei", "5kW", "On grid 3ph", "SUN2000-5KTL-M1", "soon"],
  ["Huawei", "8kW", "On grid 3ph", "SUN2000-8KTL-M1", "soon"],
  ["Huawei", "10kW", "On grid 3ph", "SUN2000-10KTL-M1", "soon"],
  ["Huawei", "12kW", "On grid 3ph", "SUN2000-12K-MB0", "soon"],
  ["Huawei", "12kW", "On grid 3ph", "SUN2000-12K-MB0", "soon"],
  ["Huawei", "15kW", "On grid 3ph", "SUN2000-15K-MB0", "soon"],
  ["Huawei", "17kW", "On grid 3ph", "SUN2000-17K-MB0", "soon"],
  ["Huawei", "20kW", "On grid 3ph", "SUN2000-20K-MB0", "soon"],
  ["Huawei", "25kW", "On grid 3ph", "SUN2000-25K-MB0", "soon"],
];

const screens = [
  {
    name: "PV module",
    path: "/database/PV",
    heading: "PV module",
    headers: ["Brand", "Pnom.", "Technology", "Model", "Details"],
    rows: pvRows,
    placeholder: "Select a brand",
    brands: ["Jinko", "JA", "Longi", "Tina"],
    search: "Jinko 620",
    choice: "Longi",
  },
  {
    name: "inverter",
    path: "/database/Inverter",
    heading: "Inverter",
    headers: ["Brand", "Pnom.", "Type", "Model", "Details"],
    rows: inverterRows,
    placeholder: "Select brand",
    brands: ["Huawei", "Sungrow", "Solar edge", "Inphase", "SMA"],
    search: "SUN2000-5KTL",
    choice: "Sungrow",
  },
] as const;

describe("catalogue tables", () => {
  it.each([
    ["/database/PV", pvRows],
    ["/tools/PV", pvRows],
    ["/DATABASE/pv/", pvRows],
    ["/database/Inverter", inverterRows],
  ])("%s lists every record once per row, repeats included", async (path, expected) => {
    const page = await open(path);
    expect(await bodyRows(page)).toEqual(expected);
  });

  it.each(screens)("the $name screen shows its heading and column headers", async (screen) => {
    const page = await open(screen.path);
    const heading = page.locator("h1", { hasText: screen.heading });
    expect(await heading.evaluate((el) => {
      const s = getComputedStyle(el);
      return [s.fontSize, s.lineHeight, s.fontWeight, s.textAlign, s.marginTop, s.marginBottom];
    })).toEqual(["36px", "40px", "800", "center", "24px", "24px"]);
    expect(await headers(page)).toEqual(screen.headers);
  });

  it("the inverter table carries neither efficiency nor string count", async () => {
    const page = await open("/database/Inverter");
    const text = await page.locator("table").innerText();
    for (const hidden of ["98.1", "98.2", "98.3", "98.4", "98.6", "Eff", "String"]) expect(text).not.toContain(hidden);
    // Every cell is one of the four shown fields or "soon": no column left for eff or string.
    expect(await page.locator("tbody tr").first().locator("td").count()).toBe(5);
  });

  it.each(screens)("the $name table has its widths, text size and cell styles", async (screen) => {
    const page = await open(screen.path, { width: 1000 });
    const table = await boxOf(page, "table");
    expect(table.x).toBeCloseTo(50, 0);
    expect(table.width).toBeCloseTo(900, 0);
    const styles = await page.locator("table").evaluate((t) => {
      const head = [...t.querySelectorAll("thead th")];
      const cells = [...t.querySelectorAll("tbody tr:first-child td")];
      return {
        fontSize: getComputedStyle(t).fontSize,
        headWidths: head.map((th) => th.getBoundingClientRect().width),
        headAlign: head.map((th) => getComputedStyle(th).textAlign),
        cellAlign: cells.map((td) => getComputedStyle(td).textAlign),
        cellWeight: cells.map((td) => getComputedStyle(td).fontWeight),
      };
    });
    expect(styles.fontSize).toBe("14px");
    expect(styles.headAlign).toEqual(["left", "left", "left", "left", "right"]);
    expect(styles.cellAlign).toEqual(["start", "start", "start", "start", "right"]);
    expect(styles.cellWeight).toEqual(["500", "400", "400", "400", "400"]);
    // "Brand" asks for 50 px but is never narrower than its text; "Pnom." gets its 100 px.
    expect(styles.headWidths[0]).toBeGreaterThanOrEqual(50);
    expect(styles.headWidths[1]).toBeCloseTo(100, 0);
    if (screen.name === "inverter") expect(styles.headWidths[2]).toBeCloseTo(150, 0);
    // The unsized columns share the rest.
    const rest = styles.headWidths.slice(screen.name === "inverter" ? 3 : 2);
    expect(rest.every((w) => w > 100)).toBe(true);
  });
});

describe("search and brand choice filter nothing", () => {
  it.each(screens)("on the $name screen typing and choosing leave every row in place", async (screen) => {
    const page = await open(screen.path);
    const search = page.getByRole("textbox", { name: "Search" });
    expect(await search.inputValue()).toBe("");
    expect(await search.getAttribute("placeholder")).toBeNull();

    await search.fill(screen.search);
    expect(await search.inputValue()).toBe(screen.search);
    expect(await bodyRows(page)).toEqual(screen.rows);

    const trigger = page.getByRole("combobox", { name: "Brand" });
    expect(await trigger.innerText()).toBe(screen.placeholder);
    await trigger.click();
    expect(await page.getByRole("option").allInnerTexts()).toEqual([...screen.brands]);
    await page.getByRole("option", { name: screen.choice }).click();
    await expect.poll(() => trigger.innerText()).toBe(screen.choice);
    expect(await bodyRows(page)).toEqual(screen.rows);

    // Opened again, the list marks the chosen option.
    await trigger.click();
    await expect
      .poll(() => page.getByRole("option", { name: screen.choice }).getAttribute("aria-selected"))
      .toBe("true");
    await page.keyboard.press("Escape");
  });

  it.each(screens)("leaving the $name screen and coming back starts it afresh", async (screen) => {
    const page = await open(screen.path);
    await page.getByRole("textbox", { name: "Search" }).fill("something");
    await page.getByRole("combobox", { name: "Brand" }).click();
    await page.getByRole("option", { name: screen.choice }).click();
    await expect.poll(() => page.getByRole("combobox", { name: "Brand" }).innerText()).toBe(screen.choice);

    await goInApp(page, "/info");
    await page.getByText("KOVAPLAN", { exact: true }).waitFor();
    await goInApp(page, screen.path);
    await page.locator("tbody tr").first().waitFor();
    expect(await page.getByRole("textbox", { name: "Search" }).inputValue()).toBe("");
    expect(await page.getByRole("combobox", { name: "Brand" }).innerText()).toBe(screen.placeholder);
  });
});

describe("the Add drawer", () => {
  const closers = [
    ["its close button", (page: Page) => page.getByRole("dialog").getByRole("button", { name: "Close" }).click()],
    ["Escape", (page: Page) => page.keyboard.press("Escape")],
    ["a press outside the panel", (page: Page) => page.mouse.click(20, 400)],
  ] as const;

  for (const screen of screens) {
    it.each(closers)(`on the ${screen.name} screen closes by %s and opens empty again`, async (_, close) => {
      const page = await open(screen.path);
      const dialog = page.getByRole("dialog");
      expect(await dialog.count()).toBe(0);

      await page.getByRole("button", { name: "Add" }).click();
      await dialog.waitFor();
      expect(await dialog.getByRole("heading").innerText()).toBe("Are you absolutely sure?");
      expect(await dialog.locator("p").innerText()).toBe(
        "This action cannot be undone. This will permanently delete your account and remove your data from our servers.",
      );
      const input = dialog.locator("input");
      expect(await input.inputValue()).toBe("");
      await input.fill("typed before closing");

      await close(page);
      await dialog.waitFor({ state: "detached" });

      await page.getByRole("button", { name: "Add" }).click();
      await dialog.waitFor();
      expect(await dialog.locator("input").inputValue()).toBe("");
      // The drawer offers nothing to do: its only button is the close button.
      expect(await dialog.getByRole("button").allInnerTexts()).toEqual(["Close"]);
    });
  }

  it("places its title block 50 px down and draws its texts in the kit's sizes", async () => {
    const page = await open("/database/PV");
    await page.getByRole("button", { name: "Add" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.waitFor();
    await animationsDone(page); // the slide-in
    const panel = await dialog.boundingBox();
    const title = await dialog.getByRole("heading").boundingBox();
    expect(title!.y - panel!.y).toBeCloseTo(24 + 50, 0);
    const styles = await dialog.evaluate((d) => {
      const title = d.querySelector("h2")!;
      const description = d.querySelector("p")!;
      const input = d.querySelector("input")!;
      return {
        title: [getComputedStyle(title).fontSize, getComputedStyle(title).fontWeight],
        description: getComputedStyle(description).fontSize,
        inputFull: Math.abs(input.getBoundingClientRect().width - description.getBoundingClientRect().width) < 1,
      };
    });
    expect(styles).toEqual({ title: ["18px", "600"], description: "14px", inputFull: true });
  });

  it.each([
    [500, 375],
    [1000, 384],
  ])("in a %i px window the drawer is %i px wide", async (width, expected) => {
    const page = await open("/database/Inverter", { width });
    await page.getByRole("button", { name: "Add" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.waitFor();
    await animationsDone(page);
    const box = await dialog.boundingBox();
    expect(box!.width).toBeCloseTo(expected, 0);
    expect(box!.x + box!.width).toBeCloseTo(width, 0);
  });
});

describe("heading blocks", () => {
  it.each([
    [767, "16px"],
    [768, "14px"],
  ])("at %i px the search field draws %s text", async (width, size) => {
    const page = await open("/database/PV", { width });
    const font = await page.getByRole("textbox", { name: "Search" }).evaluate((el) => getComputedStyle(el).fontSize);
    expect(font).toBe(size);
  });

  it.each(screens)("the $name control row spans 90% of the window with the select 180 px wide", async (screen) => {
    const page = await open(screen.path, { width: 1000 });
    const search = await boxOf(page, "input[aria-label=Search]");
    const trigger = await page.getByRole("combobox", { name: "Brand" }).boundingBox();
    const add = await page.getByRole("button", { name: "Add" }).boundingBox();
    expect(search.x).toBeCloseTo(50, 0);
    expect(search.height).toBeCloseTo(40, 0);
    expect(trigger!.width).toBeCloseTo(180, 0);
    expect(trigger!.x - (search.x + search.width)).toBeCloseTo(12, 0);
    expect(add!.x - (trigger!.x + trigger!.width)).toBeCloseTo(8, 0);
    expect(add!.x + add!.width).toBeCloseTo(950, 0);
  });

  it("the inverter heading block stays at 100 px to 268 px while the table passes under it", async () => {
    const page = await open("/database/Inverter", { width: 1000, height: 600 });
    const block = page.locator("h1", { hasText: "Inverter" }).locator("..");
    const before = await block.boundingBox();
    expect(before).toMatchObject({ x: 0, y: 100, width: 1000, height: 168 });
    expect(await block.evaluate((el) => [getComputedStyle(el).zIndex, getComputedStyle(el).backgroundColor])).toEqual([
      "20",
      "rgb(255, 255, 255)",
    ]);
    expect((await boxOf(page, "table")).y).toBeCloseTo(270, 0);

    await page.mouse.move(500, 500);
    await page.mouse.wheel(0, 200);
    await expect.poll(() => page.evaluate(() => window.scrollY)).toBe(200);
    expect(await block.boundingBox()).toMatchObject({ y: 100, height: 168 });
    expect((await boxOf(page, "table")).y).toBeCloseTo(70, 0);
    // The block covers the table: the point on screen belongs to the heading block.
    const onTop = await page.evaluate(() => document.elementFromPoint(500, 150)?.closest("table") === null);
    expect(onTop).toBe(true);
    // The screen leaves 120 px below the table.
    const gap = await page.evaluate(() => document.documentElement.scrollHeight - (document.querySelector("table")!.getBoundingClientRect().bottom + window.scrollY));
    expect(Math.abs(gap - 120)).toBeLessThanOrEqual(1);
  });

  it("the PV module heading block stays under the frame while the table scrolls beneath", async () => {
    const page = await open("/database/PV", { width: 1000, height: 600 });
    const block = page.locator("h1", { hasText: "PV module" }).locator("..");
    const before = await block.boundingBox();
    expect(before!.y).toBe(100);
    expect(before!.height).toBeCloseTo(8 + 24 + 40 + 24 + 40 + 16, 0);
    const tableBefore = await boxOf(page, "table");
    expect(tableBefore.y - (before!.y + before!.height)).toBeCloseTo(20, 0);
    expect(await block.evaluate((el) => [getComputedStyle(el).position, getComputedStyle(el).zIndex])).toEqual([
      "sticky",
      "20",
    ]);

    await page.mouse.move(500, 500);
    await page.mouse.wheel(0, 250);
    await expect.poll(() => page.evaluate(() => window.scrollY)).toBe(250);
    expect((await block.boundingBox())!.y).toBe(100);
    expect((await boxOf(page, "table")).y).toBeCloseTo(tableBefore.y - 250, 0);
  });
});
