import { useEffect, useMemo, useRef, useState } from "react";
import { Combobox } from "../../kit/combobox";
import { formatTwoDecimals } from "../format";
import type { Place } from "./gazetteerFormat";
import { loadGazetteer, loadedGazetteer } from "./loadGazetteer";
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
 * suggestions from the built-in gazetteer, whose shard for the text's first
 * letter is fetched when the field takes focus or that letter is typed.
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
  // A shard that arrives renders the field again, to search it.
  const [, setShardsLoaded] = useState(0);
  const failed = useRef(false);
  const shard = loadedGazetteer(value);
  // Searched while rendering, once the shard is in: a keystroke then shows
  // its list in the render the keystroke itself causes.
  const places = useMemo(
    () => (shard && value.trim().length >= 2 ? searchPlaces(shard, value) : noPlaces),
    [shard, value],
  );

  useEffect(() => {
    if (shard) return;
    let current = true;
    // The first letter already names the shard, so its fetch starts then.
    loadGazetteer(value)?.then(
      () => {
        if (current) setShardsLoaded((n) => n + 1);
      },
      (err) => {
        // Free text still works; say once why nothing is suggested.
        if (!failed.current) console.warn("Place suggestions are unavailable:", err);
        failed.current = true;
      },
    );
    return () => {
      current = false;
    };
  }, [shard, value]);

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
      onFocus={() => void loadGazetteer(value)?.catch(() => undefined)}
      options={places}
      optionKey={placeKey}
      renderOption={PlaceOption}
      onChoose={onChoose}
    />
  );
}
