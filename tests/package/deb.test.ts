// The Debian package: built with CPack from the build folder in KOVAPLAN_BUILD,
// inspected with dpkg-deb, its desktop files validated, and the program it
// unpacks started under Xvfb until its window shows.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  lockedProductionPackages,
  missingLicenceLines,
  unfoldDebianCopyright,
  withReferencedCommonLicences,
} from "../support/notices-coverage";
import { decodeXwd, screenColours } from "../../tools/screen/xwd";
import { repoRoot } from "../support/paths";

const buildDir = path.resolve(process.env.KOVAPLAN_BUILD ?? path.join(repoRoot, "build"));
const appId = "com.kovaplan.dose";
const iconSizes = [16, 24, 32, 48, 64, 72, 96, 128, 256];

let scratch = "";
let deb = "";
let root = "";

function run(cmd: string, args: string[], options: { cwd?: string; env?: NodeJS.ProcessEnv; timeout?: number } = {}) {
  const r = spawnSync(cmd, args, { encoding: "utf8", timeout: options.timeout ?? 240_000, ...options });
  if (r.error) throw r.error;
  return { status: r.status, stdout: r.stdout, stderr: r.stderr, output: `${r.stdout}\n${r.stderr}` };
}

// Polls check() until it returns something truthy or the time runs out.
async function waitFor<T>(check: () => T, ms: number): Promise<T | undefined> {
  const end = Date.now() + ms;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > end) return undefined;
    await new Promise((r) => setTimeout(r, 500));
  }
}

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

beforeAll(() => {
  if (!fs.existsSync(path.join(buildDir, "kovaplan"))) {
    throw new Error(`no kovaplan executable in ${buildDir}: build it first (cmake --build ${buildDir})`);
  }
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "kovaplan-deb-"));
  const out = path.join(scratch, "out");
  const packed = run("cpack", ["-G", "DEB", "-B", out], { cwd: buildDir });
  expect(packed.status, packed.output).toBe(0);
  const debs = fs.readdirSync(out).filter((f) => f.endsWith(".deb"));
  expect(debs).toHaveLength(1);
  deb = path.join(out, debs[0]);
  root = path.join(scratch, "root");
  execFileSync("dpkg", ["-x", deb, root]);
});

afterAll(() => {
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

describe("Debian package", () => {
  it("is named after the program and its version, for this machine's architecture", () => {
    const arch = execFileSync("dpkg", ["--print-architecture"], { encoding: "utf8" }).trim();
    expect(path.basename(deb)).toBe(`kovaplan_0.0.1_${arch}.deb`);
    const fields = execFileSync("dpkg-deb", ["-f", deb, "Package", "Version", "Architecture", "Maintainer", "Section"], {
      encoding: "utf8",
    });
    expect(fields).toContain("Package: kovaplan\n");
    expect(fields).toContain("Version: 0.0.1\n");
    expect(fields).toContain(`Architecture: ${arch}\n`);
    expect(fields).toMatch(/^Maintainer: .+ <.+@.+>$/m);
    expect(fields).toContain("Section: science\n");
  });

  it("depends on the web-view runtime, GTK, Brotli, a Thai font and the web-process sandbox's helpers, all installable here", () => {
    const depends = execFileSync("dpkg-deb", ["-f", deb, "Depends"], { encoding: "utf8" }).trim();
    const names = depends.split(",").map((d) => d.trim().split(/[\s(]/)[0]);
    for (const wanted of ["libwebkit2gtk-4.1-0", "libgtk-3-0", "libbrotli1", "fonts-thai-tlwg", "bubblewrap", "xdg-dbus-proxy"]) {
      expect(names, depends).toContain(wanted);
    }
    // Every named package (first of any alternatives) is a real package, installed on this machine.
    for (const name of names) {
      const q = run("dpkg-query", ["-W", "-f=${Status}", name]);
      expect(q.stdout, `${name} from "${depends}"`).toContain("install ok installed");
    }
  });

  it("installs the program, the desktop entry, the metainfo and the icons in their standard places", () => {
    const listing = execFileSync("dpkg-deb", ["-c", deb], { encoding: "utf8" });
    const entries = listing
      .split("\n")
      .filter(Boolean)
      .map((line) => {
        const [mode, , , , , ...rest] = line.split(/\s+/);
        return { mode, name: rest.join(" ").replace(/^\.\//, "/") };
      });
    const files = new Map(entries.filter((e) => !e.mode.startsWith("d")).map((e) => [e.name, e.mode]));
    const expected = [
      "/usr/bin/kovaplan",
      `/usr/share/applications/${appId}.desktop`,
      `/usr/share/metainfo/${appId}.metainfo.xml`,
      `/usr/share/icons/hicolor/scalable/apps/${appId}.svg`,
      "/usr/share/doc/kovaplan/copyright",
      "/usr/share/doc/kovaplan/changelog.gz",
      "/usr/share/man/man1/kovaplan.1.gz",
      ...iconSizes.map((s) => `/usr/share/icons/hicolor/${s}x${s}/apps/${appId}.png`),
    ];
    expect([...files.keys()].sort()).toEqual(expected.sort());
    expect(files.get("/usr/bin/kovaplan")).toBe("-rwxr-xr-x");
    for (const [name, mode] of files) if (name !== "/usr/bin/kovaplan") expect(mode, name).toBe("-rw-r--r--");
    for (const s of iconSizes) {
      const png = fs.readFileSync(path.join(root, `usr/share/icons/hicolor/${s}x${s}/apps/${appId}.png`));
      expect([png.readUInt32BE(16), png.readUInt32BE(20)], `${s} px icon`).toEqual([s, s]);
    }
  });

  it("ships a desktop entry and metainfo that pass their validators and point at each other", () => {
    const desktop = path.join(root, `usr/share/applications/${appId}.desktop`);
    const metainfo = path.join(root, `usr/share/metainfo/${appId}.metainfo.xml`);
    const dv = run("desktop-file-validate", [desktop]);
    expect(dv.status, dv.output).toBe(0);
    expect(dv.output.trim(), "no warnings or hints").toBe("");
    const av = run("appstreamcli", ["validate", "--no-net", "--pedantic", metainfo]);
    expect(av.status, av.output).toBe(0);

    const entry = fs.readFileSync(desktop, "utf8");
    expect(entry).toMatch(/^Name=Kovaplan$/m);
    expect(entry).toMatch(/^Exec=kovaplan$/m);
    expect(entry).toMatch(new RegExp(`^Icon=${appId.replace(/\./g, "\\.")}$`, "m"));
    // The window's WM_CLASS is the identifier, so docks match it to this entry.
    expect(entry).toMatch(new RegExp(`^StartupWMClass=${appId.replace(/\./g, "\\.")}$`, "m"));
    expect(entry).toMatch(/^Categories=.*\bEngineering;/m);
    const xml = fs.readFileSync(metainfo, "utf8");
    expect(xml).toContain(`<id>${appId}</id>`);
    expect(xml).toContain(`<launchable type="desktop-id">${appId}.desktop</launchable>`);
    expect(xml).toContain("<binary>kovaplan</binary>");
  });

  it("carries a program built with Debian's hardening: PIE, stack protector, fortified calls, relocations bound at load", () => {
    const program = path.join(root, "usr/bin/kovaplan");
    const readelf = (...args: string[]) => execFileSync("readelf", ["-W", ...args, program], { encoding: "utf8" });
    expect(readelf("-h")).toMatch(/^\s*Type:\s+DYN\b/m);
    const dynamic = readelf("-d");
    expect(dynamic).toMatch(/\(FLAGS\)\s.*\bBIND_NOW\b/);
    expect(dynamic).toMatch(/\(FLAGS_1\)\s.*\bNOW\b.*\bPIE\b/);
    expect(readelf("-l")).toMatch(/^\s*GNU_RELRO\b/m);
    const imported = readelf("--dyn-syms");
    expect(imported).toMatch(/\b__stack_chk_fail\b/);
    expect(imported).toMatch(/\b__(?!stack_chk_fail)\w+_chk\b/);
    // Lintian shows these at info level only, so they are asked for by name.
    const tags = ["hardening-no-bindnow", "hardening-no-fortify-functions", "hardening-no-pie", "hardening-no-relro"];
    const checked = run("lintian", ["--display-level", ">=pedantic", "--tags", tags.join(","), deb]);
    expect(checked.stdout.split("\n").filter((line) => tags.some((t) => line.includes(t))), checked.output).toEqual([]);
  });

  it("passes Debian's package checker without an error or a warning", () => {
    const checked = run("lintian", ["--fail-on", "error,warning", "--display-level", ">=warning", deb]);
    const tags = checked.stdout.split("\n").filter((line) => /^[EW]: /.test(line));
    expect(tags, checked.output).toEqual([]);
    expect(checked.status, checked.output).toBe(0);
  });

  it("carries a copyright file that names every production package with its licence text", () => {
    const copyright = fs.readFileSync(path.join(root, "usr/share/doc/kovaplan/copyright"), "utf8");
    expect(copyright).toMatch(/^Format: https:\/\/www\.debian\.org\/doc\/packaging-manuals\/copyright-format\/1\.0\/$/m);
    const locked = lockedProductionPackages(repoRoot);
    for (const p of locked) expect(copyright).toMatch(new RegExp(`(Files:|\\n) node_modules/${escape(p.name)}/\\*\\n`));
    for (const p of locked) expect(copyright, `${p.name} ${p.version}`).toMatch(new RegExp(`[ ,]${escape(p.name)} ${escape(p.version)}(,|\n)`));
    expect(missingLicenceLines(withReferencedCommonLicences(unfoldDebianCopyright(copyright)), locked)).toEqual([]);
  });

  it("carries the same notices in the bundle the About page links to", () => {
    const cache = fs.readFileSync(path.join(buildDir, "CMakeCache.txt"), "utf8");
    const dist = /^KOVAPLAN_DIST_DIR:PATH=(.*)$/m.exec(cache)?.[1] ?? path.join(repoRoot, "dist");
    const notices = fs.readFileSync(path.join(dist, "third-party-licences.txt"), "utf8");
    const locked = lockedProductionPackages(repoRoot);
    for (const p of locked) expect(notices).toContain(`\n${p.name} ${p.version}\n`);
    expect(missingLicenceLines(notices, locked)).toEqual([]);
  });

  it("states its own licence as LICENSE does, in the copyright file and the metainfo", () => {
    const license = fs.readFileSync(path.join(repoRoot, "LICENSE"), "utf8");
    const [, years, holder] = /^Copyright (\S+) (.+)$/m.exec(license)!;
    expect(license).toMatch(/^All rights reserved\.$/m);
    const copyright = fs.readFileSync(path.join(root, "usr/share/doc/kovaplan/copyright"), "utf8");
    const own = /^Files: \*\nCopyright: (.+)\nLicense: (\S+)\n/m.exec(copyright);
    expect(own?.[1]).toBe(`${years} ${holder}`);
    expect(unfoldDebianCopyright(copyright)).toContain(license.trimEnd());
    const xml = fs.readFileSync(path.join(root, `usr/share/metainfo/${appId}.metainfo.xml`), "utf8");
    expect(xml).toContain(`<project_license>${own?.[2]}</project_license>`);
    expect(xml).toContain(`<developer_name>${holder}</developer_name>`);
  });

  it("carries a native changelog of its version and a manual page that man renders", () => {
    const version = execFileSync("dpkg-deb", ["-f", deb, "Version"], { encoding: "utf8" }).trim();
    const changelog = path.join(scratch, "changelog");
    fs.writeFileSync(changelog, zlib.gunzipSync(fs.readFileSync(path.join(root, "usr/share/doc/kovaplan/changelog.gz"))));
    const parsed = run("dpkg-parsechangelog", ["-l", changelog]);
    expect(parsed.status, parsed.output).toBe(0);
    expect(parsed.stdout).toMatch(/^Source: kovaplan$/m);
    expect(parsed.stdout).toContain(`\nVersion: ${version}\n`);
    expect(version, "a native package has no Debian revision").not.toContain("-");

    const page = run("man", ["--warnings", "-l", path.join(root, "usr/share/man/man1/kovaplan.1.gz")], {
      env: { ...process.env, MANWIDTH: "80", MAN_KEEP_FORMATTING: "", LANG: "C.UTF-8" },
    });
    expect(page.status, page.output).toBe(0);
    expect(page.stderr.trim(), "groff warnings").toBe("");
    const text = page.stdout.replace(/.\x08/g, "");
    for (const heading of ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES"]) expect(text).toMatch(new RegExp(`^${heading}$`, "m"));
    expect(text).toMatch(/^ +kovaplan - planner for grid-connected photovoltaic projects$/m);
    expect(text).toContain("reads no options");
    expect(text).toContain(`~/.local/share/${appId}/`);
    expect(text).toContain("~/Downloads");
    expect(text).toContain(`Kovaplan ${version}`);
  });

  it("unpacks a kovaplan that starts on its own, shows its window and paints the bundled page", async () => {
    const home = path.join(scratch, "home");
    const runtime = path.join(scratch, "runtime");
    fs.mkdirSync(home, { recursive: true });
    fs.mkdirSync(runtime, { mode: 0o700, recursive: true });
    const env: NodeJS.ProcessEnv = {
      PATH: process.env.PATH,
      HOME: home,
      XDG_CONFIG_HOME: path.join(home, ".config"),
      XDG_DATA_HOME: path.join(home, ".local/share"),
      XDG_CACHE_HOME: path.join(home, ".cache"),
      XDG_RUNTIME_DIR: runtime,
      LANG: "C.UTF-8",
      NO_AT_BRIDGE: "1",
    };
    const displayFile = path.join(scratch, "display");
    const logFile = path.join(scratch, "app.log");
    // The X server lives as long as the program; the display name is handed out through a file.
    const xvfb = spawn(
      "xvfb-run",
      ["-a", "-s", "-screen 0 1280x1024x24", "bash", "-c", 'printf "%s\\n%s\\n" "$DISPLAY" "$XAUTHORITY" >"$2.part"; mv "$2.part" "$2"; exec "$1" >"$3" 2>&1', "start",
        path.join(root, "usr/bin/kovaplan"), displayFile, logFile],
      { env, detached: true, stdio: "ignore" },
    );
    let exited: number | null = null;
    xvfb.on("exit", (code) => (exited = code ?? -1));
    const log = () => (fs.existsSync(logFile) ? fs.readFileSync(logFile, "utf8") : "");
    try {
      const server = (await waitFor(() => (fs.existsSync(displayFile) ? fs.readFileSync(displayFile, "utf8") : ""), 30_000)) ?? "";
      const [display, xauthority] = server.split("\n");
      expect(display, "Xvfb started").toMatch(/^:\d+$/);
      const xenv = { ...env, DISPLAY: display, XAUTHORITY: xauthority };

      const wid = await waitFor(() => {
        if (exited !== null) throw new Error(`kovaplan ended with ${exited} before showing a window:\n${log()}`);
        const r = run("xdotool", ["search", "--onlyvisible", "--name", "^Dedirevida$"], { env: xenv });
        return r.stdout.trim().split("\n")[0] ?? "";
      }, 60_000);
      expect(wid, log()).toBeTruthy();
      expect(run("xdotool", ["getwindowname", wid!], { env: xenv }).stdout.trim()).toBe("Dedirevida");
      expect(run("xdotool", ["getwindowgeometry", wid!], { env: xenv }).stdout).toMatch(/Geometry: 800x600/);

      // The interface comes from the bundle compiled into the unpacked binary: once its
      // script runs, the screen under the frame holds far more than one colour.
      const colours = await waitFor(() => {
        const shot = spawnSync("xwd", ["-id", wid!, "-silent"], { env: xenv, maxBuffer: 64 << 20 });
        const n = shot.status === 0 ? screenColours(decodeXwd(shot.stdout)) : 0;
        return n >= 50 ? n : 0;
      }, 60_000);
      expect(colours ?? 0, `the window stayed blank\n${log()}`).toBeGreaterThanOrEqual(50);
      expect(exited, log()).toBeNull();

      // Its web profile went under the temporary home, named after the identifier.
      expect(fs.existsSync(path.join(home, ".local/share", appId))).toBe(true);
    } finally {
      if (exited === null && xvfb.pid) process.kill(-xvfb.pid, "SIGTERM");
      await waitFor(() => exited !== null, 10_000);
    }
  });
});
