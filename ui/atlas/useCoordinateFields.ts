import { useState, type ClipboardEvent, type FocusEvent } from "react";
import { coordinateRangeProblem, readCoordinates, type Axis } from "./coordinates";

export const COORDINATE_MESSAGE_ID = "coordinate-message";

export interface Coordinates {
  latitude: string;
  longitude: string;
}

// What the fields hold once `text` in `field` is read: a pair fills both, a
// value with degrees or a hemisphere fills its own; anything else stays.
function expand(current: Coordinates, field: Axis, text: string): Coordinates {
  const reading = readCoordinates(text);
  if (reading.kind === "pair") return { latitude: reading.latitude, longitude: reading.longitude };
  if (reading.kind === "one") return { ...current, [field]: text, [reading.axis ?? field]: reading.value };
  return { ...current, [field]: text };
}

/**
 * The Latitude and Longitude texts. A coordinate pasted in any common form is
 * read at once; one typed is read when the field is left, or at Search.
 */
export function useCoordinateFields() {
  const [texts, setTexts] = useState<Coordinates>({ latitude: "", longitude: "" });
  const problem = coordinateRangeProblem(texts.latitude, texts.longitude);

  const fieldProps = (field: Axis) => ({
    value: texts[field],
    "aria-invalid": problem?.field === field ? true : undefined,
    "aria-describedby": problem?.field === field ? COORDINATE_MESSAGE_ID : undefined,
    onChange: (e: { target: { value: string } }) => setTexts((t) => ({ ...t, [field]: e.target.value })),
    onPaste: (e: ClipboardEvent<HTMLInputElement>) => {
      const pasted = e.clipboardData.getData("text");
      const el = e.currentTarget;
      const text = el.value.slice(0, el.selectionStart ?? el.value.length) + pasted + el.value.slice(el.selectionEnd ?? el.value.length);
      if (readCoordinates(text).kind === "other") return;
      e.preventDefault();
      setTexts((t) => expand(t, field, text));
    },
    onBlur: (e: FocusEvent<HTMLInputElement>) => {
      const text = e.currentTarget.value;
      setTexts((t) => expand(t, field, text));
    },
  });

  return {
    latitude: texts.latitude,
    longitude: texts.longitude,
    /** The message for a value outside the globe, or null. */
    rangeMessage: problem?.message ?? null,
    fieldProps,
    /** Sets both, as a chosen place does. */
    set: (latitude: string, longitude: string) => setTexts({ latitude, longitude }),
    /** Reads both fields as Search does: what is to be searched, also put in the fields. */
    resolve: (): Coordinates => {
      const next = expand(expand(texts, "latitude", texts.latitude), "longitude", texts.longitude);
      if (next.latitude !== texts.latitude || next.longitude !== texts.longitude) setTexts(next);
      return next;
    },
  };
}
