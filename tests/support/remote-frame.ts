import http from "node:http";
import type { AddressInfo } from "node:net";
import type { Session } from "./webdriver";

// A page of another origin on a local port, put into the interface as a frame.

export interface RemotePage {
  url: string; // http://127.0.0.1:<port>/
  close(): void;
}

// Serves `html` for every path, or lets `handle` answer.
export async function serveRemotePage(html: string, handle?: http.RequestListener): Promise<RemotePage> {
  const server = http.createServer(
    handle ??
      ((_req, res) => {
        res.writeHead(200, { "Content-Type": "text/html" });
        res.end(html);
      }),
  );
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return { url: `http://127.0.0.1:${port}/`, close: () => server.close() };
}

// Adds an iframe of `url` to the top page and returns it, loaded, as a
// WebDriver element; `style` places it where a click can reach it.
export function openFrame(session: Session, url: string, style = ""): Promise<unknown> {
  return session.executeAsync<unknown>(
    `
    const [src, style, done] = arguments;
    const f = document.createElement("iframe");
    f.src = src;
    f.style.cssText = style;
    f.onload = () => done(f);
    document.body.appendChild(f);`,
    url,
    style,
  );
}
