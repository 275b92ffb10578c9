import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import path from "node:path";
import { repoRoot } from "./paths";
import { sleep, stopProcess, waitFor, type X } from "./xvfb";

// Drops an address onto a point of the screen the way a person does: a real
// XDND source window (tests/support/drag-source.py, GTK through python3-gi)
// is pressed, dragged by the X pointer and released over the target.

const PYTHON = "/usr/bin/python3";
const SOURCE = path.join(repoRoot, "tests/support/drag-source.py");

function requireDragSource(): void {
  const probe = spawnSync(PYTHON, ["-c", "import gi; gi.require_version('Gtk', '3.0'); from gi.repository import Gtk"]);
  if (probe.error || probe.status !== 0) {
    throw new Error(`${PYTHON} with GTK 3 bindings is needed for drag-and-drop tests: install python3-gi and gir1.2-gtk-3.0`);
  }
}

export interface Drop {
  /** The drop target asked the source for its data. */
  delivered: Promise<void>;
  stop(): Promise<void>;
}

export async function dropAddress(x: X, env: NodeJS.ProcessEnv, uri: string, to: { x: number; y: number }): Promise<Drop> {
  requireDragSource();
  const child: ChildProcess = spawn(PYTHON, [SOURCE, uri], { env, stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  child.stdout!.on("data", (c: Buffer) => (output += c.toString()));
  child.stderr!.on("data", (c: Buffer) => (output += c.toString()));
  const stop = () => stopProcess(child);
  try {
    await waitFor("the drag source window", async () => output.includes("ready") || child.exitCode !== null, 30_000);
    if (child.exitCode !== null) throw new Error(`the drag source ended: ${output}`);
    const id = await waitFor("the drag source's id", async () => (await x.windowsNamed("kovaplan-drag-source"))[0]);
    const g = await x.geometry(id);
    const from = { x: g.x + g.width / 2, y: g.y + g.height / 2 };

    // Press, pass GTK's drag threshold, travel in steps (XDND follows motion
    // events) and release over the target.
    await x.move(from.x, from.y);
    await x.down(1);
    for (let i = 1; i <= 4; i++) {
      await x.move(from.x + i * 8, from.y + i * 8);
      await sleep(50);
    }
    const start = { x: from.x + 32, y: from.y + 32 };
    const steps = 12;
    for (let i = 1; i <= steps; i++) {
      await x.move(start.x + ((to.x - start.x) * i) / steps, start.y + ((to.y - start.y) * i) / steps);
      await sleep(50);
    }
    await x.move(to.x + 1, to.y + 1);
    await sleep(200);
    await x.up(1);
  } catch (error) {
    await stop();
    throw error;
  }
  const delivered = waitFor("the drop target to take the address", async () => output.includes("delivered"), 30_000).then(
    () => undefined,
  );
  return { delivered, stop };
}
