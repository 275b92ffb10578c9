import { describe, expect, it } from "vitest";
import { execFile } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";

const require = createRequire(import.meta.url);
const floorScript = path.join(import.meta.dirname, "node-floor.cjs");
const { satisfies, unmet } = require(floorScript) as {
  satisfies(version: string, range: string): boolean;
  unmet(lock: unknown, version: string, platform: string, arch: string): { name: string; range: string }[];
};
const run = promisify(execFile);

describe("the Node.js floor of the lock file", () => {
  // Ranges as they appear in package-lock.json, with versions on both sides.
  it.each([
    ["18.20.4", "^20.19.0 || ^22.12.0 || >=24.0.0", false],
    ["20.18.3", "^20.19.0 || ^22.12.0 || >=24.0.0", false],
    ["20.19.0", "^20.19.0 || ^22.12.0 || >=24.0.0", true],
    ["22.12.0", "^20.19.0 || ^22.13.0 || >=24.0.0", false],
    ["23.9.0", "^20.19.0 || ^22.13.0 || >=24.0.0", false],
    ["24.0.0", "^20.19.0 || ^22.13.0 || >=24.0.0", true],
    ["21.7.3", "20 || >=22", false],
    ["20.0.0", "20 || >=22", true],
    ["14.16.9", ">=16 || 14 >=14.17", false],
    ["14.17.0", ">=16 || 14 >=14.17", true],
    ["12.22.6", ">=v12.22.7", false],
    ["0.8.15", ">= 0.8.15", true],
    ["13.6.9", "^6 || ^7 || ^13.7", false],
    ["18.0.0", "*", true],
    ["1.3.0", "~1.2.3", false],
    ["0.0.4", "^0.0.3", false],
    ["1.2.2", "1.0.0 - 1.2.2", true],
    ["1.9.9", ">1 <=1.2", false],
    ["1.2.3", ">1.2.3", false],
  ])("%s against %s: %s", (version, range, expected) => {
    expect(satisfies(version, range)).toBe(expected);
  });

  it("skips packages that do not install on this platform", () => {
    const lock = {
      packages: {
        "node_modules/tool": { engines: { node: ">=20" } },
        "node_modules/@x/binding-darwin": { os: ["darwin"], engines: { node: ">=99" } },
        "node_modules/@x/binding-arm": { cpu: ["arm64"], engines: { node: ">=99" } },
        "node_modules/@x/binding-not-win": { os: ["!win32"], engines: { node: ">=99" } },
      },
    };
    expect(unmet(lock, "20.1.0", "linux", "x64")).toEqual([{ name: "@x/binding-not-win", range: ">=99" }]);
  });

  it("accepts this Node.js for the project's own lock file", async () => {
    await expect(run(process.execPath, [floorScript])).resolves.toMatchObject({ stderr: "" });
  });

  it.each([
    { case: "too old", text: JSON.stringify({ packages: { "node_modules/vite": { engines: { node: ">=99.1.0" } } } }), code: 1,
      message: /^Node\.js v\S+ \(.+\) is too old for the interface tools: vite needs >=99\.1\.0\.$/ },
    { case: "unreadable", text: "{ not json", code: 2, message: /^Cannot read the Node\.js requirements of / },
  ])("fails with the reason when the lock file is $case", async ({ text, code, message }) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kovaplan-floor-"));
    try {
      fs.writeFileSync(path.join(dir, "package-lock.json"), text);
      const failure = await run(process.execPath, [floorScript, path.join(dir, "package-lock.json")]).catch((e: unknown) => e);
      expect(failure).toMatchObject({ code });
      expect((failure as { stderr: string }).stderr.trim()).toMatch(message);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
