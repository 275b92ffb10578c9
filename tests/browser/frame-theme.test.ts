import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { afterEffects, startFrameHarness, visit, type FrameHarness } from "../support/frame-harness";

let harness: FrameHarness;
beforeAll(async () => {
  harness = await startFrameHarness();
});
afterAll(async () => {
  await harness?.close();
});

interface Applied {
  classes: string;
  colorScheme: string;
  stored: string | null;
  icon: string;
  background: string;
}

// What the root carries, what is stored, which toggle icon is visible and the page colour.
function applied(page: Page): Promise<Applied> {
  return page.evaluate(() => {
    const visible = [...document.querySelectorAll("[data-scheme-box]")].filter(
      (box) => getComputedStyle(box).display !== "none",
    );
    return {
      classes: document.documentElement.className,
      colorScheme: document.documentElement.style.colorScheme,
      stored: localStorage.getItem("theme"),
      icon: visible.map((box) => box.querySelector("svg")?.getAttribute("data-icon")).join(","),
      background: getComputedStyle(document.body).backgroundColor,
    };
  });
}

const LIGHT_BACKGROUND = "rgb(255, 255, 255)";
const DARK_BACKGROUND = "rgb(3, 7, 18)"; // hsl(224 71.4% 4.1%)
const toggle = (page: Page) => page.getByRole("button", { name: "Toggle theme" });

async function waitForClass(page: Page, scheme: string) {
  await page.waitForFunction((s) => document.documentElement.className === s, scheme);
}

/**
 * Switches the system scheme and returns once the page has been told: a
 * listener added now runs after the interface's own, then the interface's
 * update has a task and a frame to show.
 */
async function systemSchemeChange(page: Page, scheme: "light" | "dark") {
  const told = page.evaluate(
    () =>
      new Promise<void>((resolve) => {
        matchMedia("(prefers-color-scheme: dark)").addEventListener("change", () => resolve(), { once: true });
      }),
  );
  // The listener is in place once this round trip is back.
  await page.evaluate(() => 0);
  await page.emulateMedia({ colorScheme: scheme });
  await told;
  await afterEffects(page);
}

describe("colour scheme", () => {
  it("follows the system scheme while the setting is system", async () => {
    const page = await harness.open("/", { colorScheme: "dark" });
    expect(await applied(page)).toEqual({
      classes: "dark",
      colorScheme: "dark",
      stored: null,
      icon: "sun",
      background: DARK_BACKGROUND,
    });
    await page.emulateMedia({ colorScheme: "light" });
    await waitForClass(page, "light");
    expect(await applied(page)).toEqual({
      classes: "light",
      colorScheme: "light",
      stored: null,
      icon: "moon",
      background: LIGHT_BACKGROUND,
    });
    await page.emulateMedia({ colorScheme: "dark" });
    await waitForClass(page, "dark");
  });

  it("first press under a light system stores light with no visible change, the second turns dark; then the system no longer matters", async () => {
    const page = await harness.open("/", { colorScheme: "light" });
    await toggle(page).click();
    await page.waitForFunction(() => localStorage.getItem("theme") === "light");
    expect(await applied(page)).toMatchObject({ classes: "light", icon: "moon", background: LIGHT_BACKGROUND });
    await toggle(page).click();
    await waitForClass(page, "dark");
    expect(await applied(page)).toMatchObject({ classes: "dark", colorScheme: "dark", stored: "dark", icon: "sun" });

    for (const colorScheme of ["dark", "light", "dark", "light"] as const) {
      await systemSchemeChange(page, colorScheme);
      expect(await applied(page)).toMatchObject({ classes: "dark", stored: "dark", icon: "sun" });
    }
  });

  it("under a dark system the first press turns the interface light", async () => {
    const page = await harness.open("/", { colorScheme: "dark" });
    await toggle(page).click();
    await waitForClass(page, "light");
    expect(await applied(page)).toMatchObject({ stored: "light", icon: "moon", background: LIGHT_BACKGROUND });
    for (const colorScheme of ["light", "dark"] as const) {
      await systemSchemeChange(page, colorScheme);
      expect((await applied(page)).classes).toBe("light");
    }
  });

  it("the stored choice survives a reload and a restart of the page", async () => {
    const page = await harness.open("/tools/atlas", { colorScheme: "light" });
    await toggle(page).click();
    await toggle(page).click();
    await waitForClass(page, "dark");
    await page.reload();
    await page.waitForSelector("header[data-drag-region]");
    expect(await applied(page)).toMatchObject({ classes: "dark", stored: "dark", icon: "sun", background: DARK_BACKGROUND });

    // A new document of the same origin (as after a restart) comes up dark too.
    const again = await page.context().newPage();
    await visit(again, harness.url + "/");
    expect(await applied(again)).toMatchObject({ classes: "dark", icon: "sun" });
  });

  it("puts the stored scheme on the root before the frame has drawn anything", async () => {
    const page = await harness.open("/database", { colorScheme: "light" });
    await page.evaluate(() => localStorage.setItem("theme", "dark"));
    // The entry script has run by DOMContentLoaded; React draws the frame later.
    await page.addInitScript(() => {
      document.addEventListener("DOMContentLoaded", () => {
        (window as unknown as { atContentLoaded: unknown }).atContentLoaded = {
          classes: document.documentElement.className,
          colorScheme: document.documentElement.style.colorScheme,
          frameDrawn: document.getElementById("root")!.childElementCount > 0,
        };
      });
    });
    await visit(page, harness.url + "/database");
    expect(await page.evaluate(() => (window as unknown as { atContentLoaded: unknown }).atContentLoaded)).toEqual({
      classes: "dark",
      colorScheme: "dark",
      frameDrawn: false,
    });
  });

  it("takes changes another document makes to the stored setting", async () => {
    const page = await harness.open("/", { colorScheme: "light" });
    const other = await page.context().newPage();
    await visit(other, harness.url + "/info");
    const cases: { change: string; expected: string; stored: string | null }[] = [
      { change: "localStorage.setItem('theme', 'dark')", expected: "dark", stored: "dark" },
      { change: "localStorage.removeItem('theme')", expected: "light", stored: null },
      { change: "localStorage.setItem('theme', 'dark')", expected: "dark", stored: "dark" },
      { change: "localStorage.setItem('theme', '')", expected: "light", stored: "" },
      { change: "localStorage.setItem('theme', 'dark')", expected: "dark", stored: "dark" },
      // Any other word counts as "system" (light here) and never becomes a class.
      { change: "localStorage.setItem('theme', 'hidden')", expected: "light", stored: "hidden" },
      { change: "localStorage.setItem('theme', 'dark')", expected: "dark", stored: "dark" },
      { change: "localStorage.clear()", expected: "light", stored: null },
    ];
    // Each case changes the applied class, so waiting for it waits for the event.
    for (const { change, expected, stored } of cases) {
      await other.evaluate(change);
      await waitForClass(page, expected);
      expect((await applied(page)).stored).toBe(stored);
    }
  });

  it.each([
    { name: "nothing", value: null, system: "dark", classes: "dark", colorScheme: "dark", icon: "sun", background: DARK_BACKGROUND },
    { name: "an empty value", value: "", system: "dark", classes: "dark", colorScheme: "dark", icon: "sun", background: DARK_BACKGROUND },
    { name: "a blank", value: "  ", system: "dark", classes: "dark", colorScheme: "dark", icon: "sun", background: DARK_BACKGROUND },
    { name: "two words", value: "dark mode", system: "light", classes: "light", colorScheme: "light", icon: "moon", background: LIGHT_BACKGROUND },
    { name: '"system"', value: "system", system: "dark", classes: "dark", colorScheme: "dark", icon: "sun", background: DARK_BACKGROUND },
    { name: '"dark"', value: "dark", system: "light", classes: "dark", colorScheme: "dark", icon: "sun", background: DARK_BACKGROUND },
    { name: '"light"', value: "light", system: "dark", classes: "light", colorScheme: "light", icon: "moon", background: LIGHT_BACKGROUND },
    // Any other stored word counts as "system" and never becomes a class.
    { name: "an unknown word", value: "sepia", system: "dark", classes: "dark", colorScheme: "dark", icon: "sun", background: DARK_BACKGROUND },
    { name: '"hidden"', value: "hidden", system: "light", classes: "light", colorScheme: "light", icon: "moon", background: LIGHT_BACKGROUND },
  ])("starts with $name stored", async ({ name: _name, value, system, ...expected }) => {
    const page = await harness.open("/database", { colorScheme: system as "light" | "dark" });
    await page.evaluate((v) => {
      if (v === null) localStorage.removeItem("theme");
      else localStorage.setItem("theme", v);
    }, value);
    const errors: string[] = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await visit(page, harness.url + "/");
    expect(await applied(page)).toEqual({ ...expected, stored: value });
    expect(errors).toEqual([]);
    // The next press stores "light" for anything but "light".
    await toggle(page).click();
    const next = value === "light" ? "dark" : "light";
    await page.waitForFunction((n) => localStorage.getItem("theme") === n && document.documentElement.className === n, next);
  });
});

describe("palette and base rules", () => {
  const palette: [string, string, string][] = [
    ["--background", "0 0% 100%", "224 71.4% 4.1%"],
    ["--foreground", "224 71.4% 4.1%", "210 20% 98%"],
    ["--card", "0 0% 100%", "224 71.4% 4.1%"],
    ["--card-foreground", "224 71.4% 4.1%", "210 20% 98%"],
    ["--popover", "0 0% 100%", "224 71.4% 4.1%"],
    ["--popover-foreground", "224 71.4% 4.1%", "210 20% 98%"],
    ["--primary", "220.9 39.3% 11%", "210 20% 98%"],
    ["--primary-foreground", "210 20% 98%", "220.9 39.3% 11%"],
    ["--secondary", "220 14.3% 95.9%", "215 27.9% 16.9%"],
    ["--secondary-foreground", "220.9 39.3% 11%", "210 20% 98%"],
    ["--muted", "220 14.3% 95.9%", "215 27.9% 16.9%"],
    ["--muted-foreground", "220 8.9% 46.1%", "217.9 10.6% 64.9%"],
    ["--accent", "220 14.3% 95.9%", "215 27.9% 16.9%"],
    ["--accent-foreground", "220.9 39.3% 11%", "210 20% 98%"],
    ["--destructive", "0 84.2% 60.2%", "0 62.8% 30.6%"],
    ["--destructive-foreground", "210 20% 98%", "210 20% 98%"],
    ["--border", "220 13% 91%", "215 27.9% 16.9%"],
    ["--input", "220 13% 91%", "215 27.9% 16.9%"],
    ["--ring", "224 71.4% 4.1%", "216 12.2% 83.9%"],
    ["--radius", ".5rem", ".5rem"],
    ["--chart-1", "12 76% 61%", "220 70% 50%"],
    ["--chart-2", "173 58% 39%", "160 60% 45%"],
    ["--chart-3", "197 37% 24%", "30 80% 55%"],
    ["--chart-4", "43 74% 66%", "280 65% 60%"],
    ["--chart-5", "27 87% 67%", "340 75% 55%"],
  ];

  it("defines every token with its light value on the root and its dark value under the dark class", async () => {
    const page = await harness.open("/", { colorScheme: "light" });
    const read = (classes: string) =>
      page.evaluate(
        ({ names, classes }) => {
          document.documentElement.className = classes;
          const style = getComputedStyle(document.documentElement);
          // ".5rem" and "0.5rem" are the same length, whichever way the build writes it.
          return names.map((name) => style.getPropertyValue(name).trim().replace(/^0\./, "."));
        },
        { names: palette.map(([name]) => name), classes },
      );
    expect(await read("light")).toEqual(palette.map(([, light]) => light));
    // The light class has no rules of its own: the light palette also shows with neither class.
    expect(await read("")).toEqual(palette.map(([, light]) => light));
    expect(await read("dark")).toEqual(palette.map(([, , dark]) => dark));
  });

  it("applies the base rules to the elements every screen inherits", async () => {
    const page = await harness.open("/database", { colorScheme: "light" });
    const rules = await page.evaluate(() => {
      const main = document.querySelector("main")!;
      main.innerHTML = `
        <div id="plain"></div><div id="bordered" style="border-width:1px"></div>
        <h2 id="h">Heading</h2><p id="p">Text</p><ul id="ul"><li>a</li></ul><a id="a" href="/x">link</a>
        <img id="img" src="/logo.png"><svg id="svg"></svg><canvas id="canvas"></canvas>
        <button id="button">b</button><button id="disabled" disabled>d</button>
        <table id="table"><tr><td>1</td></tr></table><input id="input" placeholder="p">
        <div id="scroller" style="width:100px;height:50px;overflow:scroll"><div style="width:300px;height:300px"></div></div>
        <div id="box" class="box"></div><code id="code">x</code>`;
      const s = (id: string) => getComputedStyle(document.getElementById(id)!);
      const root = getComputedStyle(document.documentElement);
      const scroller = document.getElementById("scroller")!;
      return {
        boxSizing: s("plain").boxSizing,
        border: [s("plain").borderTopWidth, s("plain").borderTopStyle],
        borderColour: s("bordered").borderTopColor,
        root: [root.lineHeight, root.tabSize, root.fontFamily],
        body: [getComputedStyle(document.body).margin, getComputedStyle(document.body).color],
        heading: [s("h").fontSize, s("h").fontWeight, s("h").margin],
        paragraph: s("p").margin,
        list: [s("ul").listStyleType, s("ul").margin, s("ul").padding],
        link: [s("a").color === getComputedStyle(main).color, s("a").textDecorationLine],
        media: [s("img").display, s("img").maxWidth, s("svg").display, s("canvas").display],
        button: [s("button").backgroundColor, s("button").cursor, s("disabled").cursor],
        table: s("table").borderCollapse,
        placeholder: getComputedStyle(document.getElementById("input")!, "::placeholder").color,
        scrollbars: [scroller.offsetWidth - scroller.clientWidth, scroller.offsetHeight - scroller.clientHeight],
        box: s("box").backgroundImage,
        mono: s("code").fontFamily,
      };
    });
    expect(rules).toEqual({
      boxSizing: "border-box",
      border: ["0px", "solid"],
      borderColour: "rgb(229, 231, 235)", // hsl(220 13% 91%)
      root: [
        "24px",
        "4",
        'ui-sans-serif, system-ui, sans-serif, "Apple Color Emoji", "Segoe UI Emoji", "Segoe UI Symbol", "Noto Color Emoji"',
      ],
      body: ["0px", "rgb(3, 7, 18)"],
      heading: ["16px", "400", "0px"],
      paragraph: "0px",
      list: ["none", "0px", "0px"],
      link: [true, "none"],
      media: ["block", "100%", "block", "block"],
      button: ["rgba(0, 0, 0, 0)", "pointer", "default"],
      table: "collapse",
      placeholder: "rgb(156, 163, 175)",
      scrollbars: [0, 0],
      box: "linear-gradient(50deg, rgba(70, 0, 38, 0.9), rgba(25, 0, 58, 0.9))",
      mono: 'ui-monospace, SFMono-Regular, Menlo, Monaco, Consolas, "Liberation Mono", "Courier New", monospace',
    });
  });

  it("uses only the five width breakpoints", async () => {
    const page = await harness.open("/", { colorScheme: "light" });
    const widths = await page.evaluate(() => {
      const found = new Set<string>();
      for (const sheet of document.styleSheets) {
        for (const rule of sheet.cssRules) {
          if (rule instanceof CSSMediaRule) {
            for (const m of rule.conditionText.matchAll(/min-width:\s*([\d.]+px)/g)) found.add(m[1]);
          }
        }
      }
      return [...found];
    });
    expect(widths.length).toBeGreaterThan(0);
    for (const width of widths) expect(["640px", "768px", "1024px", "1280px", "1536px"]).toContain(width);
  });

  it("draws Thai text with a font that has Thai glyphs", async () => {
    const page = await harness.open("/database", { colorScheme: "light" });
    await page.evaluate(() => {
      const p = document.createElement("p");
      p.id = "thai";
      p.textContent = "กรุณากรอกละติจูดและลองจิจูด";
      document.querySelector("main")!.append(p);
    });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send("DOM.enable");
    await cdp.send("CSS.enable");
    const { root } = await cdp.send("DOM.getDocument");
    const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#thai" });
    const { fonts } = await cdp.send("CSS.getPlatformFontsForNode", { nodeId });
    const thaiFonts = ["Loma", "Garuda", "Norasi", "Kinnari", "Umpush", "Sawasdee", "Purisa", "Laksaman", "Waree", "Tlwg"];
    const used = fonts.filter((f) => thaiFonts.some((name) => f.familyName.includes(name)));
    expect(used.map((f) => f.glyphCount).reduce((a, b) => a + b, 0)).toBeGreaterThanOrEqual(20);
  });
});
