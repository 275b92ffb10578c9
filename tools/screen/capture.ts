// Pictures of an X display through `xwd`.
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { requireProgram } from "./programs";
import { decodeXwd, type Picture } from "./xwd";

const run = promisify(execFile);

// target: "root" for the whole screen, or an X window id.
export async function capture(env: NodeJS.ProcessEnv, target: string): Promise<Picture> {
  requireProgram("xwd", env.PATH);
  const args = target === "root" ? ["-root", "-silent"] : ["-id", target, "-silent"];
  const { stdout } = await run("xwd", args, { env, encoding: "buffer", maxBuffer: 256 << 20 });
  return decodeXwd(stdout);
}
