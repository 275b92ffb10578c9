import { useEffect, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { loadMapService } from "./loadMapService";
import type { LatLngLiteral, MapOptions, MapServiceBootstrap, MapsPoint } from "./mapService";

export interface MapMarker {
  id: string;
  lat: number;
  lng: number;
  content: ReactNode;
}

export interface MapWidgetProps {
  bootstrap: MapServiceBootstrap;
  center: LatLngLiteral;
  zoom: number;
  options: MapOptions;
  markers: readonly MapMarker[];
  /** A marker counts as hovered within this many screen pixels of its point. */
  hoverDistance?: number;
}

/**
 * A map of the map service filling its parent, with markers whose top-left
 * corner sits on their point and that follow the map as it moves.
 */
export default function MapWidget({ bootstrap, center, zoom, options, markers, hoverDistance = 30 }: MapWidgetProps) {
  const rootRef = useRef<HTMLDivElement>(null);
  const [layer, setLayer] = useState<HTMLElement | null>(null);
  const [hovered, setHovered] = useState<string | undefined>();
  const markerElements = useRef(new Map<string, HTMLElement>());
  const positions = useRef(new Map<string, MapsPoint>());
  const latest = useRef(markers);
  latest.current = markers;
  // The view and options are only the starting point; the map is the user's to move afterwards.
  const initial = useRef({ bootstrap, center, zoom, options });

  const place = (id: string) => {
    const element = markerElements.current.get(id);
    const point = positions.current.get(id);
    if (!element || !point) return;
    element.style.left = `${point.x}px`;
    element.style.top = `${point.y}px`;
  };

  useEffect(() => {
    const root = rootRef.current;
    if (!root) return;
    let disposed = false;
    let teardown: (() => void) | undefined;

    loadMapService(initial.current.bootstrap).then(
      (maps) => {
        if (disposed) return;
        const { center, zoom, options } = initial.current;
        const canvas = document.createElement("div");
        canvas.style.cssText = "width:100%;height:100%";
        root.append(canvas);
        const map = new maps.Map(canvas, { ...options, center, zoom });

        const layerElement = document.createElement("div");
        layerElement.style.position = "absolute";
        class MarkerLayer extends maps.OverlayView {
          onAdd() {
            this.getPanes()?.overlayMouseTarget.append(layerElement);
          }
          draw() {
            const projection = this.getProjection();
            if (!projection) return;
            for (const marker of latest.current) {
              const point = projection.fromLatLngToDivPixel(new maps.LatLng(marker.lat, marker.lng));
              if (!point) continue;
              positions.current.set(marker.id, { x: point.x, y: point.y });
              place(marker.id);
            }
          }
          onRemove() {
            layerElement.remove();
          }
        }
        const overlay = new MarkerLayer();
        overlay.setMap(map);
        setLayer(layerElement);

        teardown = () => {
          overlay.setMap(null);
          maps.event.clearInstanceListeners(map);
          canvas.remove();
        };
      },
      (error: unknown) => {
        if (!disposed) console.error("Error loading the map:", error);
      },
    );

    return () => {
      disposed = true;
      teardown?.();
      positions.current.clear();
    };
  }, []);

  const trackPointer = (clientX: number, clientY: number) => {
    let nearest: string | undefined;
    let nearestDistance = Infinity;
    for (const [id, element] of markerElements.current) {
      const box = element.getBoundingClientRect();
      const distance = Math.hypot(clientX - box.left, clientY - box.top);
      if (distance <= hoverDistance && distance < nearestDistance) {
        nearest = id;
        nearestDistance = distance;
      }
    }
    setHovered(nearest);
  };

  return (
    <div
      ref={rootRef}
      style={{ position: "relative", width: "100%", height: "100%" }}
      onPointerMoveCapture={(event) => trackPointer(event.clientX, event.clientY)}
      onPointerLeave={() => setHovered(undefined)}
    >
      {layer &&
        createPortal(
          markers.map((marker) => (
            <div
              key={marker.id}
              data-map-marker={marker.id}
              data-hovered={hovered === marker.id ? "" : undefined}
              // No wrapping: the pane the marker sits in has no width of its own.
              style={{ position: "absolute", whiteSpace: "nowrap" }}
              ref={(element) => {
                if (element) {
                  markerElements.current.set(marker.id, element);
                  place(marker.id);
                } else {
                  markerElements.current.delete(marker.id);
                }
              }}
            >
              {marker.content}
            </div>
          )),
          layer,
        )}
    </div>
  );
}
