import { solar_service_address } from "../settings";

// Every lookup is appended to this prefix; the coordinates follow "loc=".
export const SOLAR_REQUEST_PREFIX = solar_service_address + "/data/lta?loc=";

export const SOLAR_TIMEOUT_MS = 5000;

const ACCEPT = "application/json, text/plain, */*";

/** Failure of one exchange with the service; `message` is the description the log shows. */
export class SolarRequestError extends Error {
  readonly code: "ECONNABORTED" | "ERR_NETWORK" | "ERR_BAD_RESPONSE" | "ERR_CANCELED";
  readonly status?: number;
  readonly body?: unknown;

  constructor(message: string, code: SolarRequestError["code"], status?: number, body?: unknown) {
    super(message);
    this.name = "SolarRequestError";
    this.code = code;
    this.status = status;
    this.body = body;
  }
}

// A URL is absolute when it starts with "scheme://" or "//".
export function isAbsoluteUrl(url: string): boolean {
  return /^([a-z][a-z\d+\-.]*:)?\/\//i.test(url);
}

export function combineUrl(base: string, relative: string): string {
  return base.replace(/\/$/, "") + "/" + relative.replace(/^\/+/, "");
}

export function resolveUrl(base: string, url: string): string {
  return isAbsoluteUrl(url) ? url : combineUrl(base, url);
}

// Characters that never change a query's structure (RFC 3986 "unreserved").
const UNRESERVED = /[A-Za-z0-9\-._~]/;

/**
 * Percent-encodes a typed text as one query value: everything but the
 * unreserved characters, so "&", "#", "=", "+", ",", "?" and "%" cannot split
 * or end the query. UTF-8 bytes; a lone surrogate goes out as U+FFFD.
 */
export function encodeQueryValue(text: string): string {
  let out = "";
  for (let i = 0; i < text.length; ) {
    const cp = text.codePointAt(i)!;
    const ch = String.fromCodePoint(cp);
    i += ch.length;
    if (UNRESERVED.test(ch)) {
      out += ch;
      continue;
    }
    const safe = cp >= 0xd800 && cp <= 0xdfff ? "\uFFFD" : ch;
    for (const byte of new TextEncoder().encode(safe)) {
      out += "%" + byte.toString(16).toUpperCase().padStart(2, "0");
    }
  }
  return out;
}

/** The comma between the two values stays literal: it is the only separator the service sees. */
export function solarRequestUrl(latitude: string, longitude: string): string {
  return SOLAR_REQUEST_PREFIX + encodeQueryValue(latitude) + "," + encodeQueryValue(longitude);
}

function parseBody(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

interface GetOptions {
  baseURL: string;
  timeout: number;
  headers: Record<string, string>;
}

/**
 * One GET with a time limit over the whole exchange, body included. Resolves with
 * the parsed body (or its text when it is not JSON) for a 2xx status.
 */
export async function httpGet(url: string, options: GetOptions): Promise<unknown> {
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, options.timeout);
  const failure = (err: unknown): SolarRequestError => {
    if (timedOut) return new SolarRequestError(`timeout of ${options.timeout}ms exceeded`, "ECONNABORTED");
    if (err instanceof SolarRequestError) return err;
    if (err instanceof DOMException && err.name === "AbortError") return new SolarRequestError("Request aborted", "ERR_CANCELED");
    return new SolarRequestError("Network Error", "ERR_NETWORK");
  };
  try {
    const response = await fetch(resolveUrl(options.baseURL, url), {
      method: "GET",
      headers: options.headers,
      signal: controller.signal,
    });
    const text = await response.text();
    if (timedOut) throw failure(null);
    const body = parseBody(text);
    if (response.status < 200 || response.status > 299) {
      throw new SolarRequestError(`Request failed with status code ${response.status}`, "ERR_BAD_RESPONSE", response.status, body);
    }
    return body;
  } catch (err) {
    throw failure(err);
  } finally {
    clearTimeout(timer);
  }
}

/** Long-term monthly and yearly averages of one point; the texts go out as typed. */
export async function fetchSolarData(latitude: string, longitude: string): Promise<unknown> {
  try {
    return await httpGet(solarRequestUrl(latitude, longitude), {
      baseURL: SOLAR_REQUEST_PREFIX,
      timeout: SOLAR_TIMEOUT_MS,
      headers: { Accept: ACCEPT },
    });
  } catch (err) {
    console.error("Error fetching solar data:", err);
    throw err;
  }
}
