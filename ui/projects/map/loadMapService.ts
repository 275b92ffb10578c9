import type { MapServiceBootstrap, MapsNamespace } from "./mapService";

const maxAttempts = 4;
/**
 * A script that has loaded but not called back by then (a captive portal's
 * page, a wrong endpoint's script) counts as a failed attempt. Download time
 * does not count: a slow link is waited for until the script loads or fails.
 */
export const readyTimeLimit = 10_000;

/**
 * Name of attempt n's ready callback under google.maps. Each attempt has its
 * own, so the late script of an abandoned attempt cannot settle a later one.
 */
export function readyCallbackName(attempt: number): string {
  return `__ib__${attempt}`;
}

/**
 * Script address in the shape of the service's own loading bootstrap: only the
 * core library, the attempt's ready callback, and the key only when there is one.
 */
export function mapScriptUrl({ endpoint, key }: MapServiceBootstrap, attempt: number, base = document.baseURI): string {
  const url = new URL(endpoint, base);
  url.searchParams.set("libraries", "core");
  if (key !== "") url.searchParams.set("key", key);
  url.searchParams.set("callback", `google.maps.${readyCallbackName(attempt)}`);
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

/** Whether a script of the service has already run and left its classes or its library loader. */
function libraryPresent(): boolean {
  const maps = mapsObject();
  return typeof maps.Map === "function" || typeof maps.importLibrary === "function";
}

function runAttempt(bootstrap: MapServiceBootstrap, attempt: number): Promise<void> {
  return new Promise((resolve, reject) => {
    const src = mapScriptUrl(bootstrap, attempt);
    const script = document.createElement("script");
    let timer: ReturnType<typeof setTimeout> | undefined;
    // Once settled, the attempt ignores its script: a late load starts no timer, a late callback settles nothing.
    const settle = () => {
      clearTimeout(timer);
      script.onload = script.onerror = null;
    };
    const fail = (error: Error) => {
      settle();
      // A removed script still runs once its download completes.
      script.remove();
      reject(error);
    };
    mapsObject()[readyCallbackName(attempt)] = () => {
      settle();
      resolve();
    };
    script.onload = () => {
      timer = setTimeout(
        () => fail(new Error(`The map service script from ${src} loaded but did not call back within ${readyTimeLimit} ms`)),
        readyTimeLimit,
      );
    };
    script.onerror = () => fail(new Error(`The map service script could not be loaded from ${src}`));
    script.src = src;
    script.async = true;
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
  for (let attempt = 1; ; attempt++) {
    if (libraryPresent()) break;
    try {
      await runAttempt(bootstrap, attempt);
      break;
    } catch (error) {
      // A silent script may have brought the library after all: another one would load it twice.
      if (libraryPresent()) break;
      if (attempt >= maxAttempts) {
        throw new Error(`The map service could not be loaded after ${maxAttempts} attempts`, { cause: error });
      }
      const delay = retryDelay(attempt);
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
