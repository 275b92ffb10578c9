// Programs the desktop helpers start, with the Debian package of each, so a
// missing one is named at once instead of surfacing as a timeout.
import fs from "node:fs";
import path from "node:path";

export const PROGRAM_PACKAGES: Readonly<Record<string, string>> = {
  Xvfb: "xvfb",
  openbox: "openbox",
  xdotool: "xdotool",
  xprop: "x11-utils",
  xwininfo: "x11-utils",
  xwd: "x11-apps",
  xsetroot: "x11-xserver-utils",
  WebKitWebDriver: "webkit2gtk-driver",
  chromium: "chromium",
};

export class MissingProgramError extends Error {
  constructor(readonly program: string) {
    const pkg = PROGRAM_PACKAGES[program];
    super(`${program} is not installed${pkg ? ` (Debian package ${pkg}, which scripts/deps.sh installs)` : ""}`);
    this.name = "MissingProgramError";
  }
}

const found = new Map<string, boolean>();

function onPath(program: string, searchPath: string): boolean {
  if (program.includes("/")) return isExecutable(program);
  return searchPath.split(path.delimiter).some((dir) => dir !== "" && isExecutable(path.join(dir, program)));
}

function isExecutable(file: string): boolean {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

// Looks the program up once per process; throws MissingProgramError.
export function requireProgram(program: string, searchPath = process.env.PATH ?? ""): void {
  const key = `${searchPath}\0${program}`;
  let present = found.get(key);
  if (present === undefined) {
    present = onPath(program, searchPath);
    found.set(key, present);
  }
  if (!present) throw new MissingProgramError(program);
}

// A failed start of a program that is not there, as Node reports it (a file
// not there yet is another ENOENT, which a poll may well wait for).
export function isMissingProgram(error: unknown): boolean {
  if (error instanceof MissingProgramError) return true;
  const failure = error as NodeJS.ErrnoException | undefined;
  return failure?.code === "ENOENT" && (failure.syscall ?? "").startsWith("spawn");
}
