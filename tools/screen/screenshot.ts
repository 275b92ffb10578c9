// Usage: tsx tools/screen/screenshot.ts OUT.png WINDOW_NAME [SECONDS]
// On $DISPLAY, waits for a window named WINDOW_NAME to appear and be drawn,
// then saves the whole screen as OUT.png. Exits 1 with the reason, and leaves
// no file, when it could not.
import { execFile } from "node:child_process";
import fs from "node:fs";
import { promisify } from "node:util";
import { capture } from "./capture";
import { encodePng } from "./png";
import { isMissingProgram, requireProgram } from "./programs";
import { screenColours } from "./xwd";

const run = promisify(execFile);
// An undrawn screen under the frame is one flat colour.
const DRAWN_COLOURS = 8;

async function until<T>(what: string, deadline: number, probe: () => Promise<T | undefined>): Promise<T> {
  for (;;) {
    const value = await probe();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`${what} within the time allowed`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

async function main(out: string, name: string, seconds: number): Promise<void> {
  if (!process.env.DISPLAY) throw new Error("no DISPLAY to take the picture from");
  requireProgram("xdotool");
  const deadline = Date.now() + seconds * 1000;
  const id = await until(`no window named "${name}" appeared`, deadline, async () => {
    const found = await run("xdotool", ["search", "--onlyvisible", "--name", `^${name}$`]).catch(() => ({ stdout: "" }));
    return found.stdout.split("\n").find(Boolean);
  });
  // A window still being mapped cannot be read yet; only a missing xwd is final.
  await until(`the window "${name}" was not drawn`, deadline, async () => {
    const picture = await capture(process.env, id).catch((error: unknown) => {
      if (isMissingProgram(error)) throw error;
      return undefined;
    });
    return picture && screenColours(picture) > DRAWN_COLOURS ? true : undefined;
  });
  const png = encodePng(await capture(process.env, "root"));
  const partial = `${out}.partial`;
  fs.writeFileSync(partial, png);
  fs.renameSync(partial, out);
}

const [out, name, seconds = "60"] = process.argv.slice(2);
if (!out || !name || !(Number(seconds) > 0)) {
  console.error("Usage: screenshot.ts OUT.png WINDOW_NAME [SECONDS]");
  process.exit(2);
}
main(out, name, Number(seconds)).catch((error: unknown) => {
  console.error(`Could not save a screenshot: ${error instanceof Error ? error.message : String(error)}`);
  process.exit(1);
});
