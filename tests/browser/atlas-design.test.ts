import { describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import type { Page } from "playwright-core";
import { useAtlasHarness, type AtlasOptions } from "../support/atlas-harness";
import { scratchDir } from "../support/chromium";
import { repoRoot } from "../support/paths";

// The "System design" card on the Atlas screen in Chromium, against the local
// stand-in for the solar service.

const scratch = scratchDir("atlas-design-");
const atlas = useAtlasHarness(scratch);
const pvsyst = path.join(repoRoot, "tests/fixtures/pvsyst");
const PAN = path.join(pvsyst, "Jinko_JKM620N-78HL4-BDV.PAN");
const OND = path.join(pvsyst, "Huawei_SUN2000-10KTL-M1_HC.OND");

const poll = <T,>(fn: () => T | Promise<T>) => expect.poll(fn, { timeout: 20_000, interval: 50 });
const card = (page: Page) => page.locator("[data-system-design]");
const field = (page: Page, label: string) => card(page).getByLabel(label, { exact: true });
const select = (page: Page, label: "Module" | "Inverter") => card(page).getByRole("combobox", { name: label, exact: true });
const checkRow = (page: Page, id: string) =>
  card(page)
    .locator(`[data-check="${id}"]`)
    .evaluate((row) => [...row.children].map((c) => c.textContent ?? ""));

async function loadedAtlas(options: AtlasOptions = {}): Promise<Page> {
  const page = await atlas.open(options);
  await atlas.search(page, "13.756", "100.5");
  await card(page).waitFor();
  return page;
}

/** Picks an option by keyboard alone: focus, open, typeahead, confirm. */
async function chooseByKeyboard(page: Page, label: "Module" | "Inverter", option: string) {
  await select(page, label).focus();
  await page.keyboard.press("Enter");
  await page.getByRole("listbox").waitFor();
  await page.keyboard.type(option);
  await poll(() => page.getByRole("option", { name: option, exact: true }).getAttribute("data-highlighted")).toBe("");
  await page.keyboard.press("Enter");
  await poll(() => select(page, label).textContent()).toBe(option);
}

async function fillAll(page: Page, values: Record<string, string>) {
  for (const [label, text] of Object.entries(values)) await field(page, label).fill(text);
}

// The worked case: Voc 49.5 V, Vmp 41.7 V, −0.27 %/°C, on MPPT 200–600 V, max 600 V, −10 to 45 °C.
const WORKED_MODULE = {
  "Pmax (W)": "400",
  "Voc (V)": "49.5",
  "Vmp (V)": "41.7",
  "Isc (A)": "10.5",
  "Imp (A)": "9.6",
  "Voc temperature coefficient (%/°C)": "-0.27",
  "Pmax temperature coefficient (%/°C)": "-0.27",
  "Module max system voltage (V)": "1500",
};
const WORKED_INVERTER = {
  "Max DC voltage (V)": "600",
  "MPPT min voltage (V)": "200",
  "MPPT max voltage (V)": "600",
  "Start-up voltage (V)": "",
  "MPPT inputs": "2",
  "Max input current per MPPT (A)": "12.5",
  "Max short-circuit current per MPPT (A)": "15",
  "Rated AC power (W)": "5000",
};

function csvLines(page: Page): Promise<string[]> {
  return (async () => {
    const saved = page.waitForEvent("download", { timeout: 30_000 });
    await page.getByRole("button", { name: "Download CSV" }).click();
    const file = path.join(scratch, `${Date.now()}-${Math.random().toString(36).slice(2)}.csv`);
    await (await saved).saveAs(file);
    return fs.readFileSync(file, "utf8").slice(1).split("\r\n");
  })();
}

describe("system design", () => {
  it.each(["light", "dark"] as const)(
    "checks the worked case at 800 × 600 by keyboard, sizes the energy estimate and writes the CSV (%s scheme)",
    async (scheme) => {
      const page = await loadedAtlas({ width: 800, height: 600, scheme });
      await chooseByKeyboard(page, "Module", "Custom");
      await chooseByKeyboard(page, "Inverter", "Custom");
      await fillAll(page, { ...WORKED_MODULE, ...WORKED_INVERTER });
      await fillAll(page, {
        "Modules per string": "12",
        "Strings per MPPT": "1",
        "MPPT inputs used": "1",
        "Lowest cell temperature (°C)": "-10",
        "Highest cell temperature (°C)": "45",
      });

      await poll(() => card(page).locator("[data-string-range]").textContent()).toBe("Modules per string: 6\u201311");
      // 12 × 54.178 V = 650.1 V against 600 V.
      expect(await checkRow(page, "voc-cold")).toEqual(["String Voc at -10 °C", "650.13 V", "at most 600.00 V", "Fail"]);
      expect(await checkRow(page, "vmp-hot")).toEqual(["String Vmp at 45 °C", "473.38 V", "at least 200.00 V", "OK"]);
      expect(await card(page).getByText("Site's lowest monthly mean: 21.60 °C").isVisible()).toBe(true);
      expect(await card(page).getByText("Site's highest monthly mean: 29.39 °C").isVisible()).toBe(true);
      await fillAll(page, { "Modules per string": "11" });
      await poll(() => checkRow(page, "voc-cold")).toEqual(["String Voc at -10 °C", "595.96 V", "at most 600.00 V", "OK"]);

      // 11 × 400 W, into the energy card by keyboard.
      expect(await card(page).locator("[data-design-size]").textContent()).toBe("System size: 4.4 kWp");
      await card(page).getByRole("button", { name: "Use for energy estimate" }).focus();
      await page.keyboard.press("Enter");
      await poll(() => page.getByLabel("System size (kWp)").inputValue()).toBe("4.4");

      const lines = await csvLines(page);
      expect(lines[3]).toBe("System size (kWp),4.4");
      expect(lines.slice(19, 22)).toEqual(["", "System design", "Module,Custom"]);
      expect(lines).toContain("Inverter,Custom");
      expect(lines).toContain("Modules per string,11");
      expect(lines).toContain("Site highest monthly mean temperature (°C),29.39");
      expect(lines).toContain("Modules per string range,6\u201311");
      expect(lines).toContain("String Voc at -10 °C (V),595.96,at most,600.00,OK");
      expect(lines.at(-2)).toBe("DC/AC ratio,0.88,at most,1.50,OK");

      // Outside the report, the kit's card look, nothing wider than the window.
      expect(await page.locator("#report [data-system-design]").count()).toBe(0);
      const look = (selector: string) =>
        page.locator(selector).first().evaluate((e) => {
          const s = getComputedStyle(e);
          return [s.backgroundColor, s.color, s.borderTopColor];
        });
      expect(await look("[data-system-design]")).toEqual(await look("#report .rounded-xl"));
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(800);
      expect(atlas.problems()).toEqual([]);
    },
  );

  it('gives a field that is empty or no number an inline message and "–" in the checks that need it', async () => {
    const page = await loadedAtlas();
    const voc = field(page, "Voc (V)");
    await voc.fill("abc");
    await poll(() => checkRow(page, "voc-cold")).toEqual(["String Voc at -10 °C", "–", "at most 1100.00 V", "–"]);
    expect(await voc.getAttribute("aria-invalid")).toBe("true");
    const describedBy = (await voc.getAttribute("aria-describedby"))!;
    expect(await page.locator(`[id="${describedBy}"]`).textContent()).toBe('Not a number: use digits, with "." for decimals.');
    expect(await card(page).locator("[data-string-range]").textContent()).toBe("Modules per string: \u2013");
    // The checks that do not need Voc keep their figures.
    expect(await checkRow(page, "vmp-hot")).toEqual(["String Vmp at 70 °C", "317.84 V", "at least 140.00 V", "OK"]);

    await voc.fill("");
    await poll(() => page.locator(`[id="${describedBy}"]`).textContent()).toBe("Enter a value.");
    await field(page, "Strings per MPPT").fill("1.5");
    await poll(() => checkRow(page, "isc")).toEqual(["Short-circuit current per MPPT", "–", "at most 19.50 A", "–"]);
    expect(await card(page).locator("[data-design-size]").textContent()).toBe("System size: \u2013");
    expect(await card(page).getByRole("button", { name: "Use for energy estimate" }).isDisabled()).toBe(true);
    expect(atlas.problems()).toEqual([]);
  });

  it("imports a .PAN and an .OND file, and refuses a file of the other kind without changing a field", async () => {
    const page = await loadedAtlas();
    const importFile = async (button: string, file: string) => {
      const chooser = page.waitForEvent("filechooser");
      await card(page).getByRole("button", { name: button }).click();
      await (await chooser).setFiles(file);
    };

    await importFile("Import module (.PAN)", PAN);
    await poll(() => card(page).getByText('Imported Jinko Solar JKM620N-78HL4-BDV from "Jinko_JKM620N-78HL4-BDV.PAN".').count()).toBe(1);
    expect(await select(page, "Module").textContent()).toBe("Custom");
    expect(await field(page, "Voc (V)").inputValue()).toBe("55.58");
    expect(await field(page, "Voc temperature coefficient (%/°C)").inputValue()).toBe("-0.25");
    expect(await field(page, "Module max system voltage (V)").inputValue()).toBe("1500");

    await importFile("Import inverter (.OND)", OND);
    await poll(() => field(page, "Rated AC power (W)").inputValue()).toBe("10000");
    expect(await field(page, "Max input current per MPPT (A)").inputValue()).toBe("13.5");
    expect(await field(page, "MPPT max voltage (V)").inputValue()).toBe("980");
    expect(await field(page, "Start-up voltage (V)").getAttribute("placeholder")).toBe("enter from the datasheet");
    expect(await field(page, "Max short-circuit current per MPPT (A)").inputValue()).toBe("");

    const before = await card(page).locator("input[type=text]").evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value));
    await importFile("Import module (.PAN)", OND);
    await poll(() =>
      card(page)
        .getByText('"Huawei_SUN2000-10KTL-M1_HC.OND" is a PVsyst inverter file (.OND), not a PVsyst module file (.PAN). No field was changed.')
        .count(),
    ).toBe(1);
    expect(await card(page).locator("input[type=text]").evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value))).toEqual(before);
    expect(atlas.problems()).toEqual([]);
  });

  it("remembers what the user completes for a built-in inverter, and ignores a stored entry it cannot read", async () => {
    const page = await loadedAtlas();
    await chooseByKeyboard(page, "Inverter", "Huawei SUN2000-2KTL-L1");
    expect(await field(page, "Rated AC power (W)").inputValue()).toBe("2000");
    expect(await field(page, "MPPT min voltage (V)").getAttribute("placeholder")).toBe("enter from the datasheet");
    await field(page, "MPPT min voltage (V)").fill("90");

    const reopen = async () => {
      await page.reload();
      await atlas.search(page, "13.756", "100.5");
      await card(page).waitFor();
      await chooseByKeyboard(page, "Inverter", "Huawei SUN2000-2KTL-L1");
    };
    await reopen();
    expect(await field(page, "MPPT min voltage (V)").inputValue()).toBe("90");
    // A confirmed value stays the document's.
    expect(await field(page, "Rated AC power (W)").inputValue()).toBe("2000");

    await page.evaluate(() => localStorage.setItem("kovaplan.design.completions.v1", "{not json"));
    await reopen();
    expect(await field(page, "MPPT min voltage (V)").inputValue()).toBe("");
    expect(atlas.problems()).toEqual([]);
  });
});
