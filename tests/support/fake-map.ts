import http from "node:http";
import type { AddressInfo } from "node:net";
import { ports } from "./paths";
import { registerStandIn } from "./stand-ins";

// A stand-in for the map service's script at the address the test build
// points at. It serves a small script with the part of the service's interface the
// site map uses (Map, LatLng, OverlayView, event) and Web Mercator geometry,
// so a test can ask where the map shows a point. Everything the page does with
// it is recorded on window.__fakeMaps; every script request is recorded here.

export type FakeMapMode =
  /** Answers with the script; the map classes are there once it has loaded. */
  | "ok"
  /** Answers with the script, but the map classes come only through importLibrary("maps"). */
  | "on-demand"
  /** Answers 503, so the script element fails to load. */
  | "fail"
  /** Answers as "ok", but only after 800 ms. */
  | "slow"
  /** Answers 200 with a script that runs but never calls the ready callback. */
  | "silent"
  /** Starts answering as "ok" but holds the rest of the script back until `release()`, as a slow link. */
  | "held";

export interface FakeMapServer {
  readonly url: string;
  /** Query strings of the script requests, oldest first. */
  readonly requests: URLSearchParams[];
  /** When each request arrived (performance.now() of this process). */
  readonly requestTimes: number[];
  /** Switches the mode; with `requests`, only for that many requests, then back to "ok". */
  setMode(mode: FakeMapMode, requests?: number): void;
  /** Completes the scripts held back so far. */
  release(): void;
  /** Back to "ok" with no recorded requests. */
  reset(): void;
  close(): Promise<void>;
}

const script = (onDemand: boolean) => `(() => {
  const source = document.currentScript.src;
  const params = new URL(source).searchParams;
  const TILE = 256;
  const state = (window.__fakeMaps = { source, maps: [], cleared: 0, removedOverlays: 0, libraries: [] });

  function world(lat, lng, zoom) {
    const scale = TILE * 2 ** zoom;
    const s = Math.min(Math.max(Math.sin((lat * Math.PI) / 180), -0.9999), 0.9999);
    return { x: ((lng + 180) / 360) * scale, y: (0.5 - Math.log((1 + s) / (1 - s)) / (4 * Math.PI)) * scale };
  }

  class LatLng {
    constructor(lat, lng) { this._lat = lat; this._lng = lng; }
    lat() { return this._lat; }
    lng() { return this._lng; }
  }

  class FakeMap {
    constructor(div, options) {
      this.div = div;
      this.options = JSON.parse(JSON.stringify(options));
      this.center = { lat: options.center.lat, lng: options.center.lng };
      this.zoom = options.zoom;
      this.overlays = new Set();
      this.surface = document.createElement("div");
      this.surface.setAttribute("data-fake-map", String(state.maps.length));
      this.surface.style.cssText = "position:absolute;inset:0;overflow:hidden;background:#aadaff";
      const pane = document.createElement("div");
      pane.style.cssText = "position:absolute;left:0;top:0;width:0;height:0";
      this.panes = { overlayMouseTarget: pane };
      this.surface.append(pane);
      div.style.position = "relative";
      div.append(this.surface);
      state.maps.push(this);
    }
    getDiv() { return this.div; }
    getCenter() { return new LatLng(this.center.lat, this.center.lng); }
    getZoom() { return this.zoom; }
    setCenter(center) { this.center = { lat: center.lat, lng: center.lng }; this.redraw(); }
    setZoom(zoom) { this.zoom = Math.max(zoom, this.options.minZoom ?? 0); this.redraw(); }
    redraw() { for (const overlay of this.overlays) overlay.draw(); }
    /** Pixel of a point relative to the map's top-left corner. */
    toDivPixel(lat, lng) {
      const a = world(lat, lng, this.zoom);
      const c = world(this.center.lat, this.center.lng, this.zoom);
      return { x: a.x - c.x + this.div.clientWidth / 2, y: a.y - c.y + this.div.clientHeight / 2 };
    }
    /** Where the map shows a point, in viewport coordinates. */
    screenPoint(lat, lng) {
      const box = this.div.getBoundingClientRect();
      const p = this.toDivPixel(lat, lng);
      return { x: box.left + p.x, y: box.top + p.y };
    }
  }

  class OverlayView {
    setMap(map) {
      if (this._map) {
        this._map.overlays.delete(this);
        if (this.onRemove) this.onRemove();
        state.removedOverlays++;
      }
      this._map = map;
      if (map) {
        map.overlays.add(this);
        if (this.onAdd) this.onAdd();
        if (this.draw) this.draw();
      }
    }
    getMap() { return this._map; }
    getPanes() { return this._map ? this._map.panes : null; }
    getProjection() {
      const map = this._map;
      return map ? { fromLatLngToDivPixel: (latLng) => map.toDivPixel(latLng.lat(), latLng.lng()) } : null;
    }
  }

  const maps = (window.google = window.google || {}).maps = window.google.maps || {};
  const classes = { Map: FakeMap, LatLng, OverlayView };
  maps.event = { clearInstanceListeners() { state.cleared++; } };
  maps.importLibrary = async (name) => {
    state.libraries.push(name);
    if (name === "maps") Object.assign(maps, classes);
    return classes;
  };
  if (!${onDemand}) Object.assign(maps, classes);

  const callback = params.get("callback");
  setTimeout(() => {
    const fn = callback && callback.split(".").reduce((at, part) => (at ? at[part] : undefined), window);
    if (typeof fn === "function") fn();
  }, 0);
})();
`;

// `url` is the address the test build uses; the server listens on a free port
// unless one is given, and Chromium contexts are routed to it.
export async function startFakeMap(options: { port?: number } = {}): Promise<FakeMapServer> {
  let mode: FakeMapMode = "ok";
  let remaining = Infinity;
  const requests: URLSearchParams[] = [];
  const requestTimes: number[] = [];
  let held: (() => void)[] = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    if (url.pathname !== "/maps/api/js") {
      res.writeHead(404).end();
      return;
    }
    requests.push(url.searchParams);
    requestTimes.push(performance.now());
    const current = mode;
    if (--remaining <= 0) mode = "ok";
    if (current === "fail") {
      res.writeHead(503, { "Content-Type": "text/plain", "Cache-Control": "no-store" }).end("unavailable");
      return;
    }
    if (current === "silent") {
      res
        .writeHead(200, { "Content-Type": "text/javascript", "Cache-Control": "no-store" })
        .end("window.__silentMapScripts = (window.__silentMapScripts || 0) + 1;");
      return;
    }
    const answer = () =>
      res
        .writeHead(200, { "Content-Type": "text/javascript", "Cache-Control": "no-store" })
        .end(script(current === "on-demand"));
    if (current === "slow") setTimeout(answer, 800);
    else if (current === "held") {
      const text = script(false);
      const half = text.length >> 1;
      res.writeHead(200, { "Content-Type": "text/javascript", "Cache-Control": "no-store" });
      res.write(text.slice(0, half));
      held.push(() => res.destroyed || res.end(text.slice(half)));
    } else answer();
  });
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port ?? 0, "127.0.0.1", resolve);
  });
  const unregister = registerStandIn(ports.map, (server.address() as AddressInfo).port);
  return {
    url: `http://127.0.0.1:${ports.map}/maps/api/js`,
    requests,
    requestTimes,
    setMode(next, requests = Infinity) {
      mode = next;
      remaining = requests;
    },
    release() {
      const waiting = held;
      held = [];
      waiting.forEach((finish) => finish());
    },
    reset() {
      held = [];
      mode = "ok";
      remaining = Infinity;
      requests.length = 0;
      requestTimes.length = 0;
    },
    close: () =>
      new Promise<void>((resolve) => {
        unregister();
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
