import fs from "node:fs";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Browser, Page } from "playwright-core";
import { launchChromium, scratchDir } from "../support/chromium";
import { distDir } from "../support/paths";
import { serveDist, type StaticServer } from "../support/static-server";
import { documentMarked, markDocument, openPage, type PageOptions, type Scheme } from "../support/screen-pages";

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

async function open(options?: PageOptions): Promise<Page> {
  const { page } = await openPage(browser, app.url + "/info", options);
  await page.locator("#step5").waitFor();
  return page;
}

// The build's default; the test build leaves this setting alone.
const deploymentApiAddress = "https://dose.kovaplan.com/api";

const card = (page: Page) => page.locator(".box");

describe("deployment card", () => {
  it.each<Scheme>(["light", "dark"])("in the %s scheme reads its labels with nothing after them, in white", async (scheme) => {
    const page = await open({ scheme });
    const lines = await card(page)
      .locator("h1, p")
      .evaluateAll((elements) =>
        elements.map((el) => {
          const s = getComputedStyle(el);
          return { tag: el.tagName, text: el.textContent, size: s.fontSize, color: s.color };
        }),
      );
    expect(lines).toEqual([
      { tag: "H1", text: "Dedirevida.TBN", size: "24px", color: "rgb(255, 255, 255)" },
      { tag: "P", text: "version : ", size: "14px", color: "rgb(255, 255, 255)" },
      { tag: "P", text: "locale : ", size: "10px", color: "rgb(255, 255, 255)" },
      { tag: "P", text: "lat : ", size: "10px", color: "rgb(255, 255, 255)" },
      { tag: "P", text: "long : ", size: "10px", color: "rgb(255, 255, 255)" },
    ]);
    const look = await card(page).evaluate((el) => {
      const s = getComputedStyle(el);
      return { image: s.backgroundImage, radius: s.borderRadius, height: el.getBoundingClientRect().height };
    });
    expect(look).toEqual({
      image: "linear-gradient(50deg, rgba(70, 0, 38, 0.9), rgba(25, 0, 58, 0.9))",
      radius: "6px",
      height: 150,
    });
  });
});

describe("page layout", () => {
  it.each([
    [1000, 480],
    [500, 450],
  ])("in a %i px window the column is %i px wide, centred, with every block in its place", async (width, column) => {
    const page = await open({ width, height: 900 });
    const boxes = await page.evaluate(() => {
      const box = (el: Element | null) => {
        const r = el!.getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height, bottom: r.bottom };
      };
      const logo = document.querySelector("main img")!;
      return {
        column: box(logo.parentElement),
        logo: box(logo),
        heading: box(document.querySelector("main h1")),
        card: box(document.querySelector(".box")),
        title: box(document.querySelector(".box h1")),
        theme: box(document.querySelector("#step4")),
        assistant: box(document.querySelector("#step4")!.nextElementSibling),
        developer: box(document.querySelector("#step5")),
        developerHeading: box(document.querySelector("#step5 h1")),
      };
    });
    const left = (width - column) / 2;
    expect(boxes.column).toMatchObject({ x: left, y: 100, width: column });
    expect(boxes.logo.width).toBe(200);
    expect(boxes.logo.x).toBe(left + (column - 200) / 2);
    expect(boxes.heading.y - boxes.logo.bottom).toBe(20);
    expect(boxes.heading.height).toBe(48);
    expect(boxes.card).toMatchObject({ x: left, width: column, height: 150 });
    expect(boxes.card.y - boxes.heading.bottom).toBe(30);
    expect([boxes.title.x - boxes.card.x, boxes.title.y - boxes.card.y]).toEqual([20, 20]);
    const tile = column / 2 - 8;
    expect(boxes.theme).toMatchObject({ x: left, width: tile, height: 120 });
    expect(boxes.assistant).toMatchObject({ x: left + tile + 16, width: tile, height: 120, y: boxes.theme.y });
    expect(boxes.theme.y - boxes.card.bottom).toBe(16);
    expect(boxes.developer).toMatchObject({ x: left, width: column });
    expect(boxes.developer.y - boxes.theme.bottom).toBe(16);
    expect([boxes.developerHeading.x - left, boxes.developerHeading.y - boxes.developer.y]).toEqual([20, 16]);
  });

  it("the developer section shows the download links, the API address as text and the types", async () => {
    const page = await open();
    const section = page.locator("#step5");
    const entries = await section.locator(":scope > *").evaluateAll((elements) =>
      elements.map((el) => ({
        tag: el.tagName,
        text: el.tagName === "DIV" ? "" : el.textContent,
        href: el.getAttribute("href"),
        download: el.getAttribute("download"),
      })),
    );
    expect(entries).toEqual([
      { tag: "H1", text: "Deverloper", href: null, download: null },
      { tag: "H2", text: "Download", href: null, download: null },
      { tag: "A", text: "Android(.apk)", href: "/app/gh.apk", download: "gh.apk" },
      { tag: "A", text: "Windows64bit(.msi)", href: "", download: null },
      { tag: "A", text: "Windows64bit(.exe)", href: "", download: null },
      { tag: "A", text: "darwin,Linux(.deb)", href: "", download: null },
      { tag: "H2", text: "FULL API", href: null, download: null },
      { tag: "H3", text: deploymentApiAddress, href: null, download: null },
      { tag: "H3", text: "Type : Websocket , RestfulAPI", href: null, download: null },
      { tag: "H2", text: "HA-STATES", href: null, download: null },
      { tag: "DIV", text: "", href: null, download: null },
    ]);
    // The address is plain text: no link anywhere around it.
    expect(await section.getByRole("link", { name: deploymentApiAddress }).count()).toBe(0);
    const linkStyle = await section.locator("a").first().evaluate((a) => {
      const s = getComputedStyle(a);
      return [s.fontSize, s.textDecorationLine, a.getBoundingClientRect().x - a.parentElement!.getBoundingClientRect().x];
    });
    expect(linkStyle).toEqual(["12px", "underline", 28]);
  });

  it('the "HA-STATES" table has no header and no rows', async () => {
    const page = await open();
    const table = page.locator("#step5 table");
    expect(await table.locator("thead, th, tr").count()).toBe(0);
    expect(await table.locator("tbody").count()).toBe(1);
  });
});

describe("tiles", () => {
  it.each([
    [767, true],
    [768, false],
  ])("at %i px the Help button is shown: %s", async (width, shown) => {
    const page = await open({ width });
    const help = page.getByRole("button", { name: "Help" });
    expect(await help.isVisible()).toBe(shown);
    if (shown) {
      await markDocument(page);
      await help.click();
      expect(new URL(page.url()).pathname).toBe("/info");
      expect(await documentMarked(page)).toBe(true);
    }
  });

  it.each<[Scheme, string, string]>([
    ["light", "rgb(0, 0, 0)", "rgb(255, 255, 255)"],
    ["dark", "rgb(255, 255, 255)", "rgb(0, 0, 0)"],
  ])("in the %s scheme the Help button is drawn in its scheme's colours", async (scheme, background, color) => {
    const page = await open({ scheme, width: 600 });
    const look = await page.getByRole("button", { name: "Help" }).evaluate((b) => {
      const s = getComputedStyle(b);
      return [s.backgroundColor, s.color, s.fontSize, s.paddingLeft, s.paddingRight, s.borderRadius];
    });
    expect(look).toEqual([background, color, "12px", "20px", "20px", "4px"]);
  });

  it("the theme tile's toggle switches the whole interface, title bar included", async () => {
    const page = await open({ scheme: "light" });
    const titleBar = page.locator("[data-drag-region]");
    expect(await titleBar.evaluate((el) => getComputedStyle(el).backgroundColor)).toBe("rgb(255, 255, 255)");
    const toggleButton = page.locator("#step4").getByRole("button", { name: "Toggle theme" });
    // From "system" on a light system the first press stores "light"; the second turns it dark.
    await toggleButton.click();
    await expect.poll(() => page.evaluate(() => localStorage.getItem("theme"))).toBe("light");
    await toggleButton.click();
    await expect.poll(() => page.evaluate(() => localStorage.getItem("theme"))).toBe("dark");
    await expect.poll(() => page.evaluate(() => document.documentElement.classList.contains("dark"))).toBe(true);
    await expect.poll(() => titleBar.evaluate((el) => getComputedStyle(el).backgroundColor)).toBe("rgb(3, 7, 18)");
    // The card's texts stay white in both schemes.
    expect(await card(page).locator("p").first().evaluate((el) => getComputedStyle(el).color)).toBe("rgb(255, 255, 255)");
    const toggle = await page.locator("#step4 button").boundingBox();
    const tile = await page.locator("#step4").boundingBox();
    expect([toggle!.x - tile!.x, toggle!.width, toggle!.height]).toEqual([4, 60, 60]);
  });
});

describe("download links", () => {
  it.each([
    { name: "Android(.apk)", file: "gh.apk", distFile: "app/gh.apk" },
    { name: "Third-party licences", file: "third-party-licences.txt", distFile: "third-party-licences.txt" },
  ])('"$name" downloads $file from the bundle and leaves the page in place', async ({ name, file, distFile }) => {
    const page = await open();
    await markDocument(page);
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("link", { name }).click()]);
    expect(download.suggestedFilename()).toBe(file);
    const scratch = scratchDir("kovaplan-download-");
    try {
      const saved = path.join(scratch, file);
      await download.saveAs(saved);
      expect(fs.readFileSync(saved).equals(fs.readFileSync(path.join(distDir, distFile)))).toBe(true);
    } finally {
      fs.rmSync(scratch, { recursive: true, force: true });
    }
    expect(new URL(page.url()).pathname).toBe("/info");
    expect(await documentMarked(page)).toBe(true);
  });

  it.each(["Windows64bit(.msi)", "Windows64bit(.exe)", "darwin,Linux(.deb)"])(
    '"%s" reloads the interface and shows the About page again',
    async (name) => {
      const page = await open();
      await markDocument(page);
      await Promise.all([page.waitForEvent("load"), page.getByRole("link", { name }).click()]);
      await page.locator("#step5").waitFor();
      expect(new URL(page.url()).pathname).toBe("/info");
      expect(await documentMarked(page)).toBe(false);
    },
  );
});
