// Settings of the report PDF builder: defaults, presets and merging.

/** Capture scale presets (image pixels per CSS pixel). */
export const Resolution = { LOW: 1, NORMAL: 2, MEDIUM: 3, HIGH: 7, EXTREME: 12 } as const;
/** Page margin presets in millimetres. */
export const Margin = { NONE: 0, SMALL: 5, MEDIUM: 10, LARGE: 25 } as const;

/** CSS pixels per millimetre: 96 px per inch over 25.4 mm per inch. */
export const MM_TO_PX = 3.77952755906;

export type PageFormat = "A3" | "A4" | "A5" | "letter" | "legal";
export type Orientation = "portrait" | "landscape";

export interface MarginBox {
  top: number;
  right: number;
  bottom: number;
  left: number;
}

export interface PdfOptions {
  filename?: string;
  /** "save" offers the file as a download, "open" shows it in a new window, "build" only returns it. */
  method?: "save" | "open" | "build";
  resolution?: number | keyof typeof Resolution;
  page?: {
    margin?: number | keyof typeof Margin | Partial<MarginBox>;
    format?: PageFormat;
    orientation?: Orientation;
  };
  canvas?: {
    mimeType?: "image/jpeg";
    qualityRatio?: number;
    useCORS?: boolean;
    logging?: boolean;
  };
  overrides?: {
    /** Passed on to the element-to-image renderer. */
    canvas?: Record<string, unknown>;
    /** Passed on to the PDF writer. */
    pdf?: Record<string, unknown>;
  };
}

export interface PdfSettings {
  filename: string | undefined;
  method: "save" | "open" | "build";
  resolution: number;
  page: { margin: MarginBox; format: PageFormat; orientation: Orientation };
  canvas: { mimeType: "image/jpeg"; qualityRatio: number; useCORS: boolean; logging: boolean };
  overrides: { canvas: Record<string, unknown>; pdf: Record<string, unknown> };
}

export const DEFAULT_OPTIONS = {
  method: "save",
  resolution: Resolution.MEDIUM,
  page: { margin: Margin.NONE, format: "A4", orientation: "portrait" },
  canvas: { mimeType: "image/jpeg", qualityRatio: 1, useCORS: true, logging: false },
  overrides: {},
} as const satisfies PdfOptions;

function preset<T extends Record<string, number>>(value: number | string, presets: T, what: string): number {
  const n = typeof value === "string" && Object.prototype.hasOwnProperty.call(presets, value) ? presets[value] : value;
  if (typeof n !== "number" || !Number.isFinite(n) || n < 0) throw new RangeError(`Invalid ${what}: ${String(value)}`);
  return n;
}

function marginBox(margin: NonNullable<PdfOptions["page"]>["margin"]): MarginBox {
  if (typeof margin === "object" && margin !== null) {
    const side = (v: number | undefined) => preset(v ?? 0, Margin, "margin");
    return { top: side(margin.top), right: side(margin.right), bottom: side(margin.bottom), left: side(margin.left) };
  }
  const all = preset(margin ?? Margin.NONE, Margin, "margin");
  return { top: all, right: all, bottom: all, left: all };
}

const defined = <T extends object>(o: T | undefined): Partial<T> =>
  Object.fromEntries(Object.entries(o ?? {}).filter(([, v]) => v !== undefined)) as Partial<T>;

/** Given options over the defaults; `page` and `canvas` member by member. */
export function mergeOptions(options: PdfOptions = {}): PdfSettings {
  const page = { ...DEFAULT_OPTIONS.page, ...defined(options.page) };
  const canvas = { ...DEFAULT_OPTIONS.canvas, ...defined(options.canvas) };
  const resolution = preset(options.resolution ?? DEFAULT_OPTIONS.resolution, Resolution, "resolution");
  if (resolution === 0) throw new RangeError("Invalid resolution: 0");
  return {
    filename: options.filename,
    method: options.method ?? DEFAULT_OPTIONS.method,
    resolution,
    page: { margin: marginBox(page.margin), format: page.format, orientation: page.orientation },
    canvas,
    overrides: { canvas: { ...options.overrides?.canvas }, pdf: { ...options.overrides?.pdf } },
  };
}

/** The name a file gets when none is given: the current time in ms, then ".pdf". */
export function defaultFilename(now = Date.now()): string {
  return `${now}.pdf`;
}
