import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { spawn } from "node:child_process";
import { Driver } from "../support/webdriver";
import { readFrameLayout, type FrameLayout, type Point } from "../support/window-frame";
import { shippedBinary, startHost, testBinary, windowOf, type RunningHost } from "../support/kovaplan-process";
import { SCREEN, startDesktop, waitFor, waitForPaint, X, type Desktop } from "../support/xvfb";
import { threadCount, webProcesses } from "../support/process-tree";

// The shipped kovaplan under Xvfb with openbox, driven by real X input. The
// title bar's parts are located once through WebDriver on the automation
// build (same interface, same 800 × 600 window), then pressed for real.

let desktop: Desktop;
let x: X;
let layout: FrameLayout;
const running: RunningHost[] = [];

beforeAll(async () => {
  desktop = await startDesktop();
  x = new X(desktop.env);
  const driver = await Driver.start(desktop.env);
  try {
    const session = await driver.session(testBinary);
    layout = await readFrameLayout(session);
    await session.close();
  } finally {
    await driver.stop();
  }
});

afterAll(async () => {
  await desktop?.stop();
});

afterEach(async () => {
  for (const host of running.splice(0)) await host.stop();
});

async function launch(): Promise<{ host: RunningHost; id: string }> {
  const host = startHost(shippedBinary, desktop.env);
  running.push(host);
  const id = await windowOf(x, host.child.pid!);
  await waitForPaint(x, id);
  return { host, id };
}

async function at(id: string, p: Point): Promise<Point> {
  const g = await x.geometry(id);
  return { x: g.x + p.x, y: g.y + p.y };
}

describe("the main window", () => {
  it("opens frameless at 800 × 600, centred, titled, focused, with its minimum size and icon", async () => {
    const { id } = await launch();
    const g = await x.geometry(id);
    expect({ width: g.width, height: g.height }).toEqual({ width: 800, height: 600 });
    expect(g.x).toBe((SCREEN.width - 800) / 2);
    expect(g.y).toBe((SCREEN.height - 600) / 2);
    expect(await x.prop(id, "WM_NAME")).toBe('WM_NAME(STRING) = "Dedirevida"');
    expect(await x.prop(id, "_NET_WM_NAME")).toContain('"Dedirevida"');
    // Docks link the window to the desktop entry's StartupWMClass by this.
    expect(await x.prop(id, "WM_CLASS")).toBe('WM_CLASS(STRING) = "com.kovaplan.dose", "com.kovaplan.dose"');
    // Motif hints: decorations flag set, no decorations.
    expect(await x.prop(id, "_MOTIF_WM_HINTS")).toMatch(/= 0x2, 0x0, 0x0/);
    expect(await x.prop(id, "_NET_FRAME_EXTENTS")).toMatch(/= 0, 0, 0, 0$/);
    const hints = await x.prop(id, "WM_NORMAL_HINTS");
    expect(hints).toContain("program specified minimum size: 400 by 500");
    expect(hints).not.toContain("maximum size");
    expect(await x.prop(id, "_NET_WM_ICON")).toContain("Icon (16 x 16)");
    await waitFor("the window to take focus", async () => (await x.activeWindow()) === id);
    expect(await x.state(id)).not.toContain("_NET_WM_STATE_SKIP_TASKBAR");
    expect(await x.state(id)).not.toContain("_NET_WM_STATE_ABOVE");
  });

  it("minimises, maximises, restores and closes through the title-bar buttons", async () => {
    const { host, id } = await launch();

    await x.click(...xy(await at(id, layout.maximize)));
    await waitFor("maximised", () => x.isMaximized(id));
    await waitFor("full-screen size", async () => (await x.geometry(id)).width === SCREEN.width);
    expect((await x.geometry(id)).height).toBe(SCREEN.height);

    // The buttons stay at the bar's right end, so look them up again.
    await x.click(...xy(await at(id, rightAligned(layout.maximize, SCREEN.width))));
    await waitFor("restored", async () => !(await x.isMaximized(id)));
    await waitFor("restored size", async () => (await x.geometry(id)).width === 800);

    await x.click(...xy(await at(id, layout.minimize)));
    await waitFor("minimised", () => x.isMinimized(id));
    await x.activate(id);
    await waitFor("shown again", async () => !(await x.isMinimized(id)) && (await x.activeWindow()) === id);

    await x.click(...xy(await at(id, layout.close)));
    const { code, signal } = await host.exited;
    expect(signal).toBeNull();
    expect(code).toBe(0);
    expect(host.output()).not.toContain("error while running application");
  });

  it("ends with status 0 when the window manager closes it", async () => {
    const { host, id } = await launch();
    await x.activate(id);
    // Through the X server (XTEST), so openbox's own key binding takes it.
    await x.tool("xdotool", ["key", "alt+F4"]);
    const { code, signal } = await host.exited;
    expect({ code, signal }).toEqual({ code: 0, signal: null });
  });
});

describe("moving and resizing the frameless window", () => {
  it("moves with a press on the bare title bar, and not with the secondary button", async () => {
    const { id } = await launch();
    const before = await x.geometry(id);
    const from = await at(id, layout.bareDragPoint);
    await x.drag(from, { x: from.x - 150, y: from.y + 90 }, { until: placed(id, { x: before.x - 150, y: before.y + 90 }) });
    const after = await x.geometry(id);
    expect({ width: after.width, height: after.height }).toEqual({ width: 800, height: 600 });

    // A secondary drag, then a primary one: the window ends where the second alone takes it.
    const from2 = await at(id, layout.bareDragPoint);
    await x.drag(from2, { x: from2.x + 120, y: from2.y + 40 }, { button: 3 });
    await x.tool("xdotool", ["key", "Escape"]); // closes a context menu if one opened
    const from3 = await at(id, layout.bareDragPoint);
    await x.drag(from3, { x: from3.x + 30, y: from3.y + 20 }, { until: placed(id, { x: after.x + 30, y: after.y + 20 }) });
  });

  it("maximises on a double press of the bar and restores on the next", async () => {
    const { id } = await launch();
    await x.click(...xy(await at(id, layout.bareDragPoint)), 2);
    await waitFor("maximised", () => x.isMaximized(id));
    // GTK counts a press at the same place within twice its double-click time
    // of the last pair as a third click; elsewhere on the bar it starts a new pair.
    await x.click(...xy(await at(id, layout.otherBarePoint)), 2);
    await waitFor("restored", async () => !(await x.isMaximized(id)));
    await waitFor("restored size", async () => (await x.geometry(id)).width === 800);
  });

  it("resizes from a press within the edge band, never below 400 × 500, and not while maximised", async () => {
    const { id } = await launch();
    const g0 = await x.geometry(id);
    const midY = g0.y + 300;
    const midX = g0.x + 400;

    // Right edge, 2 px inside the 5 px band: wider by the drag.
    await x.drag({ x: g0.x + g0.width - 2, y: midY }, { x: g0.x + g0.width + 98, y: midY }, { until: sized(id, { width: 900 }) });
    const g1 = await x.geometry(id);
    expect(g1.x).toBe(g0.x);

    // Bottom edge, last pixel row.
    await x.drag({ x: midX, y: g1.y + g1.height - 1 }, { x: midX, y: g1.y + g1.height + 59 }, { until: sized(id, { height: 660 }) });
    const g2 = await x.geometry(id);

    // Just outside the band (6 px in), then the top-left corner dragged far
    // inwards: it stops at the minimum size with the right edge where it was
    // before the first drag, so that drag resized nothing.
    await x.drag({ x: g2.x + g2.width - 7, y: g2.y + 300 }, { x: g2.x + g2.width + 60, y: g2.y + 300 });
    await x.drag({ x: g2.x + 1, y: g2.y + 1 }, { x: g2.x + 700, y: g2.y + 500 }, { until: sized(id, { width: 400, height: 500 }, 0) });
    const g4 = await x.geometry(id);
    expect(g4.x + g4.width).toBe(g2.x + g2.width);
    expect(g4.y + g4.height).toBe(g2.y + g2.height);

    // Maximised, the edge band does nothing: restored, the window has its
    // size from before.
    await x.click(...xy(await at(id, rightAligned(layout.maximize, g4.width))));
    await waitFor("maximised", () => x.isMaximized(id));
    await x.drag({ x: SCREEN.width - 2, y: 500 }, { x: SCREEN.width - 200, y: 500 });
    await x.click(...xy(await at(id, rightAligned(layout.maximize, SCREEN.width))));
    await waitFor("restored", async () => !(await x.isMaximized(id)));
    await waitFor("the size from before", async () => {
      const g = await x.geometry(id);
      return g.width === g4.width && g.height === g4.height;
    });
  });
});

describe("processes", () => {
  it("runs two copies at once, each with its own window", { timeout: 300_000 }, async () => {
    const a = startHost(shippedBinary, desktop.env);
    const b = startHost(shippedBinary, desktop.env);
    running.push(a, b);
    const idA = await windowOf(x, a.child.pid!);
    const idB = await windowOf(x, b.child.pid!);
    expect(idA).not.toBe(idB);
    // Both open centred, one over the other; side by side each can be seen.
    await x.tool("xdotool", ["windowmove", idA, "0", "0"]);
    await x.tool("xdotool", ["windowmove", idB, String(SCREEN.width - 800), String(SCREEN.height - 600)]);
    await waitForPaint(x, idA, 120_000);
    await waitForPaint(x, idB, 120_000);
    // Each answers its own close and leaves the other running.
    for (const [host, id, other] of [[a, idA, b], [b, idB, undefined]] as const) {
      await x.activate(id);
      await x.tool("xdotool", ["key", "alt+F4"]);
      expect(await host.exited).toEqual({ code: 0, signal: null });
      if (other) expect(other.child.exitCode).toBeNull();
    }
  });

  it("starts a web process that keeps crashing again at most 3 times in a minute, then ends on the fatal path", async () => {
    const { host, id } = await launch();
    const killed = new Set<number>();
    const reloads = () => host.output().split("\n").filter((l) => l.endsWith("reloading the interface")).length;
    for (let i = 0; i < 4; i++) {
      // Killed only once it runs its engine's threads: one that dies while
      // WebKit still sets up its sandbox takes WebKit's own process down.
      const page = await waitFor("a web process at work", async () =>
        webProcesses(host.child.pid!).find((p) => !killed.has(p.pid) && threadCount(p.pid) >= 8),
      );
      await waitForPaint(x, id);
      killed.add(page.pid);
      process.kill(page.pid, "SIGKILL");
      if (i < 3) await waitFor(`reload ${i + 1}`, async () => reloads() === i + 1);
    }
    expect(await host.exited).toEqual({ code: 1, signal: null });
    expect(reloads()).toBe(3);
    expect(host.output()).toMatch(/^error while running application: the web content process ended \(crashed\) 4 times within a minute$/m);
  });

  it.each([
    ["no display at all", {}],
    ["a display that does not exist", { DISPLAY: ":987" }],
  ])("with %s, prints the fatal line and exits non-zero", async (_what, extra) => {
    const env = { ...desktop.env, ...extra } as NodeJS.ProcessEnv;
    if (!("DISPLAY" in extra)) delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const child = spawn(shippedBinary, [], { env, stdio: ["ignore", "pipe", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (c: Buffer) => (stderr += c.toString()));
    const code = await new Promise<number | null>((resolve) => child.on("exit", (c) => resolve(c)));
    expect(code).not.toBe(0);
    expect(code).not.toBeNull();
    expect(stderr).toMatch(/^error while running application: \S.*$/m);
  });
});

// A probe that the window's top-left corner is (within a few pixels) at a point.
function placed(id: string, p: Point): () => Promise<boolean> {
  return async () => {
    const g = await x.geometry(id);
    return Math.abs(g.x - p.x) <= 4 && Math.abs(g.y - p.y) <= 4;
  };
}

// A probe that the window has (within `slack` pixels) the given width and/or height.
function sized(id: string, size: { width?: number; height?: number }, slack = 4): () => Promise<boolean> {
  return async () => {
    const g = await x.geometry(id);
    return (size.width === undefined || Math.abs(g.width - size.width) <= slack) && (size.height === undefined || Math.abs(g.height - size.height) <= slack);
  };
}

function xy(p: Point): [number, number] {
  return [p.x, p.y];
}

// A right-aligned control keeps its distance from the window's right edge.
function rightAligned(p: Point, newWidth: number): Point {
  return { x: newWidth - (800 - p.x), y: p.y };
}
