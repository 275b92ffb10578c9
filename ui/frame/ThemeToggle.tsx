import { useTheme } from "./ThemeProvider";

// Which icon shows is decided by the applied "dark" class on the root (CSS
// only), so it always matches the scheme on screen, not the stored setting.

const stroke = {
  fill: "none",
  strokeWidth: 2,
  strokeLinecap: "round",
  strokeLinejoin: "round",
} as const;

function MoonIcon() {
  return (
    <svg data-icon="moon" width={30} height={30} viewBox="0 0 24 24" stroke="#000000" aria-hidden="true" {...stroke}>
      <path d="M12 3a6 6 0 0 0 9 9 9 9 0 1 1-9-9Z" />
    </svg>
  );
}

// Eight rays at 45° steps, each from radius 8 to radius 9 around the centre.
const rays = Array.from({ length: 8 }, (_, i) => {
  const angle = (i * Math.PI) / 4;
  const round = (n: number) => Math.round(n * 1000) / 1000;
  return {
    x1: round(12 + 8 * Math.sin(angle)),
    y1: round(12 - 8 * Math.cos(angle)),
    x2: round(12 + 9 * Math.sin(angle)),
    y2: round(12 - 9 * Math.cos(angle)),
  };
});

function SunIcon() {
  return (
    <svg data-icon="sun" width={30} height={30} viewBox="0 0 24 24" stroke="#ffffff" aria-hidden="true" {...stroke}>
      <circle cx={12} cy={12} r={4} />
      {rays.map((ray, i) => (
        <line key={i} {...ray} />
      ))}
    </svg>
  );
}

/** Next setting after a press: "dark" after "light", "light" after anything else. */
export function nextTheme(theme: string): "light" | "dark" {
  return theme === "light" ? "dark" : "light";
}

export function ThemeToggle() {
  const { theme, setTheme } = useTheme();
  return (
    <button
      type="button"
      className="block shrink-0 cursor-pointer rounded-md focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 focus-visible:ring-offset-background"
      onClick={() => setTheme(nextTheme(theme))}
    >
      <span data-scheme-box="light" className="flex h-[60px] w-[60px] items-center justify-center dark:hidden">
        <MoonIcon />
      </span>
      <span data-scheme-box="dark" className="hidden h-[60px] w-[60px] items-center justify-center dark:flex">
        <SunIcon />
      </span>
      <span className="sr-only">Toggle theme</span>
    </button>
  );
}
