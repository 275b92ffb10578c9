import { readGazetteer, type Gazetteer } from "./gazetteerFormat";
import { shardFile, shardOfQuery } from "./placeShards";

const loading = new Map<string, Promise<Gazetteer>>();
const loaded = new Map<string, Gazetteer>();

/** The shard a search for `typed` runs in, if it has been loaded already. */
export function loadedGazetteer(typed: string): Gazetteer | undefined {
  const key = shardOfQuery(typed);
  return key === null ? undefined : loaded.get(key);
}

/**
 * The gazetteer shard a search for `typed` runs in (see `placeShards`),
 * fetched and read once, on the first call for it: nothing loads at start-up.
 * Null when the text folds to nothing. A failed load is forgotten, so the
 * next call tries again.
 */
export function loadGazetteer(typed: string): Promise<Gazetteer> | null {
  const key = shardOfQuery(typed);
  if (key === null) return null;
  let shard = loading.get(key);
  if (!shard) {
    shard = (async () => {
      // The benchmark reads the two measures.
      const start = performance.now();
      const file = shardFile(key);
      const response = await fetch(file);
      if (!response.ok) throw new Error(`${file}: status ${response.status}`);
      const text = await response.text();
      const fetched = performance.now();
      const gazetteer = readGazetteer(text);
      performance.measure("kovaplan-gazetteer-fetch", { start, end: fetched });
      performance.measure("kovaplan-gazetteer-read", { start: fetched });
      loaded.set(key, gazetteer);
      return gazetteer;
    })();
    loading.set(key, shard);
    shard.catch(() => loading.delete(key));
  }
  return shard;
}
