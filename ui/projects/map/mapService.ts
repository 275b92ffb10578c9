// The small slice of the map service's script interface the widget uses.

export interface LatLngLiteral {
  lat: number;
  lng: number;
}

export interface MapsLatLng {
  lat(): number;
  lng(): number;
}

export interface MapsPoint {
  x: number;
  y: number;
}

export interface MapsProjection {
  fromLatLngToDivPixel(latLng: MapsLatLng): MapsPoint | null;
}

export interface MapsPanes {
  overlayMouseTarget: HTMLElement;
}

export interface MapsMap {
  getDiv(): HTMLElement;
}

export interface MapsOverlayView {
  setMap(map: MapsMap | null): void;
  getPanes(): MapsPanes | null;
  getProjection(): MapsProjection | null;
}

export interface MapTypeStyle {
  featureType?: string;
  elementType?: string;
  stylers: Record<string, string | number>[];
}

export interface MapOptions {
  center?: LatLngLiteral;
  zoom?: number;
  minZoom?: number;
  overviewMapControl?: boolean;
  streetViewControl?: boolean;
  rotateControl?: boolean;
  mapTypeControl?: boolean;
  styles?: MapTypeStyle[];
}

export interface MapsNamespace {
  Map: new (element: HTMLElement, options: MapOptions) => MapsMap;
  LatLng: new (lat: number, lng: number) => MapsLatLng;
  OverlayView: new () => MapsOverlayView;
  event: { clearInstanceListeners(instance: object): void };
  importLibrary?: (name: string) => Promise<unknown>;
}

export interface MapServiceBootstrap {
  /** Address of the service's script. */
  endpoint: string;
  /** Sent as `key` only when not empty. */
  key: string;
}
