import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launchChromium } from "../support/chromium";
import { distDir } from "../support/paths";
import { serveDist, type StaticServer } from "../support/static-server";
import { documentMarked, markDocument, openPage, type Scheme } from "../support/screen-pages";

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

const linkTexts = ["New Project", "Open Project", "Import Project"];

async function open(path: string, scheme: Scheme = "light", width = 1000, height = 700): Promise<Page> {
  const { page } = await openPage(browser, app.url + path, { scheme, width, height });
  await sideNav(page).waitFor();
  return page;
}

const sideNav = (page: Page) => page.getByRole("navigation", { name: "Project" });

async function linkStates(page: Page) {
  return sideNav(page)
    .locator("a")
    .evaluateAll((links) =>
      links.map((a) => ({
        text: a.textContent,
        current: a.getAttribute("aria-current"),
        background: getComputedStyle(a).backgroundColor,
        color: getComputedStyle(a).color,
      })),
    );
}


describe("side navigation", () => {
  const paths: [string, string | null, number][] = [
    ["/", null, 0],
    ["/new", null, 3],
    ["/new/", null, 3],
    ["/new/new", "New Project", 3],
    ["/new/open", "Open Project", 3],
    ["/NEW/Open/", "Open Project", 3],
  ];
  const schemes: [Scheme, string][] = [
    ["light", "rgb(0, 0, 0)"],
    ["dark", "rgb(255, 255, 255)"],
  ];

  for (const [scheme, inactiveText] of schemes) {
    const cases = paths.map(([path, active, count]) => ({ path, active, label: active ?? "no link", count }));
    it.each(cases)(`in the ${scheme} scheme $path highlights $label and shows $count panels`, async ({ path, active, count }) => {
      const page = await open(path, scheme);
      const states = await linkStates(page);
      expect(states.map((s) => s.text)).toEqual(linkTexts);
      for (const state of states) {
        if (state.text === active) {
          expect(state).toMatchObject({ current: "page", background: "rgb(75, 85, 99)", color: "rgb(255, 255, 255)" });
        } else {
          expect(state).toMatchObject({ current: null, background: "rgba(0, 0, 0, 0)", color: inactiveText });
        }
      }
      expect(await page.getByRole("heading", { name: "Grid Tie system" }).count()).toBe(count);
    });
  }

  it("links move inside the interface without reloading and move the highlight along", async () => {
    const page = await open("/new");
    await markDocument(page);
    for (const text of ["Open Project", "New Project"]) {
      await sideNav(page).getByRole("link", { name: text }).click();
      await expect.poll(async () => (await linkStates(page)).find((s) => s.current === "page")?.text).toBe(text);
      expect(await page.getByRole("heading", { name: "Grid Tie system" }).count()).toBe(3);
    }
    expect(new URL(page.url()).pathname).toBe("/new/new");
    expect(await documentMarked(page)).toBe(true);
  });

  it('"Import Project" replaces the whole workspace with the not-found page, and "Go Back Home" returns to "/"', async () => {
    const page = await open("/new/open");
    await markDocument(page);
    await sideNav(page).getByRole("link", { name: "Import Project" }).click();
    await page.getByRole("heading", { name: "Oops! Something went wrong" }).waitFor();
    expect(new URL(page.url()).pathname).toBe("/new/import");
    expect(await sideNav(page).count()).toBe(0);
    expect(await page.getByRole("heading", { name: "Grid Tie system" }).count()).toBe(0);

    await page.getByRole("button", { name: "Go Back Home" }).click();
    await sideNav(page).waitFor();
    expect(new URL(page.url()).pathname).toBe("/");
    expect((await linkStates(page)).every((s) => s.current === null)).toBe(true);
    expect(await documentMarked(page)).toBe(true);
  });

  it("a further segment after a workspace path is served by no route", async () => {
    const page = await openPage(browser, app.url + "/new/new/extra").then((o) => o.page);
    await page.getByRole("heading", { name: "Oops! Something went wrong" }).waitFor();
    expect(await sideNav(page).count()).toBe(0);
  });
});

describe("workspace layout", () => {
  it.each([
    ["light", "rgb(17, 24, 39)", "rgb(229, 231, 235)"],
    ["dark", "rgb(249, 250, 251)", "rgb(31, 41, 55)"],
  ] as const)("in the %s scheme the navigation is 300 px wide and the panels are dashed in the primary colour", async (scheme, primary, border) => {
    const page = await open("/new/new", scheme, 1000, 700);
    const nav = await sideNav(page).evaluate((el) => {
      const r = el.getBoundingClientRect();
      const s = getComputedStyle(el);
      return { x: r.x, y: r.y, width: r.width, height: r.height, right: s.borderRightWidth, rightColor: s.borderRightColor, left: s.borderLeftWidth, background: s.backgroundColor };
    });
    expect(nav).toEqual({ x: 0, y: 100, width: 300, height: 600, right: "1px", rightColor: border, left: "0px", background: "rgba(0, 0, 0, 0)" });

    const link = await sideNav(page).getByRole("link", { name: "New Project" }).evaluate((a) => {
      const s = getComputedStyle(a);
      const r = a.getBoundingClientRect();
      return { width: r.width, padding: [s.paddingTop, s.paddingBottom, s.paddingLeft], size: s.fontSize, weight: s.fontWeight };
    });
    // Full width of the navigation, inside its 1 px border.
    expect(link).toEqual({ width: 299, padding: ["16px", "16px", "24px"], size: "16px", weight: "600" });

    const boxes = await page.getByRole("heading", { name: "Grid Tie system" }).evaluateAll((headings) =>
      headings.map((h) => {
        const panel = h.parentElement!;
        const r = panel.getBoundingClientRect();
        const s = getComputedStyle(panel);
        const hs = getComputedStyle(h);
        return {
          x: r.x, y: r.y, width: r.width,
          border: `${s.borderTopWidth} ${s.borderTopStyle} ${s.borderTopColor}`,
          heading: [hs.fontSize, hs.fontWeight, hs.textAlign, hs.paddingTop, hs.paddingBottom],
        };
      }),
    );
    // Content area: 300 px in, 700 px wide; panels 630 px wide and centred, 50 px apart from 150 px down.
    expect(boxes.map((b) => [b.x, b.width])).toEqual([[335, 630], [335, 630], [335, 630]]);
    expect(boxes[0].y).toBe(150);
    const panelHeight = 100 + 24 + 100 + 4;
    expect(boxes[1].y - boxes[0].y).toBe(panelHeight + 50);
    expect(boxes[2].y - boxes[1].y).toBe(panelHeight + 50);
    for (const b of boxes) {
      expect(b.border).toBe(`2px dashed ${primary}`);
      expect(b.heading).toEqual(["16px", "700", "center", "100px", "100px"]);
    }
  });

  it("on a short window the panels scroll while the navigation stays put", async () => {
    const page = await open("/new", "light", 800, 500);
    const first = page.getByRole("heading", { name: "Grid Tie system" }).first();
    const before = (await first.boundingBox())!.y;
    await page.mouse.move(500, 300);
    await page.mouse.wheel(0, 300);
    await expect.poll(() => page.evaluate(() => window.scrollY)).toBe(300);
    expect((await first.boundingBox())!.y).toBeCloseTo(before - 300, 0);
    expect(await sideNav(page).boundingBox()).toMatchObject({ x: 0, y: 100, width: 300, height: 400 });
  });

  it('"/" shows the navigation with an empty content area', async () => {
    const page = await open("/");
    const content = await sideNav(page).evaluate((nav) => {
      const area = nav.nextElementSibling!;
      const r = area.getBoundingClientRect();
      return { x: r.x, width: r.width, children: area.childElementCount };
    });
    expect(content).toEqual({ x: 300, width: 700, children: 0 });
  });
});
