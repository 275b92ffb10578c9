import html2canvas from "html2canvas";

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

/**
 * Beside each drawing, a hidden image of it. The renderer would otherwise copy
 * every computed property onto every part of the drawing in its document copy
 * and draw that bloated markup; the image is the same picture at a fraction of
 * the work. Returns the images' display values, in document order.
 */
function placeSnapshots(drawings: SVGSVGElement[]): { images: HTMLImageElement[]; displays: string[] } {
  const images: HTMLImageElement[] = [];
  const displays: string[] = [];
  for (const svg of drawings) {
    const view = svg.ownerDocument.defaultView;
    if (!view) continue;
    const box = svg.getBoundingClientRect();
    const computed = view.getComputedStyle(svg);
    const image = svg.ownerDocument.createElement("img");
    image.src = `data:image/svg+xml,${encodeURIComponent(standaloneSvg(svg, box.width, box.height))}`;
    image.alt = "";
    image.setAttribute(SNAPSHOT_ATTRIBUTE, String(images.length));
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
    images.push(image);
    displays.push(computed.display);
  }
  return { images, displays };
}

/**
 * Draws `element` as laid out into a canvas `scale` times its CSS size. The
 * renderer copies the whole document synchronously when called, lays the copy
 * out in a hidden frame of the window's size, fills the image with white and
 * then draws the element with its computed colours.
 */
export function captureElement(element: HTMLElement, settings: CaptureSettings): Promise<HTMLCanvasElement> {
  const overrides = (settings.overrides ?? {}) as RendererOptions;
  const callerOnClone = overrides.onclone;
  const callerIgnores = overrides.ignoreElements;
  const drawings = drawingsIn(element);
  const replaced = new Set<Element>(drawings);
  const { images, displays } = placeSnapshots(drawings);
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
        for (const image of Array.from(doc.querySelectorAll<HTMLImageElement>(`img[${SNAPSHOT_ATTRIBUTE}]`))) {
          image.style.setProperty("display", displays[Number(image.getAttribute(SNAPSHOT_ATTRIBUTE))] ?? "inline");
        }
        await callerOnClone?.(doc, clone);
      },
    });
  } finally {
    for (const image of images) image.remove();
  }
}
