import html2canvas from "html2canvas";
import { applyLightScheme } from "./lightScheme";

export interface CaptureSettings {
  scale: number;
  useCORS: boolean;
  logging: boolean;
  /** Extra renderer settings, laid over the ones above. */
  overrides?: Record<string, unknown>;
}

type RendererOptions = NonNullable<Parameters<typeof html2canvas>[1]>;

// An <svg> is drawn as a stand-alone image of its own markup, which sees none
// of the page's style sheets or custom properties; so each drawing part gets
// its computed look written on it.
const SVG_PROPERTIES = [
  "fill",
  "fill-opacity",
  "stroke",
  "stroke-width",
  "stroke-opacity",
  "stroke-dasharray",
  "stroke-linecap",
  "stroke-linejoin",
  "opacity",
  "visibility",
  "font-family",
  "font-size",
  "font-weight",
  "font-style",
  "text-anchor",
  "dominant-baseline",
  "color",
] as const;

const SNAPSHOT_ATTRIBUTE = "data-capture-snapshot";

/** The markup of `svg` as a stand-alone image of `width` × `height` CSS px, its look written on every part. */
function standaloneSvg(svg: SVGSVGElement, width: number, height: number): string {
  const view = svg.ownerDocument.defaultView;
  const copy = svg.cloneNode(true) as SVGSVGElement;
  const parts: Element[] = [svg, ...Array.from(svg.querySelectorAll("*"))];
  const copies: Element[] = [copy, ...Array.from(copy.querySelectorAll("*"))];
  if (view) {
    parts.forEach((part, i) => {
      const computed = view.getComputedStyle(part);
      let look = copies[i].getAttribute("style") ?? "";
      for (const property of SVG_PROPERTIES) {
        const value = computed.getPropertyValue(property);
        if (value) look += `;${property}:${value}`;
      }
      copies[i].setAttribute("style", look);
    });
  }
  copy.setAttribute("width", `${width}px`);
  copy.setAttribute("height", `${height}px`);
  return new XMLSerializer().serializeToString(copy);
}

/** Outermost drawings inside `root`: nested ones travel with their parent. */
function drawingsIn(root: HTMLElement): SVGSVGElement[] {
  return Array.from(root.querySelectorAll("svg")).filter((svg) => !svg.parentElement?.closest("svg"));
}

interface StandIns {
  images: HTMLImageElement[];
  /** Each drawing as it was when the capture began, with its size and display. */
  drawings: { copy: SVGSVGElement; width: number; height: number; display: string }[];
}

/**
 * Beside each drawing, a hidden image that stands in for it in the renderer's
 * copy. The renderer would otherwise copy every computed property onto every
 * part of the drawing and draw that bloated markup; the image is the same
 * picture at a fraction of the work. Its picture is made in the copy, where
 * the copy's own palette applies.
 */
function placeStandIns(drawings: SVGSVGElement[]): StandIns {
  const standIns: StandIns = { images: [], drawings: [] };
  for (const svg of drawings) {
    const view = svg.ownerDocument.defaultView;
    if (!view) continue;
    const box = svg.getBoundingClientRect();
    const computed = view.getComputedStyle(svg);
    const image = svg.ownerDocument.createElement("img");
    image.alt = "";
    image.setAttribute(SNAPSHOT_ATTRIBUTE, String(standIns.images.length));
    const classes = svg.getAttribute("class");
    if (classes) image.setAttribute("class", classes);
    const style = image.style;
    style.cssText = svg.getAttribute("style") ?? "";
    style.setProperty("box-sizing", "border-box");
    style.setProperty("width", `${box.width}px`);
    style.setProperty("height", `${box.height}px`);
    style.setProperty("max-width", "none");
    style.setProperty("vertical-align", computed.verticalAlign);
    style.setProperty("display", "none");
    svg.after(image);
    standIns.images.push(image);
    standIns.drawings.push({
      copy: svg.cloneNode(true) as SVGSVGElement,
      width: box.width,
      height: box.height,
      display: computed.display,
    });
  }
  return standIns;
}

/** Settles when `image` has loaded or failed to; a failed one is simply not drawn. */
function loaded(image: HTMLImageElement): Promise<void> {
  return new Promise((resolve) => {
    image.addEventListener("load", () => resolve(), { once: true });
    image.addEventListener("error", () => resolve(), { once: true });
  });
}

/** Gives each stand-in image in the renderer's copy `doc` its picture, drawn with the copy's styles. */
async function drawStandIns(doc: Document, drawings: StandIns["drawings"]): Promise<void> {
  const loading: Promise<void>[] = [];
  for (const image of Array.from(doc.querySelectorAll<HTMLImageElement>(`img[${SNAPSHOT_ATTRIBUTE}]`))) {
    const drawing = drawings[Number(image.getAttribute(SNAPSHOT_ATTRIBUTE))];
    if (!drawing) continue;
    // In the copy's tree for a moment, so its look comes from the copy's rules.
    const svg = doc.importNode(drawing.copy, true);
    image.before(svg);
    const markup = standaloneSvg(svg, drawing.width, drawing.height);
    svg.remove();
    // The renderer reads the image's size as soon as the copy is handed back.
    loading.push(loaded(image));
    image.src = `data:image/svg+xml,${encodeURIComponent(markup)}`;
    image.style.setProperty("display", drawing.display);
  }
  await Promise.all(loading);
}

/**
 * Draws `element` as laid out into a canvas `scale` times its CSS size. The
 * renderer copies the whole document synchronously when called and lays the
 * copy out in a hidden frame of the window's size; the copy is drawn in the
 * light scheme whatever the screen shows, on white.
 */
export function captureElement(element: HTMLElement, settings: CaptureSettings): Promise<HTMLCanvasElement> {
  const overrides = (settings.overrides ?? {}) as RendererOptions;
  const callerOnClone = overrides.onclone;
  const callerIgnores = overrides.ignoreElements;
  const drawings = drawingsIn(element);
  const replaced = new Set<Element>(drawings);
  const standIns = placeStandIns(drawings);
  try {
    // The copy is taken inside this call, so the images live in the page only
    // for this one uninterrupted step and are never painted there.
    return html2canvas(element, {
      scale: settings.scale,
      useCORS: settings.useCORS,
      logging: settings.logging,
      backgroundColor: "#ffffff",
      ...overrides,
      ignoreElements: (node: Element) => replaced.has(node) || (callerIgnores?.(node) ?? false),
      onclone: async (doc: Document, clone: HTMLElement) => {
        applyLightScheme(doc);
        await drawStandIns(doc, standIns.drawings);
        await callerOnClone?.(doc, clone);
      },
    });
  } finally {
    for (const image of standIns.images) image.remove();
  }
}
