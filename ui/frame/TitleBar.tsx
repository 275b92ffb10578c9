import { Minus, Square, X } from "lucide-react";
import { windowOperation, type WindowOperation } from "./hostRequest";
import { ThemeToggle } from "./ThemeToggle";

const buttons: { label: string; operation: WindowOperation; Icon: typeof Minus }[] = [
  { label: "Minimize", operation: "minimize", Icon: Minus },
  { label: "Maximize", operation: "toggleMaximize", Icon: Square },
  { label: "Close", operation: "close", Icon: X },
];

// Only the bar element itself is a drag surface: the host moves the window for
// presses whose target carries data-drag-region, never for its children.
export function TitleBar() {
  return (
    <header
      data-drag-region=""
      className="fixed left-0 top-0 z-[999] flex h-[60px] w-screen cursor-grab items-center justify-between bg-[#ffffff] px-2 dark:bg-[#030712]"
    >
      <div className="flex items-center">
        <img src="/logo.png" alt="" width={415} height={415} className="h-[35px] w-auto" />
        <h1 className="ml-2 text-2xl font-bold">Kovaplan</h1>
        <ThemeToggle />
      </div>
      <div className="flex h-10 cursor-pointer items-center justify-end bg-[#ffffff] dark:bg-[#030712]">
        {buttons.map(({ label, operation, Icon }) => (
          <button
            key={operation}
            type="button"
            aria-label={label}
            className="mx-2 flex items-center justify-center rounded-sm focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
            onClick={() => windowOperation(operation)}
          >
            <Icon size={19.2} aria-hidden="true" />
          </button>
        ))}
      </div>
    </header>
  );
}
