// Start-up time and idle memory of kovaplan beside the same engine drawing a
// trivial page (bare_engine.cpp, kovaplan's engine settings), WebKitGTK's
// MiniBrowser and Chromium's app mode on the same dist, each under its own Xvfb.
//
//   npx tsx bench/startup/startup.ts [--runs N] [--idle SECONDS] [--only kovaplan,bare,minibrowser,chromium]
//
// Environment: KOVAPLAN_BIN (default build/kovaplan), KOVAPLAN_DIST (default
// build/dist, the dist packed into that binary), BARE_ENGINE_BIN (default
// build/bench/startup/bare_engine) and KOVAPLAN_ENV_<NAME>=value to pass extra
// environment to the kovaplan runs (for trying engine settings).
//
// First paint: the moment the interface's menu bar border (a 300 px run of
// rgb(209,213,219) on one row) is on screen, polled from the X server with
// xwd; measured from the spawn of the program. Memory: the sum of Pss from
// /proc/<pid>/smaps_rollup over the program's whole process tree, after the
// given idle time, also shown per process (anonymous, file-backed and shared
// memory). Every run is cold: a new X server and a new, empty HOME.
import { spawn, execFileSync, type ChildProcess } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serveDist } from "../../tests/support/static-server";
import { repoRoot } from "../../tests/support/paths";
import { sleep, startDesktop, stopProcess, type Desktop } from "../../tests/support/xvfb";

const args = process.argv.slice(2);
const opt = (name: string, fallback: string) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const RUNS = Number(opt("runs", "5"));
const IDLE_S = Number(opt("idle", "8"));
const ONLY = opt("only", "kovaplan,bare,minibrowser,chromium").split(",");
const kovaplanBin = path.resolve(process.env.KOVAPLAN_BIN ?? path.join(repoRoot, "build/kovaplan"));
const bareEngineBin = path.resolve(process.env.BARE_ENGINE_BIN ?? path.join(repoRoot, "build/bench/startup/bare_engine"));
const dist = path.resolve(process.env.KOVAPLAN_DIST ?? path.join(repoRoot, "build/dist"));
const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const extraEnv: Record<string, string> = {};
for (const [k, v] of Object.entries(process.env)) {
  if (k.startsWith("KOVAPLAN_ENV_") && v !== undefined) extraEnv[k.slice("KOVAPLAN_ENV_".length)] = v;
}

const TIMEOUT_MS = 60_000;
const MARK = { r: 209, g: 213, b: 219, run: 300 };

// Reads the root window through xwd and looks for the menu bar border.
function painted(env: NodeJS.ProcessEnv): boolean {
  let buf: Buffer;
  try {
    buf = execFileSync("xwd", ["-root", "-silent"], { env, maxBuffer: 64 << 20, stdio: ["ignore", "pipe", "ignore"] });
  } catch {
    return false; // a window went away during the capture; look again
  }
  const u32 = (o: number) => buf.readUInt32BE(o);
  const headerSize = u32(0);
  const width = u32(16);
  const height = u32(20);
  const bitsPerPixel = u32(44);
  const bytesPerLine = u32(48);
  const byteOrder = u32(28); // 0 = LSBFirst
  const ncolors = u32(76);
  if (bitsPerPixel !== 32 && bitsPerPixel !== 24) throw new Error(`unexpected xwd depth ${bitsPerPixel}`);
  const step = bitsPerPixel / 8;
  const data = headerSize + ncolors * 12;
  for (let y = 0; y < height; y++) {
    let run = 0;
    const row = data + y * bytesPerLine;
    for (let x = 0; x < width; x++) {
      const o = row + x * step;
      const [b, g, r] = byteOrder === 0 ? [buf[o], buf[o + 1], buf[o + 2]] : [buf[o + step - 1], buf[o + step - 2], buf[o + step - 3]];
      if (r === MARK.r && g === MARK.g && b === MARK.b) {
        if (++run >= MARK.run) return true;
      } else run = 0;
    }
  }
  return false;
}

function tree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      const list = children.get(ppid) ?? [];
      list.push(Number(name));
      children.set(ppid, list);
    } catch {
      /* gone */
    }
  }
  const all: number[] = [];
  const walk = (pid: number) => {
    all.push(pid);
    for (const c of children.get(pid) ?? []) walk(c);
  };
  walk(root);
  return all;
}

/** Pss of one process split as smaps_rollup splits it, in kB. */
interface ProcessPss {
  name: string;
  pss: number;
  anon: number;
  file: number;
  shmem: number;
}

const ROLLUP_FIELDS = { pss: "Pss", anon: "Pss_Anon", file: "Pss_File", shmem: "Pss_Shmem" } as const;

function processPss(pid: number): ProcessPss | undefined {
  try {
    const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const field = (key: string) => Number(new RegExp(`^${key}:\\s+(\\d+) kB`, "m").exec(rollup)?.[1] ?? 0);
    const name = fs.readFileSync(`/proc/${pid}/comm`, "utf8").trim();
    return {
      name,
      pss: field(ROLLUP_FIELDS.pss),
      anon: field(ROLLUP_FIELDS.anon),
      file: field(ROLLUP_FIELDS.file),
      shmem: field(ROLLUP_FIELDS.shmem),
    };
  } catch {
    return undefined; // gone
  }
}

function pssKb(root: number): { kb: number; processes: number; parts: ProcessPss[] } {
  const parts = tree(root).flatMap((pid) => processPss(pid) ?? []);
  return { kb: parts.reduce((sum, p) => sum + p.pss, 0), processes: parts.length, parts };
}

interface Subject {
  name: string;
  /** How the table names it; the name by default. */
  label?: string;
  start(desktop: Desktop, url: string): ChildProcess;
}

const subjects: Subject[] = [
  {
    name: "kovaplan",
    start: (d) => spawn(kovaplanBin, [], { env: { ...d.env, ...extraEnv }, stdio: "ignore" }),
  },
  {
    // The same engine and settings with a trivial page: the floor kovaplan is held to.
    name: "bare",
    label: "the same engine with a trivial page",
    start: (d) => spawn(bareEngineBin, [], { env: d.env, stdio: "ignore" }),
  },
  {
    name: "minibrowser",
    start: (d, url) => spawn(miniBrowser, ["--geometry=800x636", url], { env: d.env, stdio: "ignore" }),
  },
  {
    name: "chromium",
    start: (d, url) =>
      spawn(
        "chromium",
        [
          `--app=${url}`,
          "--window-size=800,600",
          "--no-sandbox",
          "--no-first-run",
          "--no-default-browser-check",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--password-store=basic",
          `--user-data-dir=${path.join(d.home, "chromium")}`,
        ],
        { env: d.env, stdio: "ignore", detached: false },
      ),
  },
];

function median(values: number[]): number {
  const s = [...values].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

async function once(subject: Subject, url: string): Promise<{ paintMs: number; pssMb: number; processes: number; parts: ProcessPss[] }> {
  const desktop = await startDesktop();
  await sleep(500);
  const t0 = performance.now();
  const child = subject.start(desktop, url);
  let paintMs = NaN;
  try {
    for (;;) {
      if (painted(desktop.env)) {
        paintMs = performance.now() - t0;
        break;
      }
      if (performance.now() - t0 > TIMEOUT_MS) throw new Error(`${subject.name}: no first paint within ${TIMEOUT_MS} ms`);
      if (child.exitCode !== null) throw new Error(`${subject.name} exited with ${child.exitCode}`);
      await sleep(20);
    }
    await sleep(IDLE_S * 1000);
    const { kb, processes, parts } = pssKb(child.pid!);
    return { paintMs, pssMb: kb / 1024, processes, parts };
  } finally {
    // The whole tree: Chromium's helpers do not all follow their parent.
    for (const pid of tree(child.pid!).reverse()) {
      try {
        process.kill(pid, "SIGTERM");
      } catch {
        /* gone */
      }
    }
    await stopProcess(child, "SIGKILL");
    await desktop.stop();
  }
}

/** Median figures per process name; a name that several processes share is numbered. */
function perProcess(runs: ProcessPss[][]): string[] {
  const byName = new Map<string, ProcessPss[]>();
  for (const parts of runs) {
    const seen = new Map<string, number>();
    for (const part of parts) {
      const n = (seen.get(part.name) ?? 0) + 1;
      seen.set(part.name, n);
      const key = n > 1 ? `${part.name} #${n}` : part.name;
      byName.set(key, [...(byName.get(key) ?? []), part]);
    }
  }
  const mb = (values: number[]) => (median(values) / 1024).toFixed(1);
  return [...byName].map(
    ([name, list]) =>
      `${name} | ${mb(list.map((p) => p.pss))} | ${mb(list.map((p) => p.anon))} | ${mb(list.map((p) => p.file))} | ${mb(list.map((p) => p.shmem))}`,
  );
}

async function main() {
  if (!fs.existsSync(path.join(dist, "index.html"))) throw new Error(`no dist at ${dist}`);
  const server = await serveDist(dist);
  const chosen = subjects.filter((s) => ONLY.includes(s.name));
  const runs = new Map(chosen.map((s) => [s.name, { paints: [] as number[], psses: [] as number[], processes: 0, parts: [] as ProcessPss[][] }]));
  try {
    // One run of every program per round, so a change in the machine's load
    // during the benchmark falls on all of them alike.
    for (let i = 0; i < RUNS; i++) {
      for (const subject of chosen) {
        const r = await once(subject, `${server.url}/`);
        const acc = runs.get(subject.name)!;
        acc.paints.push(r.paintMs);
        acc.psses.push(r.pssMb);
        acc.processes = r.processes;
        acc.parts.push(r.parts);
        process.stderr.write(`${subject.name} run ${i + 1}: first paint ${r.paintMs.toFixed(0)} ms, PSS ${r.pssMb.toFixed(1)} MB (${r.processes} processes)\n`);
      }
    }
  } finally {
    await server.close();
  }
  const rows = chosen.map((s) => {
    const acc = runs.get(s.name)!;
    return { name: s.name, label: s.label ?? s.name, paint: median(acc.paints), pss: median(acc.psses), processes: acc.processes };
  });
  const ref = (name: string) => rows.find((r) => r.name === name);
  const k = ref("kovaplan");
  console.log(`\nStart-up and idle memory, median of ${RUNS} cold runs under Xvfb (${os.cpus().length} cores), idle ${IDLE_S} s`);
  if (Object.keys(extraEnv).length) console.log(`kovaplan environment: ${JSON.stringify(extraEnv)}`);
  console.log("| program | first paint (ms) | idle PSS (MB) | processes | kovaplan / this, paint | kovaplan / this, PSS |");
  console.log("|---|---:|---:|---:|---:|---:|");
  for (const r of rows) {
    const pr = k ? (k.paint / r.paint).toFixed(2) : "-";
    const mr = k ? (k.pss / r.pss).toFixed(2) : "-";
    console.log(`| ${r.label} | ${r.paint.toFixed(0)} | ${r.pss.toFixed(1)} | ${r.processes} | ${pr} | ${mr} |`);
  }
  console.log("\nIdle PSS per process (MB, medians; anonymous / file-backed / shared memory)");
  console.log("| program | process | PSS | anonymous | file | shared memory |");
  console.log("|---|---|---:|---:|---:|---:|");
  for (const s of chosen) {
    for (const line of perProcess(runs.get(s.name)!.parts)) console.log(`| ${s.label ?? s.name} | ${line} |`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
