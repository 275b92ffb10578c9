// Place suggestions in Debian's Chromium against the built interface. Prints
// figures; asserts nothing.
//
//   KOVAPLAN_DIST=build/test-build/dist npx tsx bench/places/run.ts
//
// Cold: a new browser context (nothing cached), the Atlas open, then Location
// focused and "Lj" typed: from the focus to the first frame after the list
// appeared, fetching and reading the gazetteer's shard for "l" included.
// Keystrokes: each letter of a few names typed one by one, from the input
// event to the first frame after the new list reached the page; a name's first
// two letters load another shard and are counted apart, the later letters
// search a loaded one. Memory: the page's JavaScript heap with the array
// buffers, after a full collection, before the focus and after the first list.
import type { BrowserContext, Page } from "playwright-core";
import { launchChromium } from "../../tests/support/chromium";
import { distDir } from "../../tests/support/paths";
import { serveDist } from "../../tests/support/static-server";

const COLD_RUNS = Number(process.env.COLD_RUNS ?? 5);
// The largest shard is that of "s": COLD_TEXT=Sa shows the slowest cold list.
const COLD_TEXT = process.env.COLD_TEXT ?? "Lj";
const NAMES = ["Sao Paulo", "Chiang Mai", "Ljubljana", "Lisbon", "Ispra", "Santa Cruz"];

const median = (xs: number[]) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x: number) => `${x.toFixed(1)} ms`;
const mb = (x: number) => `${(x / 1e6).toFixed(1)} MB`;
const spread = (xs: number[], unit: (x: number) => string) =>
  `median ${unit(median(xs))} of ${xs.length} (min ${unit(Math.min(...xs))}, max ${unit(Math.max(...xs))})`;

const server = await serveDist(distDir);
const browser = await launchChromium();

// In the page: types each text into Location as input events (the way React
// hears typing), each as soon as the list for the one before has been drawn,
// and returns, per text, the time from its input event to the first frame
// after its list reached the page (NaN when no list came within 2 s). The
// first text starts with focusing the field.
// "shown": to the list's commit in the page, the work itself; "drawn": on to
// the next frame, which adds the wait for the display's refresh.
function typeInPage(page: Page, texts: string[]): Promise<{ shown: number; drawn: number }[]> {
  return page.evaluate(async (texts) => {
    const input = document.querySelector<HTMLInputElement>('input[placeholder="Location"]')!;
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
    const listDrawn = () =>
      new Promise<[number, number]>((resolve) => {
        const timer = setTimeout(() => {
          observer.disconnect();
          resolve([NaN, NaN]);
        }, 2000);
        const observer = new PerformanceObserver((list) => {
          const [mark] = list.getEntriesByName("kovaplan-places-shown");
          if (!mark) return;
          observer.disconnect();
          clearTimeout(timer);
          requestAnimationFrame(() => resolve([mark.startTime, performance.now()]));
        });
        observer.observe({ type: "mark" });
      });
    const times: { shown: number; drawn: number }[] = [];
    for (const [i, text] of texts.entries()) {
      const drawn = listDrawn();
      const start = performance.now();
      if (i === 0) input.focus();
      setValue.call(input, text);
      input.dispatchEvent(new Event("input", { bubbles: true }));
      const [shownAt, drawnAt] = await drawn;
      times.push({ shown: shownAt - start, drawn: drawnAt - start });
    }
    return times;
  }, texts);
}

async function heapBytes(page: Page): Promise<number> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("HeapProfiler.collectGarbage");
  const usage = (await cdp.send("Runtime.getHeapUsage")) as { usedSize: number; backingStorageSize?: number; embedderHeapUsedSize?: number };
  await cdp.detach();
  return usage.usedSize + (usage.backingStorageSize ?? 0) + (usage.embedderHeapUsedSize ?? 0);
}

async function openAtlas(): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript("window.__name = (f) => f;");
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.goto(`${server.url}/tools/atlas`);
  await page.getByPlaceholder("Location").waitFor();
  return { context, page };
}

try {
  const cold: number[] = [];
  const fetches: number[] = [];
  const reads: number[] = [];
  const added: number[] = [];
  const keystrokes: number[] = [];
  const keystrokeFrames: number[] = [];
  const newShard: number[] = [];
  const addedByFour: number[] = [];
  for (let run = 0; run < COLD_RUNS; run++) {
    const { context, page } = await openAtlas();
    const before = await heapBytes(page);
    cold.push((await typeInPage(page, [COLD_TEXT]))[0].drawn);
    added.push((await heapBytes(page)) - before);
    const split = await page.evaluate(() =>
      ["kovaplan-gazetteer-fetch", "kovaplan-gazetteer-read"].map((n) => performance.getEntriesByName(n, "measure")[0]?.duration ?? NaN),
    );
    fetches.push(split[0]);
    reads.push(split[1]);

    // "Sa" loads the shard for "s"; "Sao", "Sao ", … search it.
    for (const name of NAMES) {
      const steps = [...name].map((_, i) => name.slice(0, i + 1)).slice(2);
      for (const [i, t] of (await typeInPage(page, steps)).entries()) {
        if (!Number.isFinite(t.drawn)) continue;
        if (i === 0) {
          newShard.push(t.drawn);
          continue;
        }
        keystrokes.push(t.shown);
        keystrokeFrames.push(t.drawn);
      }
    }
    addedByFour.push((await heapBytes(page)) - before);
    await context.close();
  }
  console.log(`cold: focus on Location, ${JSON.stringify(COLD_TEXT)} → first list drawn: ${spread(cold, ms)}`);
  console.log(`  of which fetching the shard ${spread(fetches, ms)}; reading it ${spread(reads, ms)}`);
  console.log(`first two letters of another name (another shard, loaded then) → list drawn: ${spread(newShard, ms)}`);
  console.log(`keystroke → new list in the page: ${spread(keystrokes, ms)}`);
  console.log(`keystroke → next frame drawn with it: ${spread(keystrokeFrames, ms)}`);
  console.log(`JavaScript heap added by the first shard: ${spread(added, mb)}`);
  console.log(`  and by the four shards the six names load (l, s, c, i): ${spread(addedByFour, mb)}`);
} finally {
  await browser.close();
  await server.close();
}
