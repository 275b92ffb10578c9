import { useMemo, useState } from "react";
import { parseSystemSize, type SystemSize } from "./energy";

export interface SystemSizeState {
  text: string;
  setText: (text: string) => void;
  reading: SystemSize;
}

/** The typed system size and what it reads as; "1" kWp at first. */
export function useSystemSize(): SystemSizeState {
  const [text, setText] = useState("1");
  const reading = useMemo(() => parseSystemSize(text), [text]);
  return { text, setText, reading };
}
