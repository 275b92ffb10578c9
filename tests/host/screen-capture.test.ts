import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { execFile, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { repoRoot } from "../support/paths";
import { colourCount, MissingProgramError, pixel, startDesktop, stopProcess, waitFor, X, type Desktop } from "../support/xvfb";

// The desktop helpers' pictures (xwd and its decoder), the screenshot tool of
// scripts/run.sh, and how a missing program is reported.

const run = promisify(execFile);
const tsx = path.join(repoRoot, "node_modules/.bin/tsx");
const screenshotTool = path.join(repoRoot, "tools/screen/screenshot.ts");

let desktop: Desktop;
let x: X;
let scratch: string;

beforeAll(async () => {
  desktop = await startDesktop();
  x = new X(desktop.env);
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "kovaplan-screen-"));
});

afterAll(async () => {
  await desktop?.stop();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

function screenshot(out: string, windowName: string, seconds: number, env: NodeJS.ProcessEnv) {
  return run(tsx, [screenshotTool, out, windowName, String(seconds)], { env, cwd: repoRoot }).then(
    () => ({ code: 0, stderr: "" }),
    (error: { code: number; stderr: string }) => ({ code: error.code, stderr: error.stderr }),
  );
}

describe("pictures of the screen", () => {
  it.each(["#1f6fb2", "#e8c547", "#000000"])("reads the root window filled with %s", async (colour) => {
    await x.tool("xsetroot", ["-solid", colour]);
    expect(await pixel(x, 0, 0)).toBe(colour);
    expect(await pixel(x, 1279, 1023)).toBe(colour);
    expect(await colourCount(x, "root")).toBe(1);
  });

  it("saves a drawn window's screen as a PNG that an independent reader opens", async () => {
    await x.tool("xsetroot", ["-solid", "#1f6fb2"]);
    const clock = spawn("xclock", ["-render", "-geometry", "300x300+10+10", "-update", "1"], { env: desktop.env, stdio: "ignore" });
    try {
      const out = path.join(scratch, "clock.png");
      expect(await screenshot(out, "xclock", 30, desktop.env)).toEqual({ code: 0, stderr: "" });
      const { stdout } = await run("/usr/bin/python3", ["-c",
        "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); " +
        "print(im.size[0], im.size[1], '#%02x%02x%02x' % im.getpixel((1200, 1000)))", out]);
      expect(stdout.trim()).toBe("1280 1024 #1f6fb2");
    } finally {
      await stopProcess(clock);
    }
  });

  it.each([
    { case: "no window of that name", name: "Nowhere", env: () => desktop.env, reason: /no window named "Nowhere" appeared/ },
    { case: "no display", name: "xclock", env: () => ({ ...desktop.env, DISPLAY: "" }), reason: /no DISPLAY/ },
  ])("fails with the reason and writes nothing when there is $case", async ({ name, env, reason }) => {
    const out = path.join(scratch, "none.png");
    const result = await screenshot(out, name, 1, env());
    expect(result.code).toBe(1);
    expect(result.stderr).toMatch(/^Could not save a screenshot: /);
    expect(result.stderr).toMatch(reason);
    expect(fs.readdirSync(scratch).filter((f) => f.startsWith("none"))).toEqual([]);
  });
});

describe("a missing program", () => {
  it("is named with its package at once instead of waiting out the poll", async () => {
    const bare = new X({ ...desktop.env, PATH: path.join(scratch, "empty-bin") });
    const error = await waitFor("a picture", () => colourCount(bare, "root"), 60_000).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(MissingProgramError);
    expect(String(error)).toContain("xwd is not installed (Debian package x11-apps");
  });

  it("that fails to start is not retried by waitFor", async () => {
    let calls = 0;
    const error = await waitFor("a program", () => {
      calls++;
      return run(path.join(scratch, "kovaplan-no-such-program"));
    }, 60_000).catch((e: unknown) => e);
    expect((error as NodeJS.ErrnoException).code).toBe("ENOENT");
    expect(calls).toBe(1);
  });

  it("is told apart from a file that is not there yet, which waitFor waits for", async () => {
    const file = path.join(scratch, "later.txt");
    let calls = 0;
    const text = await waitFor("the file", async () => {
      if (++calls === 3) fs.writeFileSync(file, "here");
      return fs.readFileSync(file, "utf8");
    });
    expect(text).toBe("here");
  });
});
