import { spawn, type ChildProcess } from "node:child_process";
import path from "node:path";
import { repoRoot } from "./paths";
import { stopProcess, waitFor, X } from "./xvfb";

export const shippedBinary = path.resolve(process.env.KOVAPLAN_BIN ?? path.join(repoRoot, "build/kovaplan"));
export const testBinary = path.resolve(process.env.KOVAPLAN_TEST_BIN ?? path.join(repoRoot, "build/test-build/kovaplan"));
export const WINDOW_TITLE = "Dedirevida";

export interface RunningHost {
  child: ChildProcess;
  output(): string; // stdout and stderr so far
  exited: Promise<{ code: number | null; signal: NodeJS.Signals | null }>;
  stop(): Promise<void>;
}

export function startHost(binary: string, env: NodeJS.ProcessEnv, args: string[] = []): RunningHost {
  const child = spawn(binary, args, { env, stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  child.stdout!.on("data", (c: Buffer) => (output += c.toString()));
  child.stderr!.on("data", (c: Buffer) => (output += c.toString()));
  const exited = new Promise<{ code: number | null; signal: NodeJS.Signals | null }>((resolve) =>
    child.once("exit", (code, signal) => resolve({ code, signal })),
  );
  return { child, output: () => output, exited, stop: () => stopProcess(child) };
}

// The window of one process, found by its title and _NET_WM_PID.
export async function windowOf(x: X, pid: number, timeoutMs = 30_000): Promise<string> {
  return waitFor(`the window of process ${pid}`, async () => {
    for (const id of await x.windowsNamed(WINDOW_TITLE)) {
      const prop = await x.prop(id, "_NET_WM_PID").catch(() => "");
      if (prop.endsWith(`= ${pid}`)) return id;
    }
    return undefined;
  }, timeoutMs);
}
