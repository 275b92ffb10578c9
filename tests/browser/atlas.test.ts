import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useAtlasHarness } from "../support/atlas-harness";
import { afterEffects } from "../support/frame-harness";
import { solarSample, type SolarSample } from "../support/fake-solar";

// The Atlas screen of the built interface in Chromium, against the local
// stand-in for the solar service that the test build points at.

const REQUIRED = "กรุณากรอกทั้ง Latitude และ Longitude";
const FAILED = "ไม่สามารถดึงข้อมูลได้";

const atlas = useAtlasHarness();
const openAtlas = atlas.open;
const search = atlas.search;

const status = (page: Page) => page.locator('[role="status"]').textContent().then((t) => t ?? "");
const bodyRows = (page: Page) => page.locator("#report tbody tr").evaluateAll((rows) => rows.map((r) => [...r.children].map((c) => c.textContent)));
const footRow = (page: Page) => page.locator("#report tfoot tr").evaluateAll((rows) => rows.map((r) => [...r.children].map((c) => c.textContent)));
const downloadEnabled = (page: Page) => page.getByRole("button", { name: "Download", exact: true }).isEnabled();
const barCount = (page: Page) => page.locator("#report .recharts-bar-rectangle").count();

// Navigates inside the single-page app, as a menu link does.
async function navigate(page: Page, path: string) {
  await page.evaluate((p) => {
    history.pushState({}, "", p);
    dispatchEvent(new PopStateEvent("popstate"));
  }, path);
}

const poll = <T,>(fn: () => T | Promise<T>) => expect.poll(fn, { timeout: 20_000, interval: 50 });

// A search made afterwards, answered and drawn: a request the earlier action
// had sent would have reached the stand-in before it.
async function laterSearchOnly(page: Page) {
  atlas.fake.setAnswer({});
  await search(page, "9", "9");
  await waitForTable(page);
  expect(atlas.fake.requests.map((r) => r.loc)).toEqual(["9,9"]);
}

/** Resolves once the page itself holds the whole answer to the request for a location (or saw it fail). */
async function answerDelivered(page: Page, loc: string): Promise<void> {
  const ours = (r: { url(): string }) => r.url().endsWith(`loc=${loc}`);
  const finished = await Promise.race([
    page.waitForEvent("requestfinished", ours).then(() => true),
    page.waitForEvent("requestfailed", ours).then(() => false),
  ]);
  // The browser's network events can run ahead of the page; its resource
  // entry appears when the page has read the body.
  if (finished)
    await page.waitForFunction((l) => performance.getEntriesByType("resource").some((e) => e.name.endsWith(`loc=${l}`)), loc);
}

async function waitForTable(page: Page) {
  await page.locator("#report tbody tr", { hasText: "December" }).waitFor();
}

const sampleYearly = ["Yearly", "1516.81", "1249.94", "1823.44", "944.13", "1934.06", "25.96"];

describe("search", () => {
  it("shows twelve months in charts and table, with the yearly footer", async () => {
    const page = await openAtlas();
    expect(await downloadEnabled(page)).toBe(false);
    expect(await bodyRows(page)).toEqual([["No data available."]]);
    expect(await footRow(page)).toEqual([["No data available."]]);

    await search(page, "13.75", "100.5");
    await waitForTable(page);
    const rows = await bodyRows(page);
    expect(rows).toHaveLength(12);
    expect(rows[0]).toEqual(["January", "140.85", "168.22", "146.62", "55.43", "187.20", "21.96"]);
    expect(rows[11]).toEqual(["December", "135.99", "158.86", "136.96", "52.20", "180.68", "21.60"]);
    expect(await footRow(page)).toEqual([sampleYearly]);
    expect(await status(page)).toBe("");
    expect(await downloadEnabled(page)).toBe(true);

    expect(atlas.fake.requests).toHaveLength(1);
    expect(atlas.fake.requests[0].method).toBe("GET");
    expect(atlas.fake.requests[0].loc).toBe("13.75,100.5");
    expect(atlas.fake.requests[0].headers.accept).toBe("application/json, text/plain, */*");
    expect(atlas.fake.requests[0].headers["content-type"]).toBeUndefined();

    // Headings as the table shows them.
    const heads = await page.locator("#report thead th").allTextContents();
    expect(heads).toEqual(["Month", "PVOUT_csi (kWh/kWp)", "DNI (kWh/m2)", "GHI (kWh/m2)", "DIF (kWh/m2)", "GTI (kWh/m2)", "Temp (°C)"]);
    expect(await barCount(page)).toBe(24);
    expect(atlas.problems()).toEqual([]);
  });

  it("draws value labels only after the bar animation, 12 px beyond the bar ends", async () => {
    const page = await openAtlas();
    await page.getByPlaceholder("Latitude").fill("13.75");
    await page.getByPlaceholder("Longitude").fill("100.5");
    // Timed in the page: when the first bar and the first label appear after the press.
    const timing = await page.evaluate(
      () =>
        new Promise<{ bars: number; labels: number }>((resolve) => {
          const seen = { bars: NaN, labels: NaN };
          const observer = new MutationObserver(() => {
            const now = performance.now();
            if (Number.isNaN(seen.bars) && document.querySelector("#report .recharts-bar-rectangle")) seen.bars = now;
            if (Number.isNaN(seen.labels) && document.querySelector("#report .recharts-label-list text")) seen.labels = now;
            if (!Number.isNaN(seen.labels)) {
              observer.disconnect();
              resolve(seen);
            }
          });
          observer.observe(document.getElementById("report")!, { subtree: true, childList: true });
          [...document.querySelectorAll("button")].find((b) => b.textContent === "Search")!.click();
        }),
    );
    // The bars grow for 400 ms before any label is drawn.
    expect(timing.labels - timing.bars).toBeGreaterThanOrEqual(380);
    await page.waitForFunction(() => document.querySelectorAll("#report .recharts-label-list text").length === 24);
    const temp = await page.locator("#report .recharts-wrapper").first().evaluate((chart) => {
      const bars = [...chart.querySelectorAll(".recharts-bar-rectangle path")].map((p) => (p as SVGGraphicsElement).getBBox());
      const labels = [...chart.querySelectorAll(".recharts-label-list text")];
      return labels.map((t, i) => ({
        text: t.textContent,
        gap: bars[i].y - (t as SVGGraphicsElement).getBBox().y - (t as SVGGraphicsElement).getBBox().height,
        fontSize: getComputedStyle(t).fontSize,
        fill: getComputedStyle(t).fill,
        foreground: getComputedStyle(document.body).color,
        anchor: Number(t.getAttribute("y")),
        barTop: bars[i].y,
        path: chart.querySelectorAll(".recharts-bar-rectangle path")[i].getAttribute("d"),
      }));
    });
    expect(temp.map((l) => l.text)).toEqual(["21.96", "24.17", "27.43", "29.39", "28.57", "27.79", "27.23", "26.89", "26.70", "25.88", "23.82", "21.60"]);
    for (const label of temp) {
      expect(label.barTop - label.anchor).toBeCloseTo(12, 3);
      expect(label.fontSize).toBe("12px");
      expect(label.fill).toBe(label.foreground);
      // 2 px corners: the path starts 2 px below the top-left corner with an arc.
      expect(label.path).toMatch(/A\s*2,?\s*2/);
    }
  });

  it("puts horizontal grid lines on five nice ticks reaching both ends, with no value axis", async () => {
    const page = await openAtlas();
    const answer = solarSample();
    (answer.monthly.data.TEMP as number[])[0] = -7;
    atlas.fake.setAnswer({ body: answer });
    await search(page, "1", "2");
    await page.waitForFunction(() => document.querySelectorAll("#report .recharts-label-list text").length === 24);
    const charts = await page.locator("#report .recharts-wrapper").evaluateAll((wrappers) =>
      wrappers.map((w) => ({
        grid: [...w.querySelectorAll(".recharts-cartesian-grid-horizontal line")].map((l) => Number(l.getAttribute("y1"))),
        vertical: w.querySelectorAll(".recharts-cartesian-grid-vertical line").length,
        yAxis: w.querySelectorAll(".recharts-yAxis").length,
        ticks: [...w.querySelectorAll(".recharts-cartesian-axis-tick-value")].map((t) => t.textContent),
        tickLines: w.querySelectorAll(".recharts-xAxis .recharts-cartesian-axis-tick-line").length,
        axisLine: w.querySelectorAll(".recharts-xAxis .recharts-cartesian-axis-line").length,
        height: w.getBoundingClientRect().height,
        bars: [...w.querySelectorAll(".recharts-bar-rectangle path")].map((p) => {
          const { y, height } = (p as SVGGraphicsElement).getBBox();
          return { y, height };
        }),
      })),
    );
    for (const chart of charts) {
      expect(chart.vertical).toBe(0);
      expect(chart.yAxis).toBe(0);
      expect(chart.tickLines).toBe(0);
      expect(chart.axisLine).toBe(0);
      expect(chart.ticks).toEqual(["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]);
      expect(chart.grid).toHaveLength(5);
      // The top tick sits on the 20 px top margin, the bottom one on the 30 px axis band.
      expect(Math.min(...chart.grid)).toBeCloseTo(20, 5);
      expect(Math.max(...chart.grid)).toBeCloseTo(chart.height - 30, 5);
      const steps = chart.grid.slice(1).map((y, i) => y - chart.grid[i]);
      for (const step of steps) expect(Math.abs(step)).toBeCloseTo(Math.abs(steps[0]), 5);
    }
    // Temperature: -7 and 29.39 → ticks -10, 0, 10, 20, 30; January hangs below the zero line.
    const [temp] = charts;
    const zero = [...temp.grid].sort((a, b) => a - b)[3];
    expect(temp.bars[0].y).toBeCloseTo(zero, 3);
    expect(temp.bars[0].y + temp.bars[0].height).toBeGreaterThan(zero + 10);
    expect(temp.bars[1].y + temp.bars[1].height).toBeCloseTo(zero, 3);
  });

  it("hangs a negative bar below zero with its label below it, and writes -0.004 as -0.00", async () => {
    const page = await openAtlas();
    const answer = solarSample();
    const temp = answer.monthly.data.TEMP as number[];
    temp[0] = -5.25;
    temp[1] = -0.004;
    temp[2] = 0.125;
    atlas.fake.setAnswer({ body: answer });
    await search(page, "1", "2");
    await page.waitForFunction(() => document.querySelectorAll("#report .recharts-label-list text").length === 24);
    const january = await page.locator("#report .recharts-wrapper").first().evaluate((chart) => {
      const { y, height } = (chart.querySelector(".recharts-bar-rectangle path") as SVGGraphicsElement).getBBox();
      const bar = { y, height };
      const label = chart.querySelector(".recharts-label-list text") as SVGGraphicsElement;
      return { bar, labelTop: label.getBBox().y, anchor: Number(label.getAttribute("y")), text: label.textContent };
    });
    expect(january.text).toBe("-5.25");
    expect(january.anchor - (january.bar.y + january.bar.height)).toBeCloseTo(12, 3);
    expect(january.labelTop).toBeGreaterThan(january.bar.y + january.bar.height);
    const rows = await bodyRows(page);
    expect(rows.slice(0, 3).map((r) => r[6])).toEqual(["-5.25", "-0.00", "0.13"]);
    const labels = await page.locator("#report .recharts-wrapper").first().locator(".recharts-label-list text").allTextContents();
    expect(labels.slice(0, 3)).toEqual(["-5.25", "-0.00", "0.13"]);
  });

  it("shows a tooltip with the full month name and the series key", async () => {
    const page = await openAtlas();
    await search(page, "1", "2");
    await page.waitForFunction(() => document.querySelectorAll("#report .recharts-label-list text").length === 24);
    const charts = page.locator("#report .recharts-wrapper");
    for (const [index, key, value] of [
      [0, "TEMP", "27.43"],
      [1, "PVOUT_csi", "155.633"],
    ] as const) {
      const box = (await charts.nth(index).boundingBox())!;
      // March is the third of twelve equal bands.
      await page.mouse.move(box.x + (box.width * 2.5) / 12, box.y + box.height / 2);
      const tooltip = charts.nth(index).locator(".recharts-tooltip-wrapper");
      await poll(() => tooltip.textContent()).toContain("March");
      const text = await tooltip.innerText();
      expect(text).toContain(key);
      expect(text.replace(/,/g, "")).toContain(value.slice(0, 5));
      expect(await charts.nth(index).locator(".recharts-tooltip-cursor").count()).toBe(0);
    }
  });

  it("takes keyboard focus: the tooltip follows Left/Right and stops at January and December", async () => {
    const page = await openAtlas();
    await search(page, "1", "2");
    await page.waitForFunction(() => document.querySelectorAll("#report .recharts-label-list text").length === 24);
    const chart = page.locator("#report .recharts-wrapper").first();
    const surface = chart.locator("svg.recharts-surface").first();
    const tooltipMonth = () =>
      chart.locator(".recharts-tooltip-wrapper").evaluate((w) => (getComputedStyle(w).visibility === "hidden" ? "" : w.textContent ?? ""));
    const monthShown = async () => (await tooltipMonth()).match(/January|February|March|April|May|June|July|August|September|October|November|December/)?.[0] ?? "";

    await surface.focus();
    await poll(monthShown).toBe("January");
    await page.keyboard.press("ArrowLeft");
    await poll(monthShown).toBe("January");
    await page.keyboard.press("ArrowRight");
    await poll(monthShown).toBe("February");
    for (let i = 0; i < 14; i++) await page.keyboard.press("ArrowRight");
    await poll(monthShown).toBe("December");

    // Focus away and back: the month last shown comes back.
    await page.getByPlaceholder("Location").focus();
    await surface.focus();
    await poll(monthShown).toBe("December");

    // The month last pointed at with the mouse is where the keyboard starts.
    const box = (await chart.boundingBox())!;
    await page.mouse.move(box.x + (box.width * 4.5) / 12, box.y + box.height / 2);
    await poll(monthShown).toBe("May");
    await page.mouse.move(0, 0);
    await page.getByPlaceholder("Location").focus();
    await surface.focus();
    await poll(monthShown).toBe("May");
    await page.keyboard.press("ArrowRight");
    await poll(monthShown).toBe("June");
  });

  it.each([
    ["both empty", "", ""],
    ["latitude empty", "", "100.5"],
    ["longitude empty", "13.75", ""],
  ])("with %s shows the validation message and sends nothing", async (_name, latitude, longitude) => {
    const page = await openAtlas();
    await search(page, latitude, longitude);
    await poll(() => status(page)).toBe(REQUIRED);
    expect(await bodyRows(page)).toEqual([["No data available."]]);
    await laterSearchOnly(page);
  });

  it("counts a latitude of blanks as filled in: the request is sent as typed and a rejection shows the failure", async () => {
    const page = await openAtlas();
    atlas.fake.setAnswer({ status: 400, body: { error: "bad location" } });
    await search(page, "  ", "100.5");
    await poll(() => status(page)).toBe(FAILED);
    expect(atlas.fake.requests.map((r) => r.loc)).toEqual(["%20%20,100.5"]);
  });

  it("places the status message directly under the input rows and announces it", async () => {
    const page = await openAtlas();
    await search(page, "", "");
    const message = page.locator('[role="status"]');
    await poll(() => message.textContent()).toBe(REQUIRED);
    expect(await message.getAttribute("aria-live")).toBe("polite");
    const [row, msg, report] = await Promise.all([
      page.getByRole("button", { name: "Download", exact: true }).boundingBox(),
      message.boundingBox(),
      page.locator("#report").boundingBox(),
    ]);
    expect(msg!.y).toBeGreaterThanOrEqual(row!.y + row!.height);
    expect(msg!.y + msg!.height).toBeLessThanOrEqual(report!.y);
    // Thai glyphs are drawn with a real font, not boxes: the text has width.
    expect(msg!.width).toBeGreaterThan(100);
  });
});

describe("states", () => {
  it("a failed search after a successful one empties charts and body, keeps the yearly row and disables Download", async () => {
    const page = await openAtlas();
    await search(page, "13.75", "100.5");
    await waitForTable(page);
    atlas.fake.setAnswer({ status: 500, body: "down" });
    await page.getByRole("button", { name: "Search" }).click();
    await poll(() => status(page)).toBe(FAILED);
    expect(await bodyRows(page)).toEqual([["No data available."]]);
    expect(await footRow(page)).toEqual([sampleYearly]);
    expect(await downloadEnabled(page)).toBe(false);
    expect(await barCount(page)).toBe(0);
    expect(await page.locator("#report .recharts-label-list text").count()).toBe(0);

    // A later success clears the message.
    atlas.fake.setAnswer({});
    await page.getByRole("button", { name: "Search" }).click();
    await waitForTable(page);
    await poll(() => status(page)).toBe("");
  });

  it("a validation failure after a success changes only the message", async () => {
    const page = await openAtlas();
    await search(page, "13.75", "100.5");
    await waitForTable(page);
    await page.getByPlaceholder("Longitude").fill("");
    await page.getByRole("button", { name: "Search" }).click();
    await poll(() => status(page)).toBe(REQUIRED);
    expect(await bodyRows(page)).toHaveLength(12);
    expect(await downloadEnabled(page)).toBe(true);
    expect(atlas.fake.requests).toHaveLength(1);
  });

  it("Enter in an input does not search", async () => {
    const page = await openAtlas();
    await page.getByPlaceholder("Latitude").fill("1");
    await page.getByPlaceholder("Longitude").fill("2");
    await page.getByPlaceholder("Longitude").press("Enter");
    await laterSearchOnly(page);
  });

  const drop = (change: (a: SolarSample) => void) => {
    const a = solarSample();
    change(a);
    return a;
  };

  it.each([
    ["no monthly block", { body: drop((a) => delete (a as Partial<SolarSample>).monthly) }],
    ["monthly without data", { body: drop((a) => delete (a.monthly as Partial<SolarSample["monthly"]>).data) }],
    ["monthly data as an array", { body: drop((a) => void (a.monthly.data = [1, 2, 3] as never)) }],
    ["an HTML page", { body: "<html><body><script>window.__owned = 1</script><h1>Maintenance</h1></body></html>" }],
    ["an empty body", { body: "" }],
    ["the text NaN", { body: "NaN" }],
    ["JSON null", { body: "null" }],
    ["status 404", { status: 404, body: "not found" }],
    ["status 500 with the sample body", { status: 500 }],
    ["a connection closed without an answer", { hangUp: true }],
  ])("%s: the failure message, empty body rows, no crash", async (_name, answer) => {
    const page = await openAtlas();
    atlas.fake.setAnswer(answer);
    await search(page, "13.75", "100.5");
    await poll(() => status(page)).toBe(FAILED);
    expect(await bodyRows(page)).toEqual([["No data available."]]);
    expect(await footRow(page)).toEqual([["No data available."]]);
    expect(await downloadEnabled(page)).toBe(false);
    expect(await page.evaluate(() => (window as { __owned?: number }).__owned)).toBeUndefined();
    expect(atlas.problems().filter((p) => p.startsWith("pageerror"))).toEqual([]);
    // The screen still works.
    atlas.fake.setAnswer({});
    await page.getByRole("button", { name: "Search" }).click();
    await waitForTable(page);
  });

  it.each([
    ["no annual block", (a: SolarSample) => void delete (a as Partial<SolarSample>).annual],
    ["annual null", (a: SolarSample) => void (a.annual = null as never)],
    ["annual empty", (a: SolarSample) => void (a.annual = {} as never)],
    ["annual without data", (a: SolarSample) => void delete (a.annual as Partial<SolarSample["annual"]>).data],
    ["annual data without numbers", (a: SolarSample) => void (a.annual.data = { TEMP: "25.96", OPTA: 20 })],
  ])("%s: rows shown, footer 'No data available.', each yearly value named in one line", async (_name, change) => {
    const page = await openAtlas();
    const answer = solarSample();
    change(answer);
    atlas.fake.setAnswer({ body: answer });
    await search(page, "13.75", "100.5");
    await waitForTable(page);
    expect(await bodyRows(page)).toHaveLength(12);
    expect(await footRow(page)).toEqual([["No data available."]]);
    expect(await status(page)).toBe("");
    expect(await downloadEnabled(page)).toBe(true);
    const warnings = atlas.logs.filter((l) => l.startsWith("warning"));
    expect(warnings).toHaveLength(1);
    for (const key of ["TEMP", "PVOUT_csi", "DNI", "GHI", "DIF", "GTI_opta"]) expect(warnings[0]).toContain(`annual ${key} (`);
    expect(atlas.logs.filter((l) => l.startsWith("error") || l.startsWith("pageerror"))).toEqual([]);
  });

  it("shows well-formed values for extreme numbers and a huge body", async () => {
    const page = await openAtlas();
    const answer = solarSample();
    const pv = answer.monthly.data.PVOUT_csi as number[];
    pv[0] = 1e21;
    pv[1] = -1234567.891;
    pv[2] = 5e-324;
    (answer as Record<string, unknown>).padding = "x".repeat(6 << 20);
    atlas.fake.setAnswer({ body: answer });
    await search(page, "13.75", "100.5");
    await waitForTable(page);
    const rows = await bodyRows(page);
    expect(rows.slice(0, 3).map((r) => r[1])).toEqual(["1000000000000000000000.00", "-1234567.89", "0.00"]);
    for (const row of rows) for (const cell of row.slice(1)) expect(cell).toMatch(/^-?\d+\.\d\d$/);
  });
});

describe("overlapping searches and leaving the screen", () => {
  it("applies only the newest search: a slow earlier success is dropped when it arrives", async () => {
    const page = await openAtlas();
    const first = solarSample();
    (first.monthly.data.TEMP as number[])[0] = -40;
    atlas.fake.setAnswer((req) => (req.loc === "1,1" ? { delay: 1500, body: first } : {}));
    const slow = answerDelivered(page, "1,1");
    await search(page, "1", "1");
    await poll(() => atlas.fake.requests.length).toBe(1);
    await search(page, "2", "2");
    await waitForTable(page);
    expect((await bodyRows(page))[0][6]).toBe("21.96");
    await slow;
    await afterEffects(page);
    expect((await bodyRows(page))[0][6]).toBe("21.96");
    expect(atlas.fake.requests.map((r) => r.loc)).toEqual(["1,1", "2,2"]);
  });

  it("a slow earlier failure is dropped too, and an earlier success cannot undo a newer failure", async () => {
    const page = await openAtlas();
    atlas.fake.setAnswer((req) => (req.loc === "1,1" ? { delay: 1200, status: 500 } : {}));
    const slowFailure = answerDelivered(page, "1,1");
    await search(page, "1", "1");
    await poll(() => atlas.fake.requests.length).toBe(1);
    await search(page, "2", "2");
    await waitForTable(page);
    await slowFailure;
    await afterEffects(page);
    expect(await status(page)).toBe("");
    expect(await bodyRows(page)).toHaveLength(12);

    atlas.fake.setAnswer((req) => (req.loc === "3,3" ? { delay: 1200 } : { status: 404 }));
    const slowSuccess = answerDelivered(page, "3,3");
    await search(page, "3", "3");
    await poll(() => atlas.fake.requests.length).toBe(3);
    await search(page, "4", "4");
    await poll(() => status(page)).toBe(FAILED);
    await slowSuccess;
    await afterEffects(page);
    expect(await status(page)).toBe(FAILED);
    expect(await bodyRows(page)).toEqual([["No data available."]]);
  });

  it("an answer arriving after the screen was left is dropped", async () => {
    const page = await openAtlas();
    atlas.fake.setAnswer({ delay: 1000 });
    const late = answerDelivered(page, "13.75,100.5");
    await search(page, "13.75", "100.5");
    await poll(() => atlas.fake.requests.length).toBe(1);
    await navigate(page, "/info");
    await page.locator('[data-screen="about"]').waitFor({ state: "attached" });
    await navigate(page, "/tools/atlas");
    await page.getByPlaceholder("Latitude").waitFor();
    await late;
    await afterEffects(page);
    expect(await bodyRows(page)).toEqual([["No data available."]]);
    expect(await page.getByPlaceholder("Latitude").inputValue()).toBe("");
    expect(await status(page)).toBe("");
    expect(atlas.problems().filter((p) => !p.includes("Failed to load resource"))).toEqual([]);
  });
});

describe("layout", () => {
  it.each([
    [1280, "side by side"],
    [700, "stacked"],
  ])("at %i px the cards stand %s", async (width, arrangement) => {
    const page = await openAtlas({ width });
    const cards = await page.locator("#report .rounded-xl").evaluateAll((els) => els.map((e) => e.getBoundingClientRect().toJSON()));
    expect(cards).toHaveLength(2);
    if (arrangement === "stacked") expect(cards[1].top).toBeGreaterThanOrEqual(cards[0].bottom);
    else expect(cards[1].top).toBeCloseTo(cards[0].top, 0);
    // A 16:9 chart box as wide as the card's content area.
    const chart = await page.locator("#report [data-chart]").first().boundingBox();
    expect(chart!.width / chart!.height).toBeCloseTo(16 / 9, 1);
  });

  it("the screen column is 90 % wide and centred, the inputs share the row", async () => {
    const page = await openAtlas({ width: 1000 });
    const column = await page.locator("#report").evaluate((r) => r.parentElement!.getBoundingClientRect().toJSON());
    expect(column.width).toBeCloseTo(900, 0);
    expect(column.left).toBeCloseTo(50, 0);
    const [lat, lon] = await Promise.all([page.getByPlaceholder("Latitude").boundingBox(), page.getByPlaceholder("Longitude").boundingBox()]);
    expect(lat!.width).toBeCloseTo(lon!.width, 0);
    const source = page.getByText("Data source : Global solar atlas");
    expect(await source.evaluate((e) => getComputedStyle(e).color)).toBe("rgb(75, 85, 99)");
  });

  it.each(["light", "dark"] as const)("draws the loaded screen in the %s scheme", async (scheme) => {
    const page = await openAtlas({ scheme });
    await search(page, "13.75", "100.5");
    await page.waitForFunction(() => document.querySelectorAll("#report .recharts-label-list text").length === 24);
    const colours = await page.evaluate(() => ({
      dark: document.documentElement.classList.contains("dark"),
      label: getComputedStyle(document.querySelector("#report .recharts-label-list text")!).fill,
      body: getComputedStyle(document.body).color,
      bar: getComputedStyle(document.querySelector("#report .recharts-bar-rectangle path")!).fill,
    }));
    expect(colours.dark).toBe(scheme === "dark");
    expect(colours.label).toBe(colours.body);
    expect(colours.bar).not.toBe("rgb(0, 0, 0)");
    await page.screenshot({ path: `${process.env.KOVAPLAN_SHOTS ?? "/tmp"}/atlas-${scheme}.png`, fullPage: true });
  });
});
