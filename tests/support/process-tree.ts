import fs from "node:fs";

// Processes below one process, read from /proc: the host's web processes,
// whether or not a sandbox stands between them.

export interface ProcessInfo {
  pid: number;
  command: string; // argv joined by spaces
}

function children(pid: number): number[] {
  const found: number[] = [];
  let tasks: string[] = [];
  try {
    tasks = fs.readdirSync(`/proc/${pid}/task`);
  } catch {
    return found;
  }
  for (const task of tasks) {
    try {
      for (const child of fs.readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").trim().split(/\s+/)) {
        if (child) found.push(Number(child));
      }
    } catch {
      // the task ended meanwhile
    }
  }
  return found;
}

export function descendants(pid: number): ProcessInfo[] {
  const all: ProcessInfo[] = [];
  const queue = children(pid);
  while (queue.length > 0) {
    const next = queue.shift()!;
    let command = "";
    try {
      command = fs.readFileSync(`/proc/${next}/cmdline`, "utf8").split("\0").join(" ").trim();
    } catch {
      continue;
    }
    all.push({ pid: next, command });
    queue.push(...children(next));
  }
  return all;
}

export function webProcesses(pid: number): ProcessInfo[] {
  return descendants(pid).filter((p) => /WebKitWebProcess(\s|$)/.test(p.command) && !/^\S*bwrap\b/.test(p.command));
}

// The namespace a process lives in, e.g. "mnt:[4026531841]"; undefined once it has gone.
export function namespaceOf(pid: number | "self", kind: "mnt" | "pid" | "user" | "net"): string | undefined {
  try {
    return fs.readlinkSync(`/proc/${pid}/ns/${kind}`);
  } catch {
    return undefined;
  }
}

// Threads of a running process; 0 once it has gone.
export function threadCount(pid: number): number {
  try {
    return Number(/^Threads:\s+(\d+)$/m.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"))?.[1] ?? 0);
  } catch {
    return 0;
  }
}
