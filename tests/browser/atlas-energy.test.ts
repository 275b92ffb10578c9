import { describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import type { Download, Page } from "playwright-core";
import { useAtlasHarness, type AtlasOptions } from "../support/atlas-harness";
import { scratchDir } from "../support/chromium";
import { solarSample } from "../support/fake-solar";

// The "Energy estimate" card and "Download CSV" on the Atlas screen in
// Chromium, against the local stand-in for the solar service.

const SIZE_MESSAGE = 'Enter a size above 0 and up to 1000000 kWp, with "." for decimals.';

const scratch = scratchDir("atlas-energy-");
const atlas = useAtlasHarness(scratch);

async function loadedAtlas(options: AtlasOptions = {}): Promise<Page> {
  const page = await atlas.open(options);
  await atlas.search(page, "13.756", "100.5");
  await card(page).locator("tbody tr", { hasText: "December" }).waitFor();
  return page;
}

const card = (page: Page) => page.locator("[data-energy-estimate]");
const sizeInput = (page: Page) => page.getByLabel("System size (kWp)");
const poll = <T,>(fn: () => T | Promise<T>) => expect.poll(fn, { timeout: 20_000, interval: 50 });
const cellTexts = (page: Page, selector: string) =>
  page.locator(selector).evaluateAll((rows) => rows.map((r) => [...r.children].map((c) => c.textContent ?? "")));
const energyRows = (page: Page) => cellTexts(page, "[data-energy-estimate] tbody tr, [data-energy-estimate] tfoot tr");
const monthTableRows = (page: Page) => cellTexts(page, "#report tbody tr, #report tfoot tr");

/** kWh as the screen writes it, from the sample's yields. */
function expectedEnergy(size: number): string[][] {
  const sample = solarSample();
  const monthly = (sample.monthly.data.PVOUT_csi as number[]).map((pv) => (pv * size).toFixed(2));
  const months = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];
  return [...months.map((m, i) => [m, monthly[i]]), ["Yearly", ((sample.annual.data.PVOUT_csi as number) * size).toFixed(2)]];
}

function nextDownload(page: Page): Promise<Download> {
  const saved = page.waitForEvent("download", { timeout: 30_000 });
  saved.catch(() => {});
  return saved;
}

/** The name and description Chromium's accessibility tree gives the Download CSV button. */
async function csvButtonAccessibility(page: Page): Promise<{ name: string; description: string }> {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { result } = await cdp.send("Runtime.evaluate", {
      expression: `[...document.querySelectorAll("button")].find((b) => b.textContent === "Download CSV")`,
    });
    const { nodes } = await cdp.send("Accessibility.getPartialAXTree", { objectId: result.objectId, fetchRelatives: false });
    return { name: String(nodes[0].name?.value ?? ""), description: String(nodes[0].description?.value ?? "") };
  } finally {
    await cdp.detach();
  }
}

async function savedBytes(d: Download): Promise<Buffer> {
  const file = path.join(scratch, `${Date.now()}-${Math.random().toString(36).slice(2)}`);
  await d.saveAs(file);
  return fs.readFileSync(file);
}

describe("energy estimate", () => {
  it("shows the optimum tilt and kWh for 1 kWp, and follows the typed size without a new request", async () => {
    const page = await loadedAtlas();
    await expect(card(page).getByRole("heading", { name: "Energy estimate" }).isVisible()).resolves.toBe(true);
    expect(await sizeInput(page).inputValue()).toBe("1");
    expect(await card(page).getByText("Optimum tilt: 20°").isVisible()).toBe(true);
    expect(await energyRows(page)).toEqual(expectedEnergy(1));
    // At 1 kWp the energy column repeats the month table's PVOUT_csi column.
    expect((await monthTableRows(page)).map((r) => [r[0], r[1]])).toEqual(expectedEnergy(1));

    await sizeInput(page).fill("2.5");
    await poll(() => energyRows(page)).toEqual(expectedEnergy(2.5));
    expect((await energyRows(page))[12]).toEqual(["Yearly", "3792.03"]);
    await sizeInput(page).fill("1000000");
    await poll(() => energyRows(page)).toEqual(expectedEnergy(1_000_000));
    expect(atlas.fake.requests).toHaveLength(1);

    // Below the report region, not in it.
    expect(await page.locator("#report [data-energy-estimate]").count()).toBe(0);
    const report = (await page.locator("#report").boundingBox())!;
    const box = (await card(page).boundingBox())!;
    expect(box.y).toBeGreaterThanOrEqual(report.y + report.height);
    expect(atlas.problems()).toEqual([]);
  });

  it.each(["0", "-1", "1,5", "1e3", "abc", "", "1000000.01"])("refuses the size %j with a message under the input and no figures", async (typed) => {
    const page = await loadedAtlas();
    await sizeInput(page).fill(typed);
    const message = card(page).getByRole("alert");
    await poll(() => message.textContent()).toBe(SIZE_MESSAGE);
    expect(await card(page).locator("table").count()).toBe(0);
    expect(await sizeInput(page).getAttribute("aria-invalid")).toBe("true");
    const input = (await sizeInput(page).boundingBox())!;
    expect((await message.boundingBox())!.y).toBeGreaterThanOrEqual(input.y + input.height);
    // The tilt does not depend on the size.
    expect(await card(page).getByText("Optimum tilt: 20°").isVisible()).toBe(true);

    await sizeInput(page).fill("3");
    await poll(() => energyRows(page)).toEqual(expectedEnergy(3));
    expect(await message.count()).toBe(0);
  });

  it('leaves out the tilt line without OPTA and shows "–" for a missing yearly yield', async () => {
    const body = solarSample();
    delete body.annual.data.OPTA;
    body.annual.data.PVOUT_csi = null;
    atlas.fake.setAnswer({ body });
    const page = await loadedAtlas();
    expect(await card(page).getByText("Optimum tilt", { exact: false }).count()).toBe(0);
    const rows = await energyRows(page);
    expect(rows.slice(0, 12)).toEqual(expectedEnergy(1).slice(0, 12));
    expect(rows[12]).toEqual(["Yearly", "–"]);

    const saved = nextDownload(page);
    await page.getByRole("button", { name: "Download CSV" }).click();
    const yearly = (await savedBytes(await saved)).toString("utf8").split("\r\n")[18].split(",");
    expect(yearly).toHaveLength(8);
    expect([yearly[0], yearly[1], yearly[7]]).toEqual(["Yearly", "", ""]);
  });

  it("is gone after a failed search and on a freshly opened screen, with Download CSV disabled", async () => {
    const page = await loadedAtlas();
    const csv = page.getByRole("button", { name: "Download CSV" });
    expect(await csv.isEnabled()).toBe(true);
    atlas.fake.setAnswer({ status: 500 });
    await page.getByRole("button", { name: "Search" }).click();
    await poll(() => csv.isDisabled()).toBe(true);
    expect(await card(page).count()).toBe(0);

    await page.evaluate(() => {
      history.pushState({}, "", "/info");
      dispatchEvent(new PopStateEvent("popstate"));
      history.pushState({}, "", "/tools/atlas");
      dispatchEvent(new PopStateEvent("popstate"));
    });
    await poll(() => csv.isDisabled()).toBe(true);
    expect(await card(page).count()).toBe(0);
  });
});

describe("Download CSV", () => {
  it.each(["light", "dark"] as const)("saves the table with the screen's numbers at 800 × 600 (%s scheme)", async (scheme) => {
    const page = await loadedAtlas({ width: 800, height: 600, scheme });
    const location = "กรุงเทพ, ไทย";
    await page.getByPlaceholder("Location").fill(location);
    await sizeInput(page).fill("2.5");
    await poll(() => energyRows(page)).toEqual(expectedEnergy(2.5));

    // Beside "Download", in the same row.
    const pdfButton = (await page.getByRole("button", { name: "Download", exact: true }).boundingBox())!;
    const csvButton = (await page.getByRole("button", { name: "Download CSV" }).boundingBox())!;
    expect(csvButton.x).toBeGreaterThanOrEqual(pdfButton.x + pdfButton.width);
    expect(csvButton.y + csvButton.height / 2).toBeCloseTo(pdfButton.y + pdfButton.height / 2, 0);
    expect(csvButton.x + csvButton.width).toBeLessThanOrEqual(800);

    const saved = nextDownload(page);
    await page.getByRole("button", { name: "Download CSV" }).click();
    const d = await saved;
    expect(d.suggestedFilename()).toBe(`${location}_environment.csv`);
    const bytes = await savedBytes(d);
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const text = bytes.toString("utf8").slice(1);
    expect(text.endsWith("\r\n")).toBe(true);
    expect(text.replaceAll("\r\n", "")).not.toMatch(/[\r\n]/);
    const lines = text.split("\r\n");
    expect(lines.slice(0, 6)).toEqual([
      "Latitude,13.76",
      "Longitude,100.50",
        'Location,"กรุงเทพ, ไทย"',
      "System size (kWp),2.5",
      "",
      "Month,PVOUT_csi (kWh/kWp),DNI (kWh/m2),GHI (kWh/m2),DIF (kWh/m2),GTI (kWh/m2),Temp (°C),Energy (kWh)",
    ]);
    // Every number as the screen shows it: six columns from the month table, the last from the card.
    const table = lines.slice(6, 19).map((l) => l.split(","));
    const screen = await monthTableRows(page);
    const energy = await energyRows(page);
    expect(table).toEqual(screen.map((row, i) => [...row, energy[i][1]]));
    // The design card's lines follow, one empty line apart.
    expect(lines.slice(19, 21)).toEqual(["", "System design"]);
    expect(lines.at(-1)).toBe("");
    expect(atlas.problems()).toEqual([]);
  });

  it.each(["1,5", "0", "1e3"])("is refused while the size %j is refused, its description naming why", async (typed) => {
    const page = await loadedAtlas();
    const csv = page.getByRole("button", { name: "Download CSV" });
    expect(await csvButtonAccessibility(page)).toEqual({ name: "Download CSV", description: "" });
    await sizeInput(page).fill(typed);
    await poll(() => csv.isDisabled()).toBe(true);
    expect(await csvButtonAccessibility(page)).toEqual({ name: "Download CSV", description: SIZE_MESSAGE });
    // The PDF report does not depend on the size.
    expect(await page.getByRole("button", { name: "Download", exact: true }).isEnabled()).toBe(true);

    await sizeInput(page).fill("1.5");
    await poll(() => csv.isEnabled()).toBe(true);
    expect(await csvButtonAccessibility(page)).toEqual({ name: "Download CSV", description: "" });
    const saved = nextDownload(page);
    await csv.click();
    const lines = (await savedBytes(await saved)).toString("utf8").split("\r\n");
    expect(lines[3]).toBe("System size (kWp),1.5");
    expect(lines[18].split(",")[7]).toBe(((solarSample().annual.data.PVOUT_csi as number) * 1.5).toFixed(2));
  });

  it("keeps the kit's card look in both schemes and stacks its parts below 768 px", async () => {
    for (const [scheme, width, stacked] of [
      ["light", 800, false],
      ["dark", 800, false],
      ["dark", 700, true],
    ] as const) {
      const page = await loadedAtlas({ width, height: 600, scheme });
      const look = (selector: string) =>
        page.locator(selector).first().evaluate((e) => {
          const s = getComputedStyle(e);
          return [s.backgroundColor, s.color, s.borderTopColor, s.borderRadius];
        });
      expect(await look("[data-energy-estimate]")).toEqual(await look("#report .rounded-xl"));
      const input = (await sizeInput(page).boundingBox())!;
      const table = (await card(page).locator("table").boundingBox())!;
      if (stacked) expect(table.y).toBeGreaterThanOrEqual(input.y + input.height);
      else expect(table.x).toBeGreaterThanOrEqual(input.x + input.width);
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width);
    }
  });
});

describe("the report with the cards on screen", () => {
  it("is the same PDF as without the energy and design cards", async () => {
    const page = await loadedAtlas();
    await page.getByPlaceholder("Location").fill("Bangkok");
    await sizeInput(page).fill("2.5");
    await poll(() => energyRows(page)).toEqual(expectedEnergy(2.5));
    const download = page.getByRole("button", { name: "Download", exact: true });

    const exportPdf = async () => {
      // The bars get their labels back once the animation after the last export has ended.
      await page.waitForFunction(() => document.querySelectorAll("#report .recharts-label-list text").length === 24);
      const saved = nextDownload(page);
      await download.click();
      const bytes = await savedBytes(await saved);
      await poll(() => download.isEnabled()).toBe(true);
      // Two exports differ only in their creation time.
      return bytes.toString("latin1").replace(/\/CreationDate \(D:\d{14}Z\)/, "");
    };

    const withCard = await exportPdf();
    await page.evaluate(() => {
      document.querySelector<HTMLElement>("[data-energy-estimate]")!.style.display = "none";
      document.querySelector<HTMLElement>("[data-system-design]")!.style.display = "none";
      [...document.querySelectorAll("button")].find((b) => b.textContent === "Download CSV")!.style.display = "none";
    });
    const withoutCard = await exportPdf();
    expect(withCard.startsWith("%PDF-")).toBe(true);
    expect(withCard.length).toBe(withoutCard.length);
    expect(withCard === withoutCard).toBe(true);
  });
});
