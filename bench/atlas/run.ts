// Atlas benchmarks in Debian's Chromium against the built interface and the
// local solar stand-in. Prints figures; asserts nothing.
//
//   KOVAPLAN_DIST=build-atlas/dist npx tsx bench/atlas/run.ts
//
// The dist must be built with KOVAPLAN_SOLAR_SERVICE_ADDRESS=http://127.0.0.1:47811.
import fs from "node:fs";
import path from "node:path";
import type { Page } from "playwright-core";
import { launchChromium } from "../../tests/support/chromium";
import { distDir, repoRoot } from "../../tests/support/paths";
import { serveDist } from "../../tests/support/static-server";
import { solarSample, startFakeSolar } from "../../tests/support/fake-solar";

const SEARCH_RUNS = Number(process.env.SEARCH_RUNS ?? 10);
const EXPORT_RUNS = Number(process.env.EXPORT_RUNS ?? 5);

const median = (xs: number[]) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x: number) => `${x.toFixed(0)} ms`;

const server = await serveDist(distDir);
const fake = await startFakeSolar();
const browser = await launchChromium();
const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
// tsx keeps function names with a helper that functions sent to the page expect.
await context.addInitScript("window.__name = (f) => f;");
const page: Page = await context.newPage();
page.on("pageerror", (e) => console.error("page error:", e.message));

// Two answers that differ in January's temperature, so every search redraws the table.
const answers = [solarSample(), solarSample()];
(answers[1].monthly.data.TEMP as number[])[0] = 11.11;
const firstTemp = ["21.96", "11.11"];

try {
  await page.goto(`${server.url}/tools/atlas`);
  await page.getByPlaceholder("Latitude").fill("13.75");
  await page.getByPlaceholder("Longitude").fill("100.5");

  // Search: press → the table body holds the new values and a frame has been drawn.
  const searches: number[] = [];
  for (let i = 0; i < SEARCH_RUNS + 1; i++) {
    fake.setAnswer({ body: answers[i % 2] });
    const took = await page.evaluate(async (expected) => {
      const button = [...document.querySelectorAll("button")].find((b) => b.textContent === "Search")!;
      const cell = () => document.querySelector("#report tbody tr td:last-child")?.textContent;
      const start = performance.now();
      button.click();
      await new Promise<void>((resolve) => {
        const check = () => (cell() === expected ? resolve() : requestAnimationFrame(check));
        check();
      });
      await new Promise((r) => requestAnimationFrame(() => r(null)));
      return performance.now() - start;
    }, firstTemp[i % 2]);
    if (i > 0) searches.push(took); // the first one warms up the page
  }
  console.log(`search → table drawn: median ${ms(median(searches))} of ${searches.length} (min ${ms(Math.min(...searches))}, max ${ms(Math.max(...searches))})`);

  await page.waitForFunction(() => document.querySelectorAll("#report .recharts-label-list text").length === 24);
  await page.getByPlaceholder("Location").fill("Bench");

  // Export: "Download" → the file saved, at scale 3 for the 1150 px report.
  const exports: { total: number; capture: number; encode: number; assemble: number; size: number }[] = [];
  for (let i = 0; i < EXPORT_RUNS + 1; i++) {
    await page.evaluate(() => performance.clearMeasures());
    const saved = page.waitForEvent("download");
    const start = Date.now();
    await page.getByRole("button", { name: "Download", exact: true }).click();
    const d = await saved;
    const file = await d.path();
    const total = Date.now() - start;
    const size = fs.statSync(file!).size;
    const split = await page.evaluate(() => {
      const get = (n: string) => performance.getEntriesByName(n, "measure").at(-1)?.duration ?? NaN;
      return { capture: get("kovaplan-pdf-capture"), encode: get("kovaplan-pdf-encode"), assemble: get("kovaplan-pdf-assemble") };
    });
    await page.getByRole("button", { name: "Download", exact: true }).waitFor({ state: "visible" });
    await page.waitForFunction(() => !(document.querySelector("#report") as HTMLElement).className.includes("1150"));
    if (i > 0) exports.push({ total, size, ...split });
  }
  const pick = (k: keyof (typeof exports)[number]) => median(exports.map((e) => e[k]));
  const build = pick("capture") + pick("encode") + pick("assemble");
  console.log(
    `export "Download" → saved file: median ${ms(pick("total"))} of ${exports.length}, of which the fixed print-layout wait 500 ms;` +
      ` build ${ms(build)} = capture ${ms(pick("capture"))} + JPEG encoding ${ms(pick("encode"))} + PDF assembly and save ${ms(pick("assemble"))};` +
      ` PDF ${(pick("size") / 1024).toFixed(0)} KiB`,
  );

  // The plain reference pipeline on the same print layout: element-to-image at
  // scale 3, each band through a JPEG data URL at quality 1, then jsPDF.
  await page.addScriptTag({ path: path.join(repoRoot, "node_modules/html2canvas/dist/html2canvas.min.js") });
  await page.addScriptTag({ path: path.join(repoRoot, "node_modules/jspdf/dist/jspdf.umd.min.js") });
  await page.evaluate(() => {
    const report = document.getElementById("report")!;
    report.className = "mx-auto w-[1150px]";
    (report.firstElementChild as HTMLElement).className = "";
  });
  await page.waitForTimeout(700);
  const reference: { total: number; capture: number; encode: number; pdf: number; size: number; height: number }[] = [];
  for (let i = 0; i < EXPORT_RUNS + 1; i++) {
    const r = await page.evaluate(async () => {
      type H2C = (el: HTMLElement, o: object) => Promise<HTMLCanvasElement>;
      const html2canvas = (window as unknown as { html2canvas: H2C }).html2canvas;
      const { jsPDF } = (window as unknown as { jspdf: { jsPDF: new (o: object) => any } }).jspdf;
      const k = 3.77952755906;
      const s = 3;
      const t0 = performance.now();
      const canvas = await html2canvas(document.getElementById("report")!, { scale: s, useCORS: true, logging: false });
      const t1 = performance.now();
      const pdf = new jsPDF({ format: "A4", orientation: "portrait", unit: "mm" });
      const Wp = pdf.internal.pageSize.getWidth();
      const Hp = pdf.internal.pageSize.getHeight();
      const aw = (Wp - 40) * k;
      const ah = (Hp - 40) * k;
      const w0 = canvas.width / s;
      const f = w0 > aw ? w0 / aw : 1;
      const P = ah * s * f;
      const n = Math.ceil(canvas.height / P);
      let encode = 0;
      let place = 0;
      for (let p = 1; p <= n; p++) {
        const e0 = performance.now();
        const y = P * (p - 1);
        const h = canvas.height < P ? canvas.height : Math.min(canvas.height - y, P);
        const band = document.createElement("canvas");
        band.width = canvas.width;
        band.height = Math.floor(h);
        band.getContext("2d")!.drawImage(canvas, 0, y, canvas.width, h, 0, 0, canvas.width, h);
        const url = band.toDataURL("image/jpeg", 1);
        const e1 = performance.now();
        if (p > 1) pdf.addPage("A4", "portrait");
        pdf.setPage(p);
        pdf.addImage(url, "JPEG", 20, 20, band.width / (s * k * f), band.height / (s * k * f));
        place += performance.now() - e1;
        encode += e1 - e0;
      }
      const a0 = performance.now();
      const blob: Blob = pdf.output("blob");
      place += performance.now() - a0;
      return { total: performance.now() - t0, capture: t1 - t0, encode, pdf: place, size: blob.size, height: canvas.height };
    });
    if (i > 0) reference.push(r);
  }
  const ref = (k: keyof (typeof reference)[number]) => median(reference.map((e) => e[k]));
  console.log(
    `reference pipeline: median ${ms(ref("total"))} of ${reference.length} = capture ${ms(ref("capture"))} + JPEG data URLs ${ms(ref("encode"))}` +
      ` + jsPDF ${ms(ref("pdf"))}; PDF ${(ref("size") / 1024).toFixed(0)} KiB; image 3450 × ${ref("height")} px`,
  );
  console.log(`build / reference: ${(build / ref("total")).toFixed(2)} (target ≤ 0.60); Download → saved file ${ms(pick("total"))} (target ≤ 2500 ms)`);
} finally {
  await browser.close();
  await fake.close();
  await server.close();
}
