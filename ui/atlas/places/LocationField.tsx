import { useEffect, useRef, useState } from "react";
import { Combobox } from "../../kit/combobox";
import { formatTwoDecimals } from "../format";
import type { Place } from "./gazetteerFormat";
import { loadGazetteer } from "./loadGazetteer";
import { searchPlaces } from "./searchPlaces";

const noPlaces: Place[] = [];
const placeKey = (p: Place) => `${p.name}|${p.country}|${p.latitude}|${p.longitude}`;

function PlaceOption(p: Place) {
  return (
    <span className="flex items-baseline gap-2">
      <span className="font-medium">{p.name}</span>
      <span className="truncate text-muted-foreground">{p.region ? `${p.region}, ${p.country}` : p.country}</span>
      <span className="ml-auto shrink-0 tabular-nums text-muted-foreground">
        {formatTwoDecimals(p.latitude)}, {formatTwoDecimals(p.longitude)}
      </span>
    </span>
  );
}

/**
 * The Location field: free text, as the report's and the file's name, with
 * suggestions from the built-in gazetteer, which is fetched the first time the
 * field takes focus.
 */
export function LocationField({
  value,
  onValueChange,
  onChoose,
  className,
}: {
  value: string;
  onValueChange: (text: string) => void;
  onChoose: (place: Place) => void;
  className?: string;
}) {
  const [places, setPlaces] = useState<Place[]>(noPlaces);
  const latest = useRef(0);
  const failed = useRef(false);

  useEffect(() => {
    const id = ++latest.current;
    if (value.trim().length < 2) {
      setPlaces(noPlaces);
      return;
    }
    loadGazetteer().then(
      (g) => {
        if (id === latest.current) setPlaces(searchPlaces(g, value));
      },
      (err) => {
        // Free text still works; say once why nothing is suggested.
        if (!failed.current) console.warn("Place suggestions are unavailable:", err);
        failed.current = true;
      },
    );
  }, [value]);

  useEffect(
    () => () => {
      latest.current++;
    },
    [],
  );

  // For the benchmark: when a list of suggestions has reached the page.
  useEffect(() => {
    if (places.length > 0) performance.mark("kovaplan-places-shown");
  }, [places]);

  return (
    <Combobox
      placeholder="Location"
      aria-label="Location"
      listLabel="Places"
      className={className}
      value={value}
      onValueChange={onValueChange}
      onFocus={() => void loadGazetteer().catch(() => undefined)}
      options={places}
      optionKey={placeKey}
      renderOption={PlaceOption}
      onChoose={onChoose}
    />
  );
}
