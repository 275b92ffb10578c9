import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useAtlasHarness } from "../support/atlas-harness";
import { solarSample, type SolarSample } from "../support/fake-solar";

// What the Atlas sends for the typed coordinates, and what it shows of an
// answer that lacks some values, in Chromium against the solar stand-in.

const FAILED = "ไม่สามารถดึงข้อมูลได้";
const DASH = "–";
const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];

const atlas = useAtlasHarness();

async function searchAtlas(latitude: string, longitude: string): Promise<Page> {
  const page = await atlas.open();
  await atlas.search(page, latitude, longitude);
  return page;
}

const poll = <T,>(fn: () => T | Promise<T>) => expect.poll(fn, { timeout: 20_000, interval: 50 });
const status = (page: Page) => page.locator('[role="status"]').textContent().then((t) => t ?? "");
const cells = (page: Page, part: "tbody" | "tfoot") =>
  page.locator(`#report ${part} tr`).evaluateAll((rows) => rows.map((r) => [...r.children].map((c) => c.textContent)));

/** Per chart: the months that have a bar, and the value labels, once the labels are drawn. */
const charts = (page: Page) =>
  page.locator("#report .recharts-wrapper").evaluateAll((wrappers) =>
    wrappers.map((w) => ({
      bars: w.querySelectorAll(".recharts-bar-rectangle").length,
      labels: [...w.querySelectorAll(".recharts-label-list text")].map((t) => t.textContent),
    })),
  );

const edited = (change: (a: SolarSample) => void) => {
  const answer = solarSample();
  change(answer);
  return answer;
};

// Table columns after "Month": PVOUT_csi, DNI, GHI, DIF, GTI_opta, TEMP.
const sampleRow = (i: number) => {
  const m = solarSample().monthly.data as Record<string, number[]>;
  return ["PVOUT_csi", "DNI", "GHI", "DIF", "GTI_opta", "TEMP"].map((key) => m[key][i].toFixed(2));
};
const sampleYearly = ["Yearly", "1516.81", "1249.94", "1823.44", "944.13", "1934.06", "25.96"];

describe("partial answers", () => {
  it.each([
    {
      name: "one null temperature",
      answer: edited((a) => void ((a.monthly.data.TEMP as unknown[])[2] = null)),
      gaps: [[2, 6]],
      bars: [11, 12],
      logged: "monthly TEMP for March (null)",
    },
    {
      name: "a PV output sent as text",
      answer: edited((a) => void ((a.monthly.data.PVOUT_csi as unknown[])[5] = "108.27")),
      gaps: [[5, 1]],
      bars: [12, 11],
      logged: 'monthly PVOUT_csi for June (text "108.27")',
    },
    {
      name: "a missing key",
      answer: edited((a) => void delete a.monthly.data.DNI),
      gaps: Array.from({ length: 12 }, (_, i) => [i, 2]),
      bars: [12, 12],
      logged: "monthly DNI (no array)",
    },
  ])("$name: a dash in its cell, no bar and no label for it, the rest shown", async ({ answer, gaps, bars, logged }) => {
    atlas.fake.setAnswer({ body: answer });
    const page = await searchAtlas("13.75", "100.5");
    await poll(async () => (await charts(page)).map((c) => c.labels.length)).toEqual(bars);

    const expected = MONTHS.map((month, i) => [month, ...sampleRow(i)]);
    for (const [month, column] of gaps) expected[month][column] = DASH;
    expect(await cells(page, "tbody")).toEqual(expected);
    expect(await cells(page, "tfoot")).toEqual([sampleYearly]);
    // Every drawn bar carries its value; none stands for the missing one.
    const drawn = await charts(page);
    expect(drawn.map((c) => c.bars)).toEqual(bars);
    for (const chart of drawn) expect(chart.labels.every((l) => /^-?\d+\.\d\d$/.test(l ?? ""))).toBe(true);
    expect(await status(page)).toBe("");
    expect(await page.getByRole("button", { name: "Download", exact: true }).isEnabled()).toBe(true);
    expect(atlas.logs.filter((l) => l.startsWith("warning"))).toEqual([`warning: Values missing from the solar data: ${logged}`]);
    expect(atlas.logs.filter((l) => l.startsWith("error") || l.startsWith("pageerror"))).toEqual([]);
  });

  it("a null yearly value shows a dash in the yearly row, beside the other five", async () => {
    atlas.fake.setAnswer({ body: edited((a) => void (a.annual.data.GHI = null)) });
    const page = await searchAtlas("13.75", "100.5");
    await poll(() => cells(page, "tfoot")).toEqual([["Yearly", "1516.81", "1249.94", DASH, "944.13", "1934.06", "25.96"]]);
    expect(await cells(page, "tbody")).toHaveLength(12);
    expect(atlas.logs).toContain("warning: Values missing from the solar data: annual GHI (null)");
  });

  it("an answer with every monthly value missing stays a failure", async () => {
    atlas.fake.setAnswer({
      body: edited((a) => {
        for (const key of Object.keys(a.monthly.data)) a.monthly.data[key] = Array(12).fill(null);
      }),
    });
    const page = await searchAtlas("13.75", "100.5");
    await poll(() => status(page)).toBe(FAILED);
    expect(await cells(page, "tbody")).toEqual([["No data available."]]);
    expect(await page.getByRole("button", { name: "Download", exact: true }).isDisabled()).toBe(true);
    expect(atlas.logs.some((l) => l.startsWith("error: Error:"))).toBe(true);
  });
});

describe("query", () => {
  it.each([
    ["13,75", "100,5", "13%2C75,100%2C5"],
    ["13.75", "100.5&x=1#y", "13.75,100.5%26x%3D1%23y"],
    [" 13.75", "100.5 ", "%2013.75,100.5%20"],
  ])("%j and %j reach the service as loc=%s, one parameter", async (latitude, longitude, loc) => {
    const page = await searchAtlas(latitude, longitude);
    await poll(() => atlas.fake.requests.length).toBe(1);
    expect(atlas.fake.requests[0].loc).toBe(loc);
    expect(new URL(atlas.fake.requests[0].url, "http://x").searchParams.getAll("loc")).toHaveLength(1);
    await page.locator("#report tbody tr", { hasText: "December" }).waitFor();
  });
});
