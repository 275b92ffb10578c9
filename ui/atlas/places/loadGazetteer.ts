import { readGazetteer, type Gazetteer } from "./gazetteerFormat";

/** Where the build puts the gazetteer in the bundle. */
export const GAZETTEER_FILE = "/places/gazetteer.txt";

let loading: Promise<Gazetteer> | null = null;

/**
 * The gazetteer, fetched and read once, on the first call: nothing loads it at
 * start-up. A failed load is forgotten, so the next call tries again.
 */
export function loadGazetteer(): Promise<Gazetteer> {
  loading ??= (async () => {
    // The benchmark reads the two measures.
    const start = performance.now();
    const response = await fetch(GAZETTEER_FILE);
    if (!response.ok) throw new Error(`${GAZETTEER_FILE}: status ${response.status}`);
    const text = await response.text();
    const fetched = performance.now();
    const gazetteer = readGazetteer(text);
    performance.measure("kovaplan-gazetteer-fetch", { start, end: fetched });
    performance.measure("kovaplan-gazetteer-read", { start: fetched });
    return gazetteer;
  })();
  loading.catch(() => {
    loading = null;
  });
  return loading;
}
