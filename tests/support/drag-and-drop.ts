import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import path from "node:path";
import { repoRoot } from "./paths";
import { stopProcess, waitFor, type X } from "./xvfb";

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

    // Press and pass GTK's drag threshold until the drag has begun, travel in
    // steps (XDND follows motion events) and release only once the target has
    // answered that it takes the drop: each step waits for a signal, so a busy
    // machine makes the drag slower, never a click.
    await x.move(from.x, from.y);
    await x.down(1);
    let nudge = 0;
    let round = 0;
    await waitFor("the drag to begin", async () => {
      nudge = Math.min(nudge + 8, 40);
      await x.move(from.x + nudge + (round++ % 2), from.y + nudge);
      return output.includes("begin");
    });
    const start = { x: from.x + nudge, y: from.y + nudge };
    const steps = 12;
    for (let i = 1; i <= steps; i++) {
      await x.move(start.x + ((to.x - start.x) * i) / steps, start.y + ((to.y - start.y) * i) / steps);
    }
    await waitFor("the target to accept the drop", async () => {
      await x.move(to.x + (round++ % 2), to.y);
      return output.includes("accepted");
    });
    await x.up(1);
  } catch (error) {
    await x.up(1).catch(() => undefined);
    await stop();
    throw error;
  }
  const delivered = waitFor("the drop target to take the address", async () => output.includes("delivered"), 30_000).then(
    () => undefined,
  );
  return { delivered, stop };
}
