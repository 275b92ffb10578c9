// Client side of the window-control bridge: registers a one-shot success and
// error callback on the page's global object and hands the request to the host.

type Callback = (result: unknown) => void;

interface HostMetadata {
  __windows: { label: string }[];
  __currentWindow: { label: string };
}

declare global {
  interface Window {
    __HOST_IPC__?: (message: Record<string, unknown>) => void;
    __HOST_METADATA__?: HostMetadata;
  }
}

export function transformCallback(callback: Callback, once: boolean): number {
  const id = crypto.getRandomValues(new Uint32Array(1))[0];
  const name = `_${id}`;
  Object.defineProperty(window, name, {
    value: (result: unknown) => {
      if (once) Reflect.deleteProperty(window, name);
      callback(result);
    },
    writable: false,
    configurable: true,
  });
  return id;
}

export function hostRequest<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const callback = transformCallback((result) => {
      Reflect.deleteProperty(window, `_${error}`);
      resolve(result as T);
    }, true);
    const error = transformCallback((reason) => {
      Reflect.deleteProperty(window, `_${callback}`);
      reject(reason);
    }, true);
    const ipc = window.__HOST_IPC__;
    if (typeof ipc !== "function") {
      // Outside the host nothing will ever answer: drop both callbacks.
      Reflect.deleteProperty(window, `_${callback}`);
      Reflect.deleteProperty(window, `_${error}`);
      reject(new Error("the host bridge is not available"));
      return;
    }
    ipc({ cmd, callback, error, ...args });
  });
}

let warnedOutsideHost = false;

export function currentWindowLabel(): string {
  const label = window.__HOST_METADATA__?.__currentWindow?.label;
  if (label !== undefined) return label;
  if (!warnedOutsideHost) {
    warnedOutsideHost = true;
    console.warn('The host metadata is missing (page opened outside the host); using the window label "main".');
  }
  return "main";
}

export type WindowOperation = "minimize" | "toggleMaximize" | "close";

// Fire and forget: the frame neither awaits nor examines the result.
export function windowOperation(type: WindowOperation): void {
  hostRequest("hostApi", {
    __hostModule: "Window",
    message: { cmd: "manage", data: { label: currentWindowLabel(), cmd: { type } } },
  }).catch(() => {});
}
