import type { MapServiceBootstrap, MapsNamespace } from "./mapService";

const maxAttempts = 4;
const readyCallback = "__ib__";
/**
 * A script that has not called back by then (a wrong endpoint, a captive
 * portal's page, a request that never ends) counts as a failed attempt.
 */
export const readyTimeLimit = 10_000;

/**
 * Script address in the shape of the service's own loading bootstrap: only the
 * core library, the ready callback, and the key only when there is one.
 */
export function mapScriptUrl({ endpoint, key }: MapServiceBootstrap, base = document.baseURI): string {
  const url = new URL(endpoint, base);
  url.searchParams.set("libraries", "core");
  if (key !== "") url.searchParams.set("key", key);
  url.searchParams.set("callback", `google.maps.${readyCallback}`);
  return url.toString();
}

/** Delay before the retry that follows failure number n: n × 2^n ms. */
export function retryDelay(failures: number): number {
  return failures * 2 ** failures;
}

type MapsHolder = { google?: { maps?: Partial<MapsNamespace> & Record<string, unknown> } };

function mapsObject(): Partial<MapsNamespace> & Record<string, unknown> {
  const holder = window as unknown as MapsHolder;
  holder.google ??= {};
  holder.google.maps ??= {};
  return holder.google.maps;
}

function insertScript(src: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    const fail = (error: Error) => {
      clearTimeout(timer);
      script.remove();
      reject(error);
    };
    const timer = setTimeout(
      () => fail(new Error(`The map service script from ${src} did not call back within ${readyTimeLimit} ms`)),
      readyTimeLimit,
    );
    script.src = src;
    script.async = true;
    mapsObject()[readyCallback] = () => {
      clearTimeout(timer);
      resolve();
    };
    script.onerror = () => fail(new Error(`The map service script could not be loaded from ${src}`));
    document.head.append(script);
  });
}

function wait(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function classesOf(maps: Partial<MapsNamespace>): Promise<MapsNamespace> {
  // Services that load on demand hand out the map classes per library.
  if (typeof maps.Map !== "function" && typeof maps.importLibrary === "function") {
    await maps.importLibrary("maps");
  }
  if (typeof maps.Map !== "function" || typeof maps.OverlayView !== "function") {
    throw new Error("The map service script loaded without its map classes");
  }
  return maps as MapsNamespace;
}

async function load(bootstrap: MapServiceBootstrap): Promise<MapsNamespace> {
  const existing = mapsObject();
  if (typeof existing.Map === "function") return classesOf(existing);
  const src = mapScriptUrl(bootstrap);
  for (let failures = 0; ; ) {
    try {
      await insertScript(src);
      break;
    } catch (error) {
      failures += 1;
      if (failures >= maxAttempts) {
        throw new Error(`The map service could not be loaded after ${maxAttempts} attempts`, { cause: error });
      }
      const delay = retryDelay(failures);
      console.warn(`Failed to load the map service script, retrying in ${delay} ms.`);
      await wait(delay);
    }
  }
  return classesOf(mapsObject());
}

let loading: Promise<MapsNamespace> | undefined;

/**
 * Loads the map service once per run. A run that failed stays failed: later
 * calls get the same rejection at once and make no new request.
 */
export function loadMapService(bootstrap: MapServiceBootstrap): Promise<MapsNamespace> {
  loading ??= load(bootstrap);
  return loading;
}
