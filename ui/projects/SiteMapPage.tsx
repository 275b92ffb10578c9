import { lazy, Suspense } from "react";
import { map_script_endpoint, map_service_key } from "../settings";
import type { MapOptions } from "./map/mapService";

// The map service loader and widget come in their own chunk, fetched on the first visit.
const MapWidget = lazy(() => import("./map/MapWidget"));

const initialCenter = { lat: 10.99835602, lng: 77.01502627 };
const initialZoom = 11;

const mapOptions: MapOptions = {
  overviewMapControl: false,
  streetViewControl: false,
  rotateControl: true,
  mapTypeControl: false,
  styles: [{ featureType: "poi", elementType: "labels", stylers: [{ visibility: "off" }] }],
  minZoom: 3,
};

const markers = [{ id: "my-marker", lat: 59.955413, lng: 30.337844, content: "My Marker" }];

export function SiteMapPage() {
  return (
    <div className="h-screen w-full">
      <Suspense fallback={null}>
        <MapWidget
          bootstrap={{ endpoint: map_script_endpoint, key: map_service_key }}
          center={initialCenter}
          zoom={initialZoom}
          options={mapOptions}
          markers={markers}
        />
      </Suspense>
    </div>
  );
}
