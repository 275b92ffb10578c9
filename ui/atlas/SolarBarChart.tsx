import { useRef, type FocusEvent, type KeyboardEvent } from "react";
import { Bar, BarChart, CartesianGrid, LabelList, XAxis } from "recharts";
import { ChartContainer, ChartTooltip, ChartTooltipFrame, type ChartConfig } from "../kit/chart";
import { formatTwoDecimals } from "./format";
import type { MonthRow } from "./months";

export const chartConfig = {
  desktop: { label: "Desktop", color: "hsl(var(--chart-1))" },
} satisfies ChartConfig;

const NO_ROWS: MonthRow[] = [];

const shortMonth = (value: unknown) => String(value).slice(0, 3);
const label = (value: unknown) => (typeof value === "number" ? formatTwoDecimals(value) : "");

export interface SolarBarChartProps {
  rows: MonthRow[] | null;
  dataKey: "TEMP" | "PVOUT_csi";
  color: string;
  /** Off while the report is captured, so the bars and their labels are drawn at once. */
  animate?: boolean;
}

const press = (target: EventTarget, key: string) =>
  target.dispatchEvent(new window.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));

/**
 * Twelve months of one quantity. Negative bars hang below zero with their
 * label below them; labels appear once the 400 ms animation has finished.
 */
export function SolarBarChart({ rows, dataKey, color, animate = true }: SolarBarChartProps) {
  const data = rows ?? NO_ROWS;
  // The renderer's keyboard layer starts at January on the first focus and
  // moves with Left/Right, stopping at the ends. Mirror its month, and on focus
  // bring the tooltip to the month last pointed at, by pointer or by key.
  const keyboardMonth = useRef<number | null>(null);
  // A bar series cut off mid-animation keeps its labels hidden even once
  // animation is off, so turning it off starts a new series; turning it on
  // again keeps the series and its bars.
  const stillSeries = useRef(0);
  const wasAnimated = useRef(animate);
  if (wasAnimated.current && !animate) stillSeries.current += 1;
  wasAnimated.current = animate;
  const pointedMonth = useRef(0);

  const onFocus = (e: FocusEvent<HTMLDivElement>) => {
    if (data.length === 0 || !(e.target as Element).classList.contains("recharts-surface")) return;
    const last = data.length - 1;
    const target = Math.min(pointedMonth.current, last);
    if (keyboardMonth.current === null) {
      keyboardMonth.current = 0; // the layer has just shown January
    } else {
      press(e.target, "Enter"); // shows its month again after a blur
    }
    keyboardMonth.current = Math.min(keyboardMonth.current, last);
    while (keyboardMonth.current !== target) press(e.target, keyboardMonth.current < target ? "ArrowRight" : "ArrowLeft");
  };

  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    if (keyboardMonth.current === null || data.length === 0) return;
    const step = e.key === "ArrowRight" ? 1 : e.key === "ArrowLeft" ? -1 : 0;
    if (!step) return;
    keyboardMonth.current = Math.max(0, Math.min(data.length - 1, keyboardMonth.current + step));
    pointedMonth.current = keyboardMonth.current;
  };

  return (
    <ChartContainer config={chartConfig} onFocus={onFocus} onKeyDown={onKeyDown}>
      <BarChart
        accessibilityLayer
        data={data}
        margin={{ top: 20, right: 0, bottom: 0, left: 0 }}
        onMouseMove={(state) => {
          const index = Number(state?.activeTooltipIndex);
          if (Number.isInteger(index) && index >= 0) pointedMonth.current = index;
        }}
      >
        <CartesianGrid vertical={false} />
        <XAxis dataKey="month" height={30} tickLine={false} tickMargin={10} axisLine={false} tickFormatter={shortMonth} />
        <ChartTooltipFrame cursor={false} content={<ChartTooltip />} />
        <Bar
          key={stillSeries.current}
          dataKey={dataKey}
          fill={color}
          radius={2}
          isAnimationActive={animate}
          animationDuration={400}
          animationEasing="ease"
        >
          <LabelList position="top" offset={12} fill="hsl(var(--foreground))" fontSize={12} formatter={label} />
        </Bar>
      </BarChart>
    </ChartContainer>
  );
}
