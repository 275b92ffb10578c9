import { useId, useState, type KeyboardEvent, type ReactNode } from "react";
import { mergeClasses } from "./cn";
import { Input, type InputProps } from "./input";

export interface ComboboxProps<T> extends Omit<InputProps, "value" | "onChange" | "role"> {
  value: string;
  onValueChange: (text: string) => void;
  /** The suggestions for the current text; the list shows while there are any. */
  options: readonly T[];
  optionKey: (option: T) => string;
  renderOption: (option: T) => ReactNode;
  onChoose: (option: T) => void;
  /** The list's name for assistive technology. */
  listLabel: string;
  wrapperClassName?: string;
}

/**
 * A text field with a list of suggestions (the combobox pattern of WAI-ARIA,
 * list autocomplete): typing keeps the text free; Down and Up move through the
 * list, Enter or a click chooses, Escape closes it. Focus stays in the field,
 * which names the highlighted option as its active descendant.
 */
export function Combobox<T>({
  value,
  onValueChange,
  options,
  optionKey,
  renderOption,
  onChoose,
  listLabel,
  wrapperClassName,
  onKeyDown,
  onBlur,
  ...props
}: ComboboxProps<T>) {
  const listId = useId();
  const [active, setActive] = useState(-1);
  const [dismissed, setDismissed] = useState(false);
  // A new set of options starts without a highlighted one.
  const [shownOptions, setShownOptions] = useState(options);
  if (shownOptions !== options) {
    setShownOptions(options);
    setActive(-1);
  }
  const open = options.length > 0 && !dismissed;
  const optionId = (index: number) => `${listId}-${index}`;

  const choose = (option: T) => {
    setDismissed(true);
    setActive(-1);
    onChoose(option);
  };

  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    onKeyDown?.(event);
    if (event.defaultPrevented || event.nativeEvent.isComposing) return;
    const step = event.key === "ArrowDown" ? 1 : event.key === "ArrowUp" ? -1 : 0;
    if (step && options.length > 0) {
      event.preventDefault();
      if (!open) {
        setDismissed(false);
        setActive(step > 0 ? 0 : options.length - 1);
      } else {
        // Past either end the highlight leaves the list, back to the typed text.
        const next = active + step;
        setActive(next < -1 ? options.length - 1 : next >= options.length ? -1 : next);
      }
    } else if (event.key === "Enter" && open && active >= 0) {
      event.preventDefault();
      choose(options[active]);
    } else if (event.key === "Escape" && open) {
      event.preventDefault();
      setDismissed(true);
      setActive(-1);
    }
  };

  return (
    <div className={mergeClasses("relative w-full", wrapperClassName)}>
      <Input
        {...props}
        type="text"
        role="combobox"
        autoComplete="off"
        aria-autocomplete="list"
        aria-expanded={open}
        aria-controls={listId}
        aria-activedescendant={open && active >= 0 ? optionId(active) : undefined}
        value={value}
        onChange={(e) => {
          setDismissed(false);
          onValueChange(e.target.value);
        }}
        onKeyDown={keyDown}
        onBlur={(e) => {
          setDismissed(true);
          setActive(-1);
          onBlur?.(e);
        }}
      />
      <ul
        id={listId}
        role="listbox"
        aria-label={listLabel}
        hidden={!open}
        className="absolute left-0 right-0 top-full z-50 mt-1 max-h-96 overflow-auto rounded-md border bg-popover p-1 text-popover-foreground shadow-md"
      >
        {open
          ? options.map((option, index) => (
              <li
                key={optionKey(option)}
                id={optionId(index)}
                role="option"
                aria-selected={index === active}
                className="cursor-default rounded-sm px-2 py-1.5 text-sm aria-selected:bg-accent aria-selected:text-accent-foreground"
                // Choosing must not take focus from the field first.
                onMouseDown={(e) => e.preventDefault()}
                onMouseMove={() => setActive(index)}
                onClick={() => choose(option)}
              >
                {renderOption(option)}
              </li>
            ))
          : null}
      </ul>
    </div>
  );
}
