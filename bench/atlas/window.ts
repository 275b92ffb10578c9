// Report export in the real window: the automation build of kovaplan under
// Xvfb, driven through WebKitWebDriver, against the local solar stand-in.
// Prints "Download" → file complete in Downloads with the split the export
// records; asserts nothing.
//
//   KOVAPLAN_TEST_BIN=build/test-build/kovaplan npx tsx bench/atlas/window.ts
//
// The binary must be the test command's test build (automation on, the
// solar service at http://127.0.0.1:47811).
import fs from "node:fs";
import path from "node:path";
import { Driver } from "../../tests/support/webdriver";
import { testBinary } from "../../tests/support/kovaplan-process";
import { startFakeSolar } from "../../tests/support/fake-solar";
import { ports } from "../../tests/support/paths";
import { sleep, startDesktop, waitFor } from "../../tests/support/xvfb";

const RUNS = Number(process.env.EXPORT_RUNS ?? 5);
const median = (xs: number[]) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x: number) => `${x.toFixed(0)} ms`;

const desktop = await startDesktop();
const solar = await startFakeSolar({ port: ports.solar });
const driver = await Driver.start(desktop.env);
const session = await driver.session(testBinary);
try {
  await session.waitFor('button[aria-label="Close"]', 60_000);
  await session.navigate("kovaplan://localhost/tools/atlas");
  await session.waitFor('input[aria-label="Latitude"]');
  await (await session.find('input[aria-label="Latitude"]')).sendKeys("13.75");
  await (await session.find('input[aria-label="Longitude"]')).sendKeys("100.5");
  await session.execute(`[...document.querySelectorAll("button")].find((b) => b.textContent === "Search").click()`);
  await waitFor("the charts", async () =>
    (await session.execute<number>(`return document.querySelectorAll("#report .recharts-label-list text").length`)) === 24,
  );
  await (await session.find('input[aria-label="Location"]')).sendKeys("Bench");

  const runs: { total: number; capture: number; encode: number; assemble: number; size: number }[] = [];
  for (let i = 0; i < RUNS + 1; i++) {
    const name = i === 0 ? "Bench_environment.pdf" : `Bench_environment (${i}).pdf`;
    const file = path.join(desktop.downloads, name);
    await waitFor("Download enabled", async () =>
      session.execute<boolean>(`return [...document.querySelectorAll("button")].find((b) => b.textContent === "Download")?.disabled === false`),
    );
    await session.execute(`performance.clearMeasures()`);
    const start = Date.now();
    await session.execute(`[...document.querySelectorAll("button")].find((b) => b.textContent === "Download").click()`);
    // Complete when the file exists and ends with the trailer.
    await waitFor(name, async () => {
      if (!fs.existsSync(file)) return false;
      const bytes = fs.readFileSync(file);
      return bytes.subarray(-6).toString("latin1").includes("%%EOF");
    }, 60_000, 20);
    const total = Date.now() - start;
    const split = await session.execute<Record<string, number>>(`
      const get = (n) => performance.getEntriesByName(n, "measure").at(-1)?.duration ?? NaN;
      return { capture: get("kovaplan-pdf-capture"), encode: get("kovaplan-pdf-encode"), assemble: get("kovaplan-pdf-assemble") };`);
    if (i > 0) runs.push({ total, size: fs.statSync(file).size, capture: split.capture, encode: split.encode, assemble: split.assemble });
    await sleep(200);
  }
  const pick = (k: keyof (typeof runs)[number]) => median(runs.map((r) => r[k]));
  console.log(
    `real window, "Download" → file complete in Downloads: median ${ms(pick("total"))} of ${runs.length}` +
      ` (min ${ms(Math.min(...runs.map((r) => r.total)))}, max ${ms(Math.max(...runs.map((r) => r.total)))}),` +
      ` of which the fixed print-layout wait 500 ms; capture ${ms(pick("capture"))} + JPEG encoding ${ms(pick("encode"))}` +
      ` + PDF assembly and hand-over ${ms(pick("assemble"))}; PDF ${(pick("size") / 1024).toFixed(0)} KiB (target ≤ 2500 ms)`,
  );
} finally {
  await session.close().catch(() => {});
  await driver.stop();
  await solar.close();
  await desktop.stop();
}
