import { useId, useMemo, useState } from "react";
import { parseSystemSize, type SystemSize } from "./energy";

export interface SystemSizeState {
  text: string;
  setText: (text: string) => void;
  reading: SystemSize;
  /** Id of the card's message while the size is refused; what the size blocks points at it. */
  messageId: string;
}

/** The typed system size and what it reads as; "1" kWp at first. */
export function useSystemSize(): SystemSizeState {
  const [text, setText] = useState("1");
  const reading = useMemo(() => parseSystemSize(text), [text]);
  const messageId = useId();
  return { text, setText, reading, messageId };
}
