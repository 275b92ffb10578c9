import { afterAll, beforeAll, describe, expect, it } from "vitest";
import fs from "node:fs";
import path from "node:path";
import { Driver, type Session } from "../support/webdriver";
import { downloaded as savedDownload } from "../support/downloads";
import { testBinary } from "../support/kovaplan-process";
import { startFakeSolar, type FakeSolar } from "../support/fake-solar";
import { ports } from "../support/paths";
import { startDesktop, waitFor, type Desktop } from "../support/xvfb";

// "Download CSV" from the real window: the automation build of kovaplan under
// Xvfb, driven through WebKitWebDriver, saving into a temporary Downloads.

let desktop: Desktop;
let driver: Driver;
let session: Session;
let solar: FakeSolar;

beforeAll(async () => {
  [desktop, solar] = await Promise.all([startDesktop(), startFakeSolar({ port: ports.solar })]);
  driver = await Driver.start(desktop.env);
  session = await driver.session(testBinary);
  await session.waitFor('button[aria-label="Close"]', 60_000);
});

afterAll(async () => {
  await session?.close();
  await driver?.stop();
  await desktop?.stop();
  await solar?.close();
});

function downloaded(name: string): Promise<Buffer> {
  return savedDownload(driver, desktop.downloads, name);
}

async function button(text: string) {
  return waitFor(`button "${text}"`, async () => (await session.byXPath(`//button[normalize-space(.)="${text}"]`))[0]);
}

const cells = (selector: string) =>
  session.execute<string[][]>(
    `return [...document.querySelectorAll(arguments[0])].map((r) => [...r.children].map((c) => c.textContent));`,
    selector,
  );

describe("Download CSV in the real window", () => {
  it("saves the month table with the energy column into Downloads, never overwriting, Thai names intact", async () => {
    await session.navigate("kovaplan://localhost/tools/atlas");
    await (await session.waitFor('input[aria-label="Latitude"]')).sendKeys("13.75");
    await (await session.find('input[aria-label="Longitude"]')).sendKeys("100.5");
    await (await button("Search")).click();
    await session.waitFor("[data-energy-estimate] tfoot tr");

    const size = await session.find("[data-energy-estimate] input");
    await size.clear();
    await size.sendKeys("2.5");
    await waitFor("the 2.5 kWp figures", async () => (await cells("[data-energy-estimate] tfoot tr"))[0]?.[1] === "3792.03");
    await (await session.find('input[aria-label="Location"]')).sendKeys("กรุงเทพ");

    const csv = await button("Download CSV");
    // Scrolled to the middle first: WebDriver would scroll it to the top edge,
    // under the fixed title bar, which then takes the click.
    await session.execute(
      `[...document.querySelectorAll("button")].find((b) => b.textContent === "Download CSV").scrollIntoView({ block: "center" });`,
    );
    await csv.click();
    const first = await downloaded("กรุงเทพ_environment.csv");
    expect([...first.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const lines = first.toString("utf8").slice(1).split("\r\n");
    expect(lines.slice(0, 5)).toEqual(["Latitude,13.75", "Longitude,100.50", "Location,กรุงเทพ", "System size (kWp),2.5", ""]);
    // The numbers the window shows: the month table's six columns and the card's energy.
    const table = await cells("#report tbody tr, #report tfoot tr");
    const energy = await cells("[data-energy-estimate] tbody tr, [data-energy-estimate] tfoot tr");
    expect(lines.slice(6, 19).map((l) => l.split(","))).toEqual(table.map((row, i) => [...row, energy[i][1]]));
    expect(lines[18]).toBe("Yearly,1516.81,1249.94,1823.44,944.13,1934.06,25.96,3792.03");

    await csv.click();
    const second = await downloaded("กรุงเทพ_environment (1).csv");
    expect(second.equals(first)).toBe(true);
    expect(fs.readFileSync(path.join(desktop.downloads, "กรุงเทพ_environment.csv")).equals(first)).toBe(true);

    // The System design card under it: its lines follow the table, and it answers an edit in the window.
    expect(lines.slice(19, 21)).toEqual(["", "System design"]);
    expect(lines).toContain("Modules per string range,5\u201318");
    const range = () => session.execute<string>(`return document.querySelector("[data-string-range]").textContent;`);
    expect(await range()).toBe("Modules per string: 5\u201318");
    const perString = (await session.byXPath('//input[@id=//label[normalize-space(.)="Modules per string"]/@for]'))[0];
    await perString.clear();
    await perString.sendKeys("19");
    const vocCheck = () =>
      session.execute<string[]>(`return [...document.querySelector('[data-check="voc-cold"]').children].map((c) => c.textContent);`);
    await waitFor("the Voc check to fail", async () => (await vocCheck())[3] === "Fail");
    expect(await vocCheck()).toEqual(["String Voc at -10 °C", "1148.42 V", "at most 1100.00 V", "Fail"]);
  });
});
