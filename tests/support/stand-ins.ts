import type { BrowserContext } from "playwright-core";
import { ports } from "./paths";

// The test build asks for its services at fixed loopback ports. Stand-ins
// listen wherever the system puts them, and Chromium contexts send the test
// build's requests there, so two runs never fight over a port. The real
// window cannot be rerouted: its tests start the stand-ins on the fixed ports.

const live = new Map<number, number>();
const fixed = new Set<number>(Object.values(ports));

/** Records where the stand-in for a fixed port really listens; returns the undo. */
export function registerStandIn(fixedPort: number, actualPort: number): () => void {
  if (fixedPort !== actualPort) live.set(fixedPort, actualPort);
  return () => {
    if (live.get(fixedPort) === actualPort) live.delete(fixedPort);
  };
}

/** Sends a context's requests for the fixed addresses to the live stand-ins. */
export async function routeStandIns(context: BrowserContext): Promise<void> {
  await context.route(
    (url) => url.hostname === "127.0.0.1" && fixed.has(Number(url.port)),
    async (route) => {
      const url = new URL(route.request().url());
      const actual = live.get(Number(url.port));
      // No stand-in registered: the request goes to the fixed port as before.
      if (actual === undefined) return route.continue();
      url.port = String(actual);
      await route.continue({ url: url.toString() });
    },
  );
}
