import http from "node:http";
import type { AddressInfo } from "node:net";
import { ports } from "./paths";
import { registerStandIn } from "./stand-ins";

// A stand-in for the external report tool at the address the test build
// points at. Each page it serves says which load it is, so a test can tell a fresh
// load from a kept one.

export type ReportToolMode =
  /** Serves the tool's page. */
  | "ok"
  /** Drops every connection, as an unreachable host would. */
  | "down"
  /** Serves the page but forbids showing it in a frame. */
  | "no-framing";

export interface ReportToolServer {
  readonly url: string;
  /** Number of page requests since the last reset. */
  readonly loads: number;
  setMode(mode: ReportToolMode): void;
  reset(): void;
  close(): Promise<void>;
}

const page = (load: number) => `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Report tool</title></head>
<body style="margin:0;font:16px sans-serif;background:#f4f7f0">
<h1 id="load" style="margin:0;padding:16px">load ${load}</h1>
<div id="tall" style="height:3000px;background:linear-gradient(#f4f7f0,#c8d6b9)"></div>
</body></html>`;

// `url` is the address the test build uses; the server listens on a free port
// unless one is given, and Chromium contexts are routed to it.
export async function startReportTool(options: { port?: number } = {}): Promise<ReportToolServer> {
  let mode: ReportToolMode = "ok";
  let loads = 0;
  const server = http.createServer((req, res) => {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    if (url.pathname !== "/report/") {
      res.writeHead(404).end();
      return;
    }
    if (mode === "down") {
      req.socket.destroy();
      return;
    }
    loads += 1;
    const headers: Record<string, string> = { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-store" };
    if (mode === "no-framing") headers["X-Frame-Options"] = "DENY";
    res.writeHead(200, headers).end(page(loads));
  });
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port ?? 0, "127.0.0.1", resolve);
  });
  const unregister = registerStandIn(ports.reportTool, (server.address() as AddressInfo).port);
  return {
    url: `http://127.0.0.1:${ports.reportTool}/report/`,
    get loads() {
      return loads;
    },
    setMode(next) {
      mode = next;
    },
    reset() {
      mode = "ok";
      loads = 0;
    },
    close: () =>
      new Promise<void>((resolve) => {
        unregister();
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
