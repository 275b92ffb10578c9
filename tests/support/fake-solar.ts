import http from "node:http";
import type { AddressInfo } from "node:net";
import { ports } from "./paths";
import { registerStandIn } from "./stand-ins";

// A stand-in for the solar data service on a loopback port. It answers
// /data/lta?loc=LAT,LON in the service's real shape (the shared sample answer)
// with a per-test status, body and delay, and records every request.

/** The service's answer for one location: annual and monthly blocks with data and metadata. */
const SAMPLE = {
  "annual": {
    "type": "lta",
    "data": {
      "PVOUT_csi": 1516.8125,
      "DNI": 1249.9375,
      "GHI": 1823.4375,
      "DIF": 944.125,
      "GTI_opta": 1934.0625,
      "OPTA": 20,
      "TEMP": 25.96,
      "ELE": 315
    },
    "metadata": {
      "version": {
        "data": "2.5",
        "modules": {}
      },
      "layers": {
        "PVOUT_csi": {
          "unit": "kWh/kWp"
        },
        "TEMP": {
          "unit": "°C"
        }
      },
      "ts": 1712000000000
    }
  },
  "monthly": {
    "type": "lta",
    "data": {
      "PVOUT_csi": [
        140.8515625,
        141.109375,
        155.6328125,
        146.5,
        132.9453125,
        108.2734375,
        101.8125,
        101.2109375,
        104.9453125,
        118.2265625,
        129.3046875,
        135.9921875
      ],
      "DNI": [
        168.21875,
        151.6953125,
        142.3828125,
        120.9921875,
        96.8046875,
        55.15625,
        44.5859375,
        42.0390625,
        55.9765625,
        84.2734375,
        129.1171875,
        158.859375
      ],
      "GHI": [
        146.6171875,
        153.3828125,
        182.8984375,
        186.5546875,
        178.3828125,
        148.2265625,
        141.890625,
        139.3984375,
        136.4609375,
        137.6328125,
        135.1328125,
        136.9609375
      ],
      "DIF": [
        55.4296875,
        64.9765625,
        83.5390625,
        91.265625,
        95.171875,
        94.8125,
        96.703125,
        93.640625,
        83.9296875,
        72.9296875,
        59.6796875,
        52.1953125
      ],
      "GTI_opta": [
        187.1953125,
        177.8359375,
        196.609375,
        181.4296875,
        162.9921875,
        130.359375,
        123.4453125,
        124.1796875,
        129.9765625,
        150.3671875,
        169.84375,
        180.6796875
      ],
      "TEMP": [
        21.9609375,
        24.171875,
        27.4296875,
        29.390625,
        28.5703125,
        27.7890625,
        27.2265625,
        26.890625,
        26.703125,
        25.8828125,
        23.8203125,
        21.6015625
      ]
    },
    "metadata": {
      "version": {
        "data": "2.5",
        "modules": {}
      },
      "layers": {
        "PVOUT_csi": {
          "unit": "kWh/kWp"
        },
        "TEMP": {
          "unit": "°C"
        }
      },
      "ts": 1712000000000
    }
  }
} as const;

export type SolarSample = {
  annual: { type: string; data: Record<string, unknown>; metadata: unknown; [key: string]: unknown };
  monthly: { type: string; data: Record<string, unknown>; metadata: unknown; [key: string]: unknown };
  [key: string]: unknown;
};

/** A fresh, mutable copy of the sample answer. */
export function solarSample(): SolarSample {
  return JSON.parse(JSON.stringify(SAMPLE)) as SolarSample;
}

export interface FakeAnswer {
  /** HTTP status, 200 unless given. */
  status?: number;
  /** An object or array is sent as JSON; a string or Buffer as it is. The sample answer unless given. */
  body?: unknown;
  /** Milliseconds before the status line is sent. */
  delay?: number;
  /** Milliseconds between the headers and the body. */
  bodyDelay?: number;
  /** Close the connection without answering. */
  hangUp?: boolean;
  headers?: Record<string, string>;
}

export interface FakeRequest {
  method: string;
  url: string;
  /** The raw text after "loc=" as it came over the wire. */
  loc: string | null;
  headers: http.IncomingHttpHeaders;
  /** Zero-based arrival index. */
  index: number;
}

export type AnswerRule = FakeAnswer | ((request: FakeRequest) => FakeAnswer);

export interface FakeSolar {
  url: string;
  port: number;
  requests: FakeRequest[];
  /** The answer for the requests that follow (a function decides per request). */
  setAnswer(answer: AnswerRule): void;
  /** Back to the sample answer with no delay, and forget recorded requests. */
  reset(): void;
  close(): Promise<void>;
}

/** On a free port unless one is given; Chromium contexts reach it at the test build's fixed address. */
export async function startFakeSolar(options: { port?: number; host?: string } = {}): Promise<FakeSolar> {
  let rule: AnswerRule = {};
  const requests: FakeRequest[] = [];
  const timers = new Set<NodeJS.Timeout>();
  const later = (ms: number, fn: () => void) => {
    if (!ms) return fn();
    const t = setTimeout(() => {
      timers.delete(t);
      fn();
    }, ms);
    timers.add(t);
  };

  const cors = {
    "Access-Control-Allow-Origin": "*",
    "Access-Control-Allow-Methods": "GET, OPTIONS",
    "Access-Control-Allow-Headers": "*",
  };

  const server = http.createServer((req, res) => {
    if (req.method === "OPTIONS") {
      res.writeHead(204, cors);
      res.end();
      return;
    }
    const rawUrl = req.url ?? "/";
    const at = rawUrl.indexOf("loc=");
    const request: FakeRequest = {
      method: req.method ?? "",
      url: rawUrl,
      loc: at < 0 ? null : rawUrl.slice(at + 4),
      headers: req.headers,
      index: requests.length,
    };
    requests.push(request);
    const answer = typeof rule === "function" ? rule(request) : rule;
    later(answer.delay ?? 0, () => {
      if (res.destroyed) return;
      if (answer.hangUp) {
        req.socket.destroy();
        return;
      }
      const raw = answer.body === undefined ? SAMPLE : answer.body;
      const text = typeof raw === "string" || Buffer.isBuffer(raw) ? raw : JSON.stringify(raw);
      const json = typeof raw !== "string" && !Buffer.isBuffer(raw);
      res.writeHead(answer.status ?? 200, {
        ...cors,
        "Content-Type": json ? "application/json" : "text/plain; charset=utf-8",
        "Content-Length": Buffer.byteLength(text),
        ...answer.headers,
      });
      if (answer.bodyDelay) {
        res.flushHeaders();
        later(answer.bodyDelay, () => res.destroyed || res.end(text));
      } else {
        res.end(text);
      }
    });
  });

  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port ?? 0, options.host ?? "127.0.0.1", () => resolve());
  });
  const { port } = server.address() as AddressInfo;
  const unregister = registerStandIn(ports.solar, port);

  return {
    url: `http://${options.host ?? "127.0.0.1"}:${port}`,
    port,
    requests,
    setAnswer(answer) {
      rule = answer;
    },
    reset() {
      rule = {};
      requests.length = 0;
    },
    close: () =>
      new Promise<void>((resolve) => {
        unregister();
        for (const t of timers) clearTimeout(t);
        timers.clear();
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
