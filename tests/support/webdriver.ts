import { spawn, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import { stopProcess, waitFor } from "./xvfb";

// A small W3C WebDriver client for WebKitWebDriver (package webkit2gtk-driver),
// which starts the automation build of kovaplan and drives its real window.

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address() as net.AddressInfo;
      server.close(() => resolve(port));
    });
    server.on("error", reject);
  });
}

export class Driver {
  private output = "";
  private constructor(
    readonly process: ChildProcess,
    readonly url: string,
  ) {
    process.stdout!.on("data", (c: Buffer) => (this.output += c.toString()));
    process.stderr!.on("data", (c: Buffer) => (this.output += c.toString()));
  }

  // Output of the driver and of the program it started (which inherits it).
  log(): string {
    return this.output;
  }

  static async start(env: NodeJS.ProcessEnv): Promise<Driver> {
    const port = await freePort();
    const child = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], { env, stdio: ["ignore", "pipe", "pipe"] });
    const driver = new Driver(child, `http://127.0.0.1:${port}`);
    await waitFor("WebKitWebDriver", async () => {
      const res = await fetch(`${driver.url}/status`).catch(() => undefined);
      return res?.ok;
    }, 15_000);
    return driver;
  }

  async session(binary: string, args: string[] = ["--automation"]): Promise<Session> {
    const body = {
      capabilities: {
        alwaysMatch: {
          "webkitgtk:browserOptions": { binary, args },
          pageLoadStrategy: "normal",
        },
      },
    };
    const value = await request<{ sessionId: string }>(`${this.url}/session`, "POST", body);
    return new Session(`${this.url}/session/${value.sessionId}`, () => this.programsEnded());
  }

  // The driver starts the program as its child; after a session ends, the
  // next one must not meet the old window.
  private async programsEnded(): Promise<void> {
    const pid = this.process.pid;
    if (pid === undefined || this.process.exitCode !== null) return;
    await waitFor("the driven program to end", async () => {
      try {
        return fs.readFileSync(`/proc/${pid}/task/${pid}/children`, "utf8").trim() === "";
      } catch {
        return true; // the driver itself has gone
      }
    });
  }

  async stop(): Promise<void> {
    await stopProcess(this.process);
  }
}

export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
  }
}

async function request<T>(url: string, method: string, body?: unknown, timeoutMs = 90_000): Promise<T> {
  const res = await fetch(url, {
    method,
    signal: AbortSignal.timeout(timeoutMs),
    headers: body === undefined ? undefined : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = (await res.json().catch(() => ({}))) as { value?: { error?: string; message?: string } & T };
  if (!res.ok || (json.value && typeof json.value === "object" && "error" in json.value && json.value.error)) {
    throw new WebDriverError(json.value?.error ?? String(res.status), json.value?.message ?? "");
  }
  return json.value as T;
}

export class Element {
  constructor(
    readonly session: Session,
    readonly id: string,
  ) {}

  rect(): Promise<Rect> {
    return this.session.call<Rect>("GET", `/element/${this.id}/rect`);
  }

  click(timeoutMs?: number): Promise<void> {
    return this.session.call("POST", `/element/${this.id}/click`, {}, timeoutMs);
  }

  text(): Promise<string> {
    return this.session.call<string>("GET", `/element/${this.id}/text`);
  }

  attribute(name: string): Promise<string | null> {
    return this.session.call<string | null>("GET", `/element/${this.id}/attribute/${name}`);
  }

  sendKeys(text: string): Promise<void> {
    return this.session.call("POST", `/element/${this.id}/value`, { text });
  }

  clear(): Promise<void> {
    return this.session.call("POST", `/element/${this.id}/clear`, {});
  }

  toJSON(): Record<string, string> {
    return { [ELEMENT]: this.id };
  }
}

export class Session {
  constructor(
    readonly base: string,
    private readonly ended: () => Promise<void> = async () => undefined,
  ) {}

  call<T = void>(method: string, path: string, body?: unknown, timeoutMs?: number): Promise<T> {
    return request<T>(`${this.base}${path}`, method, body, timeoutMs);
  }

  private wrap(value: unknown): unknown {
    if (value && typeof value === "object") {
      if (ELEMENT in (value as Record<string, unknown>)) return new Element(this, (value as Record<string, string>)[ELEMENT]);
      if (Array.isArray(value)) return value.map((v) => this.wrap(v));
    }
    return value;
  }

  async execute<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return this.wrap(await this.call("POST", "/execute/sync", { script, args })) as T;
  }

  // The script's last argument is the callback that ends it.
  async executeAsync<T = unknown>(script: string, ...args: unknown[]): Promise<T> {
    return this.wrap(await this.call("POST", "/execute/async", { script, args })) as T;
  }

  navigate(url: string): Promise<void> {
    return this.call("POST", "/url", { url });
  }

  currentUrl(): Promise<string> {
    return this.call<string>("GET", "/url");
  }

  refresh(): Promise<void> {
    return this.call("POST", "/refresh", {});
  }

  back(): Promise<void> {
    return this.call("POST", "/back", {});
  }

  async find(css: string): Promise<Element> {
    const value = await this.call<Record<string, string>>("POST", "/element", { using: "css selector", value: css });
    return new Element(this, value[ELEMENT]);
  }

  async findAll(css: string): Promise<Element[]> {
    const value = await this.call<Record<string, string>[]>("POST", "/elements", { using: "css selector", value: css });
    return value.map((v) => new Element(this, v[ELEMENT]));
  }

  async waitFor(css: string, timeoutMs = 30_000): Promise<Element> {
    return waitFor(`element ${css}`, async () => (await this.findAll(css))[0], timeoutMs, 200);
  }

  async byXPath(xpath: string): Promise<Element[]> {
    const value = await this.call<Record<string, string>[]>("POST", "/elements", { using: "xpath", value: xpath });
    return value.map((v) => new Element(this, v[ELEMENT]));
  }

  windowRect(): Promise<Rect> {
    return this.call<Rect>("GET", "/window/rect");
  }

  async close(): Promise<void> {
    await this.call("DELETE", "", undefined, 30_000).catch(() => undefined);
    await this.ended();
  }
}
