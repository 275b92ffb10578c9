import {
  createContext,
  useContext,
  useId,
  useMemo,
  type ComponentProps,
  type ComponentType,
  type CSSProperties,
  type ReactNode,
  type Ref,
} from "react";
import { Legend, ResponsiveContainer, Tooltip } from "recharts";
import { cn } from "./cn";

/** Scheme name → selector prefix; the light rule is written first. */
const SCHEMES = { light: "", dark: ".dark" } as const;
type Scheme = keyof typeof SCHEMES;

export type ChartConfigEntry = {
  label?: ReactNode;
  icon?: ComponentType;
} & (
  | { color?: string; theme?: never }
  | { color?: never; theme: Partial<Record<Scheme, string>> }
);

/** Series key → how that series is named, drawn and coloured. */
export type ChartConfig = Record<string, ChartConfigEntry>;

type ChartContextValue = { config: ChartConfig };

const ChartContext = createContext<ChartContextValue | null>(null);

export function useChart(): ChartContextValue {
  const context = useContext(ChartContext);
  if (!context) throw new Error("useChart must be used within a <ChartContainer />");
  return context;
}

/** The renderer's tooltip and legend, for charts that use the kit's content. */
export { Tooltip as ChartTooltipFrame, Legend as ChartLegendFrame };

function entryOf(config: ChartConfig, key: string): ChartConfigEntry | undefined {
  return Object.prototype.hasOwnProperty.call(config, key) ? config[key] : undefined;
}

function attributeSelector(chartId: string): string {
  // An identifier can stand unquoted; anything else is quoted so the rule still parses.
  if (/^-?[_a-zA-Z\u00a0-\uffff][-_a-zA-Z0-9\u00a0-\uffff]*$/.test(chartId)) return `[data-chart=${chartId}]`;
  return `[data-chart="${chartId.replace(/["\\]/g, "\\$&").replace(/\n/g, "\\a ")}"]`;
}

/** The per-scheme colour rules for one chart, or "" when no entry has a colour. */
export function seriesColorRules(chartId: string, config: ChartConfig): string {
  const coloured = Object.entries(config).filter(([, entry]) => entry.theme || entry.color);
  if (coloured.length === 0) return "";
  const selector = attributeSelector(chartId);
  return (Object.keys(SCHEMES) as Scheme[])
    .map((scheme) => {
      const prefix = SCHEMES[scheme];
      const declarations = coloured
        .map(([key, entry]) => {
          const color = entry.theme?.[scheme] ?? entry.color;
          return color ? `  --color-${key}: ${color};\n` : "";
        })
        .join("");
      return `${prefix ? `${prefix} ` : ""}${selector} {\n${declarations}}\n`;
    })
    .join("");
}

function ChartStyle({ chartId, config }: { chartId: string; config: ChartConfig }) {
  const rules = seriesColorRules(chartId, config);
  if (!rules) return null;
  return <style dangerouslySetInnerHTML={{ __html: rules }} />;
}

export type ChartContainerProps = Omit<ComponentProps<"div">, "children"> & {
  config: ChartConfig;
  children: ComponentProps<typeof ResponsiveContainer>["children"];
};

/**
 * The block a chart is drawn in: it names the chart for its colour rules and
 * restyles the renderer's parts with the palette.
 */
export function ChartContainer({ id, className, children, config, ...props }: ChartContainerProps) {
  const generated = useId();
  const chartId = `chart-${id || generated.replace(/:/g, "")}`;
  const value = useMemo(() => ({ config }), [config]);

  return (
    <ChartContext.Provider value={value}>
      <div
        data-chart={chartId}
        className={cn(
          "flex aspect-video justify-center text-xs",
          // The renderer paints tick labels with an inline style, so only an important rule reaches them.
          "[&_.recharts-cartesian-axis-tick-value]:!fill-muted-foreground",
          "[&_.recharts-polar-angle-axis-tick-value]:!fill-muted-foreground",
          "[&_.recharts-cartesian-grid_line[stroke='#ccc']]:stroke-border/50",
          "[&_.recharts-polar-grid_[stroke='#ccc']]:stroke-border",
          "[&_.recharts-reference-line_[stroke='#ccc']]:stroke-border",
          "[&_.recharts-curve.recharts-tooltip-cursor]:stroke-border",
          "[&_.recharts-rectangle.recharts-tooltip-cursor]:fill-muted",
          "[&_.recharts-dot[stroke='#fff']]:stroke-transparent",
          "[&_.recharts-sector[stroke='#fff']]:stroke-transparent",
          "[&_.recharts-radial-bar-background-sector]:fill-muted",
          "[&_.recharts-layer]:outline-none [&_.recharts-sector]:outline-none [&_.recharts-surface]:outline-none",
          className,
        )}
        {...props}
      >
        <ChartStyle chartId={chartId} config={config} />
        <ResponsiveContainer>{children}</ResponsiveContainer>
      </div>
    </ChartContext.Provider>
  );
}

/** One item as the renderer hands it to tooltip and legend content. */
export type ChartItem = {
  name?: string | number;
  value?: unknown;
  dataKey?: unknown;
  color?: string;
  payload?: unknown;
  [key: string]: unknown;
};

/**
 * The config entry of one renderer item: a text property of the item (or of its
 * data row) named `key` can redirect the lookup to another entry.
 */
export function resolveSeriesConfig(config: ChartConfig, item: unknown, key: string): ChartConfigEntry | undefined {
  if (typeof item !== "object" || item === null) return undefined;
  const fields = item as Record<string, unknown>;
  const row = typeof fields.payload === "object" && fields.payload !== null ? (fields.payload as Record<string, unknown>) : undefined;

  let lookup = key;
  if (typeof fields[key] === "string") lookup = fields[key] as string;
  else if (row && typeof row[key] === "string") lookup = row[key] as string;

  return entryOf(config, lookup) ?? entryOf(config, key);
}

const numberFormat = new Intl.NumberFormat(undefined, { maximumFractionDigits: 3 });

function formatValue(value: unknown): ReactNode {
  if (typeof value === "number") return numberFormat.format(value);
  if (Array.isArray(value)) return value.map((part) => formatValue(part)).join(" – ");
  if (typeof value === "string") return value;
  return String(value);
}

function hasValue(value: unknown): boolean {
  return value !== undefined && value !== null;
}

/** Keeps only what is safe to put on the element: recharts hands its own settings to content components. */
function markupAttributes(props: Record<string, unknown>): Record<string, unknown> {
  const kept: Record<string, unknown> = {};
  for (const [name, value] of Object.entries(props)) {
    if (name === "id" || name === "title" || name === "role" || name.startsWith("data-") || name.startsWith("aria-")) {
      kept[name] = value;
    }
  }
  return kept;
}

export type ChartTooltipFormatter = (
  value: unknown,
  name: string | number,
  item: ChartItem,
  index: number,
  row: unknown,
) => ReactNode;

export type ChartTooltipProps = {
  active?: boolean;
  payload?: ReadonlyArray<ChartItem>;
  label?: ReactNode;
  indicator?: "dot" | "line" | "dashed";
  hideLabel?: boolean;
  hideIndicator?: boolean;
  labelFormatter?: (label: ReactNode, payload: ReadonlyArray<ChartItem>) => ReactNode;
  labelClassName?: string;
  formatter?: ChartTooltipFormatter;
  color?: string;
  nameKey?: string;
  labelKey?: string;
  className?: string;
  ref?: Ref<HTMLDivElement>;
  [key: string]: unknown;
};

/** Content for the renderer's tooltip (`<Tooltip content={<ChartTooltip />} />`). */
export function ChartTooltip({
  active,
  payload,
  label,
  indicator = "dot",
  hideLabel = false,
  hideIndicator = false,
  labelFormatter,
  labelClassName,
  formatter,
  color,
  nameKey,
  labelKey,
  className,
  ref,
  ...rest
}: ChartTooltipProps) {
  const { config } = useChart();

  const labelNode = useMemo(() => {
    if (hideLabel || !payload?.length) return null;
    const first = payload[0];
    const key = `${labelKey || first?.dataKey || first?.name || "value"}`;
    const entry = resolveSeriesConfig(config, first, key);
    const text = !labelKey && typeof label === "string" ? (entryOf(config, label)?.label ?? label) : entry?.label;
    if (labelFormatter) {
      return <div className={cn("font-medium", labelClassName)}>{labelFormatter(text, payload)}</div>;
    }
    if (text === undefined || text === null || text === "") return null;
    return <div className={cn("font-medium", labelClassName)}>{text}</div>;
  }, [hideLabel, payload, labelKey, config, label, labelFormatter, labelClassName]);

  if (!active || !payload?.length) return null;

  const nested = payload.length === 1 && indicator !== "dot";

  return (
    <div
      ref={ref}
      className={cn(
        "grid min-w-[8rem] items-start gap-1.5 rounded-lg border border-border/50 bg-background px-2.5 py-1.5 text-xs shadow-xl",
        className,
      )}
      {...markupAttributes(rest)}
    >
      {nested ? null : labelNode}
      <div className="grid gap-1.5">
        {payload.map((item, index) => {
          const key = `${nameKey || item.name || item.dataKey || "value"}`;
          const entry = resolveSeriesConfig(config, item, key);
          const row = item.payload as Record<string, unknown> | undefined;
          const rowFill = typeof row === "object" && row !== null && typeof row.fill === "string" ? row.fill : undefined;
          const indicatorColor = color || rowFill || item.color;
          const named = item.name !== undefined && item.name !== null && item.name !== "";

          return (
            <div
              key={`${String(item.dataKey ?? item.name ?? "")}-${index}`}
              className={cn(
                "flex w-full flex-wrap gap-2 [&>svg]:h-2.5 [&>svg]:w-2.5 [&>svg]:text-muted-foreground",
                indicator === "dot" ? "items-center" : "items-stretch",
              )}
            >
              {formatter && hasValue(item.value) && named ? (
                formatter(item.value, item.name as string | number, item, index, item.payload)
              ) : (
                <>
                  {entry?.icon ? (
                    <entry.icon />
                  ) : hideIndicator ? null : (
                    <div
                      data-indicator={indicator}
                      className={cn("shrink-0 rounded-[2px] border-[--color-swatch] bg-[--color-swatch]", {
                        "h-2.5 w-2.5": indicator === "dot",
                        "w-1": indicator === "line",
                        "w-0 border-[1.5px] border-dashed bg-transparent": indicator === "dashed",
                        "my-0.5": nested && indicator === "dashed",
                      })}
                      style={{ "--color-swatch": indicatorColor } as CSSProperties}
                    />
                  )}
                  <div className={cn("flex flex-1 justify-between leading-none", nested ? "items-end" : "items-center")}>
                    <div className="grid gap-1.5">
                      {nested ? labelNode : null}
                      <span className="text-muted-foreground">{entry?.label ?? item.name}</span>
                    </div>
                    {hasValue(item.value) ? (
                      <span className="font-mono font-medium tabular-nums text-foreground">{formatValue(item.value)}</span>
                    ) : null}
                  </div>
                </>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}

export type ChartLegendItem = {
  value?: unknown;
  dataKey?: unknown;
  color?: string;
  payload?: unknown;
  [key: string]: unknown;
};

export type ChartLegendProps = {
  payload?: ReadonlyArray<ChartLegendItem>;
  hideIcon?: boolean;
  verticalAlign?: "top" | "bottom" | "middle";
  nameKey?: string;
  className?: string;
  ref?: Ref<HTMLDivElement>;
  [key: string]: unknown;
};

/** Content for the renderer's legend (`<Legend content={<ChartLegend />} />`). */
export function ChartLegend({
  payload,
  hideIcon = false,
  verticalAlign = "bottom",
  nameKey,
  className,
  ref,
  ...rest
}: ChartLegendProps) {
  const { config } = useChart();
  if (!payload?.length) return null;

  return (
    <div
      ref={ref}
      className={cn("flex items-center justify-center gap-4", verticalAlign === "top" ? "pb-3" : "pt-3", className)}
      {...markupAttributes(rest)}
    >
      {payload.map((item, index) => {
        const key = `${nameKey || item.dataKey || "value"}`;
        const entry = resolveSeriesConfig(config, item, key);
        return (
          <div
            key={`${String(item.value ?? "")}-${index}`}
            className="flex items-center gap-1.5 [&>svg]:h-3 [&>svg]:w-3 [&>svg]:text-muted-foreground"
          >
            {entry?.icon && !hideIcon ? (
              <entry.icon />
            ) : (
              <div className="h-2 w-2 shrink-0 rounded-[2px]" style={{ backgroundColor: item.color }} />
            )}
            {entry?.label}
          </div>
        );
      })}
    </div>
  );
}
