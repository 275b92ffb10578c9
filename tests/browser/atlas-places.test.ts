import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { useAtlasHarness } from "../support/atlas-harness";

// Place suggestions in the Location field and coordinates pasted in the forms
// maps and phones give, in the built interface with the shipped gazetteer.

const atlas = useAtlasHarness();
const poll = <T,>(fn: () => T | Promise<T>) => expect.poll(fn, { timeout: 20_000, interval: 50 });

const field = (page: Page, name: string) => page.getByPlaceholder(name, { exact: true });
const values = (page: Page) =>
  Promise.all(["Latitude", "Longitude", "Location"].map((name) => field(page, name).inputValue()));
const optionTexts = (page: Page) => page.getByRole("option").allTextContents();

async function paste(page: Page, into: string, text: string) {
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await field(page, into).click();
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.press("Control+V");
}

describe("place suggestions", () => {
  it("offers the place as a listbox option and fills the fields on Enter, sending nothing until Search", async () => {
    const page = await atlas.open();
    const location = page.getByRole("combobox", { name: "Location" });
    await location.click();
    await page.keyboard.type("Sao Paulo");
    const list = page.getByRole("listbox", { name: "Places" });
    await list.waitFor();
    await poll(() => optionTexts(page).then((t) => t[0])).toBe("São PauloSão Paulo, BR-23.55, -46.64");
    expect(await location.getAttribute("aria-expanded")).toBe("true");
    expect(await location.getAttribute("aria-controls")).toBe(await list.getAttribute("id"));

    await page.keyboard.press("ArrowDown");
    const first = page.getByRole("option").first();
    await poll(() => first.getAttribute("aria-selected")).toBe("true");
    expect(await location.getAttribute("aria-activedescendant")).toBe(await first.getAttribute("id"));
    await page.keyboard.press("Enter");

    await poll(() => values(page)).toEqual(["-23.5475", "-46.6361", "São Paulo"]);
    expect(await list.isHidden()).toBe(true);
    expect(await location.getAttribute("aria-expanded")).toBe("false");
    expect(atlas.fake.requests).toEqual([]);

    await page.getByRole("button", { name: "Search" }).click();
    await poll(() => atlas.fake.requests.map((r) => r.loc)).toEqual(["-23.5475,-46.6361"]);
  });

  it("ranks an exact name first, is chosen with the pointer, and closes on Escape", async () => {
    const page = await atlas.open();
    const location = field(page, "Location");
    await location.click();
    await page.keyboard.type("Ispra");
    await poll(() => optionTexts(page).then((t) => t[0])).toBe("IspraLombardy, IT45.81, 8.61");
    await page.getByRole("option").first().click();
    await poll(() => values(page)).toEqual(["45.8148", "8.6129", "Ispra"]);

    // Free text stays free: Escape closes the list and keeps what was typed.
    await location.fill("");
    await page.keyboard.type("Lisbo");
    await poll(() => optionTexts(page).then((t) => t[0]?.startsWith("LisbonLisbon, PT"))).toBe(true);
    await page.keyboard.press("Escape");
    await page.getByRole("listbox").waitFor({ state: "hidden" });
    expect(await values(page)).toEqual(["45.8148", "8.6129", "Lisbo"]);
  });

  it("lists places for a name pasted whole, once the shard it needs has arrived", async () => {
    const page = await atlas.open();
    await field(page, "Location").fill("Chiang Mai");
    await poll(() => optionTexts(page).then((t) => t[0])).toBe("Chiang MaiChiang Mai, TH18.79, 98.98");
  });

  it("works with every address but the interface's own blocked", async () => {
    const page = await atlas.open();
    const own = new URL(page.url()).origin;
    const blocked: string[] = [];
    await page.route(
      (url) => url.origin !== own,
      (route) => {
        blocked.push(route.request().url());
        return route.abort("internetdisconnected");
      },
    );
    await page.reload();
    await field(page, "Location").click();
    await page.keyboard.type("Chiang Mai");
    await poll(() => optionTexts(page).then((t) => t[0])).toBe("Chiang MaiChiang Mai, TH18.79, 98.98");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await poll(() => values(page)).toEqual(["18.7904", "98.9847", "Chiang Mai"]);
    expect(blocked).toEqual([]);
  });
});

describe("coordinates pasted in common forms", () => {
  it.each([
    ["Latitude", "13°45′22.7″N 100°30′06.5″E", ["13.7563", "100.5018"]],
    ["Longitude", "-33.8688, 151.2093", ["-33.8688", "151.2093"]],
    ["Latitude", "13,7563; 100,5018", ["13.7563", "100.5018"]],
  ])("%s ← %j", async (into, text, expected) => {
    const page = await atlas.open();
    await paste(page, into, text);
    await poll(() => values(page).then((v) => v.slice(0, 2))).toEqual(expected);
    await page.getByRole("button", { name: "Search" }).click();
    await poll(() => atlas.fake.requests.map((r) => r.loc)).toEqual([expected.join(",")]);
  });

  it("shows a value outside the globe inline and does not search it", async () => {
    const page = await atlas.open();
    await paste(page, "Latitude", "95.5, 100");
    await poll(() => values(page).then((v) => v.slice(0, 2))).toEqual(["95.5", "100"]);
    // Hidden while empty, so found by its id rather than its role.
    const message = page.locator("#coordinate-message");
    await poll(() => message.textContent()).toBe("Latitude must be between -90 and 90.");
    expect(await message.getAttribute("role")).toBe("alert");
    expect(await field(page, "Latitude").getAttribute("aria-invalid")).toBe("true");
    await page.getByRole("button", { name: "Search" }).click();

    // Corrected, the same button searches; only that request reaches the service.
    await field(page, "Latitude").fill("13.75");
    await poll(() => message.textContent()).toBe("");
    await page.getByRole("button", { name: "Search" }).click();
    await poll(() => atlas.fake.requests.map((r) => r.loc)).toEqual(["13.75,100"]);
  });

  it("leaves a single typed number as it is", async () => {
    const page = await atlas.open();
    await field(page, "Latitude").click();
    await page.keyboard.type("13,75");
    await field(page, "Longitude").click();
    await page.keyboard.type("100.5");
    await page.getByRole("button", { name: "Search" }).click();
    await poll(() => atlas.fake.requests.map((r) => r.loc)).toEqual(["13%2C75,100.5"]);
    expect(await values(page).then((v) => v.slice(0, 2))).toEqual(["13,75", "100.5"]);
  });
});
