import { spawn, execFile, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { capture } from "../../tools/screen/capture";
import { isMissingProgram, requireProgram } from "../../tools/screen/programs";
import { distinctColours, pixelAt, screenColours } from "../../tools/screen/xwd";

export { MissingProgramError, requireProgram } from "../../tools/screen/programs";

const run = promisify(execFile);

// A private X desktop for one test file: Xvfb with openbox as the window
// manager, and HOME plus the XDG folders in a fresh temporary directory.
export interface Desktop {
  display: string;
  home: string;
  env: NodeJS.ProcessEnv;
  downloads: string;
  dataHome: string;
  stop(): Promise<void>;
}

export const SCREEN = { width: 1280, height: 1024 } as const;

export function userDirs(home: string): NodeJS.ProcessEnv {
  const dirs = {
    HOME: home,
    XDG_DATA_HOME: path.join(home, ".local/share"),
    XDG_CONFIG_HOME: path.join(home, ".config"),
    XDG_CACHE_HOME: path.join(home, ".cache"),
    XDG_STATE_HOME: path.join(home, ".local/state"),
    XDG_RUNTIME_DIR: path.join(home, "runtime"),
  };
  for (const dir of Object.values(dirs)) fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
  return dirs;
}

function cleanEnv(): NodeJS.ProcessEnv {
  const env = { ...process.env };
  for (const name of ["DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY"]) delete env[name];
  for (const name of Object.keys(env)) if (name.startsWith("XDG_")) delete env[name];
  return env;
}

export async function startDesktop(): Promise<Desktop> {
  for (const program of ["Xvfb", "openbox", "xprop", "xdotool", "xwininfo", "xwd"]) requireProgram(program);
  const home = fs.mkdtempSync(path.join(os.tmpdir(), "kovaplan-desktop-"));
  // -noreset: by default the server starts afresh whenever its last client
  // leaves, which can happen between two probes before the window manager has
  // connected, and takes its root settings with it.
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", `${SCREEN.width}x${SCREEN.height}x24`, "-nolisten", "tcp", "-noreset"], {
    stdio: ["ignore", "ignore", "pipe", "pipe"],
  });
  const display = await new Promise<string>((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("Xvfb did not report a display")), 15_000);
    xvfb.stdio[3]!.on("data", (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes("\n")) {
        clearTimeout(timer);
        resolve(`:${text.trim()}`);
      }
    });
    xvfb.on("exit", (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  const env: NodeJS.ProcessEnv = { ...cleanEnv(), ...userDirs(home), DISPLAY: display, NO_AT_BRIDGE: "1" };
  const wm = spawn("openbox", ["--sm-disable"], { env, stdio: "ignore" });
  // The window manager is up once it has announced itself on the root window.
  await waitFor("openbox to manage the screen", async () => {
    if (wm.exitCode !== null) throw new Error(`openbox ended with status ${wm.exitCode}`);
    const { stdout } = await run("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { env }).catch(unlessMissing({ stdout: "" }));
    return stdout.includes("window id");
  }, 30_000);
  const downloads = path.join(home, "Downloads");
  return {
    display,
    home,
    env,
    downloads,
    dataHome: env.XDG_DATA_HOME!,
    async stop() {
      await stopProcess(wm);
      await stopProcess(xvfb);
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

export interface Point {
  x: number;
  y: number;
}

export function sleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

export async function stopProcess(child: ChildProcess, signal: NodeJS.Signals = "SIGTERM"): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  child.kill(signal);
  const timer = setTimeout(() => child.kill("SIGKILL"), 5_000);
  await exited;
  clearTimeout(timer);
}

export async function waitFor<T>(what: string, probe: () => Promise<T | undefined | null | false>, timeoutMs = 30_000, stepMs = 100): Promise<T> {
  const end = Date.now() + timeoutMs;
  let last: unknown;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value as T;
    } catch (error) {
      // Polling cannot bring a missing program.
      if (isMissingProgram(error)) throw error;
      last = error;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last ? `: ${String(last)}` : ""}`);
    await sleep(stepMs);
  }
}

// For a probe whose failure means "not yet": a missing program still fails.
function unlessMissing<T>(fallback: T): (error: unknown) => T {
  return (error) => {
    if (isMissingProgram(error)) throw error;
    return fallback;
  };
}

// --- X facts and real input, through xdotool, xwininfo and xprop ---------

export class X {
  constructor(readonly env: NodeJS.ProcessEnv) {}

  async tool(cmd: string, args: string[]): Promise<string> {
    requireProgram(cmd, this.env.PATH);
    const { stdout } = await run(cmd, args, { env: this.env });
    return stdout;
  }

  async windowsNamed(name: string): Promise<string[]> {
    const out = await this.tool("xdotool", ["search", "--onlyvisible", "--name", `^${name}$`]).catch(unlessMissing(""));
    return out.split("\n").filter(Boolean);
  }

  async windowsNamedAny(name: string): Promise<string[]> {
    const out = await this.tool("xdotool", ["search", "--name", `^${name}$`]).catch(unlessMissing(""));
    return out.split("\n").filter(Boolean);
  }

  async geometry(id: string): Promise<{ x: number; y: number; width: number; height: number; mapped: boolean }> {
    const out = await this.tool("xwininfo", ["-id", id]);
    const num = (label: string) => Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(out)![1]);
    return {
      x: num("Absolute upper-left X"),
      y: num("Absolute upper-left Y"),
      width: num("Width"),
      height: num("Height"),
      mapped: /Map State: IsViewable/.test(out),
    };
  }

  async prop(id: string, name: string): Promise<string> {
    return (await this.tool("xprop", ["-id", id, name])).trim();
  }

  async state(id: string): Promise<string[]> {
    const out = await this.prop(id, "_NET_WM_STATE");
    const m = /=\s*(.*)$/.exec(out);
    return m ? m[1].split(",").map((s) => s.trim()).filter(Boolean) : [];
  }

  async isMaximized(id: string): Promise<boolean> {
    const s = await this.state(id);
    return s.includes("_NET_WM_STATE_MAXIMIZED_VERT") && s.includes("_NET_WM_STATE_MAXIMIZED_HORZ");
  }

  async isMinimized(id: string): Promise<boolean> {
    return (await this.state(id)).includes("_NET_WM_STATE_HIDDEN");
  }

  async activeWindow(): Promise<string> {
    return (await this.tool("xdotool", ["getactivewindow"])).trim();
  }

  // Where the last move put the pointer: under a window manager's grab,
  // `mousemove --sync` to where the pointer already is waits its full 15 s.
  private pointer?: Point;

  async move(x: number, y: number): Promise<void> {
    const to = { x: Math.round(x), y: Math.round(y) };
    if (this.pointer && this.pointer.x === to.x && this.pointer.y === to.y) return;
    await this.tool("xdotool", ["mousemove", "--sync", String(to.x), String(to.y)]);
    this.pointer = to;
  }

  async down(button = 1): Promise<void> {
    await this.tool("xdotool", ["mousedown", String(button)]);
  }

  async up(button = 1): Promise<void> {
    await this.tool("xdotool", ["mouseup", String(button)]);
  }

  // A press, a movement in steps and a release, like a person dragging. With
  // `until` the button stays down until the probe holds, the pointer nudged a
  // pixel each round: the window manager starts a move or resize only when the
  // client asks, and on a busy machine that can come after the motion, so it
  // must still see some. Without `until` (drags that must do nothing) the
  // caller proves that with a later action whose outcome would differ.
  async drag(from: Point, to: Point, options: { button?: number; until?: () => Promise<boolean> } = {}): Promise<void> {
    const button = options.button ?? 1;
    await this.move(from.x, from.y);
    await this.down(button);
    const steps = 10;
    for (let i = 1; i <= steps; i++) {
      await this.move(from.x + ((to.x - from.x) * i) / steps, from.y + ((to.y - from.y) * i) / steps);
    }
    if (options.until) {
      let round = 0;
      const until = options.until;
      try {
        await waitFor("the drag to take effect", async () => {
          await this.move(to.x + (++round % 2), to.y);
          return until();
        }, 60_000);
      } finally {
        await this.move(to.x, to.y);
        await this.up(button);
      }
      return;
    }
    await this.up(button);
  }

  async click(x: number, y: number, repeat = 1): Promise<void> {
    await this.move(x, y);
    await this.tool("xdotool", ["click", "--repeat", String(repeat), "--delay", "80", "1"]);
  }

  async activate(id: string): Promise<void> {
    await this.tool("xdotool", ["windowactivate", "--sync", id]).catch(() => this.tool("xdotool", ["windowmap", id]));
  }
}

// Number of distinct colours in a window's picture: 1 while the web view has
// not painted the interface yet.
export async function colourCount(x: X, id: string): Promise<number> {
  return distinctColours(await capture(x.env, id));
}

export async function waitForPaint(x: X, id: string, timeoutMs = 60_000): Promise<void> {
  await waitFor("the interface to be drawn", async () => screenColours(await capture(x.env, id)) > 8, timeoutMs, 250);
}

// The colour of one pixel of the screen, as "#rrggbb".
export async function pixel(x: X, px: number, py: number): Promise<string> {
  return pixelAt(await capture(x.env, "root"), Math.round(px), Math.round(py));
}
