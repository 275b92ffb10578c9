import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { fireEvent, render, screen, within } from "@testing-library/react";
import { useState, type ReactNode } from "react";
import { Bar, BarChart, CartesianGrid, Legend, Tooltip, XAxis } from "recharts";
import {
  ChartContainer,
  ChartLegend,
  ChartTooltip,
  resolveSeriesConfig,
  seriesColorRules,
  useChart,
  type ChartConfig,
  type ChartItem,
} from "./chart";

const sizes: Array<[keyof HTMLElement, PropertyDescriptor | undefined]> = [];

// jsdom does no layout; give every element a content size so the size-following wrapper draws its chart.
beforeEach(() => {
  for (const [prop, value] of [
    ["clientWidth", 640],
    ["clientHeight", 360],
  ] as const) {
    sizes.push([prop, Object.getOwnPropertyDescriptor(HTMLElement.prototype, prop)]);
    Object.defineProperty(HTMLElement.prototype, prop, { configurable: true, get: () => value });
  }
});
afterEach(() => {
  for (const [prop, descriptor] of sizes.splice(0)) {
    if (descriptor) Object.defineProperty(HTMLElement.prototype, prop, descriptor);
  }
});

const styleText = (container: HTMLElement) =>
  Array.from(container.querySelectorAll("style"))
    .map((node) => node.textContent ?? "")
    .join("");

/** Splits "sel {\n decl;\n}\n" text into selector → declarations, keeping order. */
function parseRules(css: string): Array<{ selector: string; declarations: string[] }> {
  return Array.from(css.matchAll(/([^{}]+)\{([^}]*)\}/g)).map((match) => ({
    selector: match[1].trim(),
    declarations: match[2]
      .split(";")
      .map((part) => part.trim())
      .filter(Boolean),
  }));
}

function inChart(config: ChartConfig, content: ReactNode) {
  // The chart slot takes a single element; the content under test sits beside the renderer.
  return render(
    <ChartContainer id="t" config={config}>
      <div>{content}</div>
    </ChartContainer>,
  );
}

describe("ChartContainer colour rules", () => {
  const cases: Array<{ name: string; config: ChartConfig; rules: Array<[string, string[]]> }> = [
    {
      name: "one entry with `color` gives the same declaration under both selectors",
      config: { temp: { label: "Temperature", color: "hsl(var(--chart-1))" } },
      rules: [
        ["[data-chart=chart-t]", ["--color-temp: hsl(var(--chart-1))"]],
        [".dark [data-chart=chart-t]", ["--color-temp: hsl(var(--chart-1))"]],
      ],
    },
    {
      name: "`theme` gives each scheme its own colour, in config order, skipping uncoloured entries",
      config: {
        b: { label: "B", theme: { light: "#111111", dark: "#eeeeee" } },
        plain: { label: "No colour" },
        a: { label: "A", color: "red" },
      },
      rules: [
        ["[data-chart=chart-t]", ["--color-b: #111111", "--color-a: red"]],
        [".dark [data-chart=chart-t]", ["--color-b: #eeeeee", "--color-a: red"]],
      ],
    },
    {
      name: "an entry without a colour for one scheme is left out of that rule only",
      config: { only: { label: "Light only", theme: { light: "blue" } } },
      rules: [
        ["[data-chart=chart-t]", ["--color-only: blue"]],
        [".dark [data-chart=chart-t]", []],
      ],
    },
  ];

  it.each(cases)("$name", ({ config, rules }) => {
    const { container } = inChart(config, null);
    const parsed = parseRules(styleText(container)).map((r) => [r.selector, r.declarations]);
    expect(parsed).toEqual(rules);
  });

  it.each([
    ["an empty config", {}],
    ["entries with labels only", { a: { label: "A" }, b: { label: "B" } }],
  ] as Array<[string, ChartConfig]>)("writes no style rules for %s", (_name, config) => {
    const { container } = inChart(config, null);
    expect(container.querySelector("style")).toBeNull();
    expect(seriesColorRules("chart-x", config)).toBe("");
  });

  it("gives two containers with the same config different ids, each rule set matching only its own block", () => {
    const config: ChartConfig = { v: { label: "V", color: "green" } };
    const { container } = render(
      <>
        <ChartContainer config={config}>
          <div />
        </ChartContainer>
        <ChartContainer config={config}>
          <div />
        </ChartContainer>
      </>,
    );
    const blocks = Array.from(container.querySelectorAll<HTMLElement>("[data-chart]"));
    expect(blocks).toHaveLength(2);
    const [first, second] = blocks.map((b) => b.dataset.chart!);
    expect(first).not.toBe(second);
    for (const id of [first, second]) {
      expect(id).toMatch(/^chart-/);
      expect(id).not.toContain(":");
    }
    blocks.forEach((block) => {
      const rules = parseRules(block.querySelector("style")!.textContent!);
      for (const { selector } of rules) {
        const lightSelector = selector.replace(/^\.dark /, "");
        expect(container.querySelectorAll(lightSelector)).toHaveLength(1);
        expect(block.matches(lightSelector)).toBe(true);
      }
    });
  });

  it("keeps a generated id across re-renders while rewriting the rules on config change", () => {
    function Switching() {
      const [config, setConfig] = useState<ChartConfig>({ a: { label: "A", color: "red" } });
      return (
        <>
          <button onClick={() => setConfig({ a: { label: "A", color: "blue" } })}>recolour</button>
          <ChartContainer config={config} data-testid="chart">
            <div />
          </ChartContainer>
        </>
      );
    }
    render(<Switching />);
    const block = screen.getByTestId("chart");
    const id = block.dataset.chart;
    expect(block.querySelector("style")!.textContent).toContain("--color-a: red");
    fireEvent.click(screen.getByText("recolour"));
    const after = screen.getByTestId("chart");
    expect(after.dataset.chart).toBe(id);
    expect(after.querySelector("style")!.textContent).toContain("--color-a: blue");
    expect(after.querySelector("style")!.textContent).not.toContain("red");
  });

  it("quotes an id that is no CSS identifier so the rule still parses and matches", () => {
    const { container } = render(
      <ChartContainer id="two words" config={{ a: { color: "red" } }}>
        <div />
      </ChartContainer>,
    );
    const block = container.querySelector<HTMLElement>("[data-chart]")!;
    expect(block.dataset.chart).toBe("chart-two words");
    const [light] = parseRules(styleText(container));
    expect(light.selector).toBe('[data-chart="chart-two words"]');
    expect(block.matches(light.selector)).toBe(true);
  });

  it("renders a 16:9 flex block at 12 px type, forwarding attributes and the ref, with the caller's classes winning", () => {
    let node: HTMLDivElement | null = null;
    render(
      <ChartContainer
        config={{}}
        ref={(el) => {
          node = el;
        }}
        aria-label="Output"
        className="aspect-square text-sm"
      >
        <div />
      </ChartContainer>,
    );
    const block = screen.getByLabelText("Output");
    expect(node).toBe(block);
    expect(block).toHaveClass("flex", "justify-center", "aspect-square", "text-sm");
    expect(block).not.toHaveClass("aspect-video");
    expect(block).not.toHaveClass("text-xs");
    expect(block.querySelector(".recharts-responsive-container")).not.toBeNull();
  });
});

describe("useChart", () => {
  it("throws the documented error outside a container, for the hook and the content components", () => {
    function Probe() {
      useChart();
      return null;
    }
    const quiet = console.error;
    console.error = () => {};
    try {
      expect(() => render(<Probe />)).toThrow("useChart must be used within a <ChartContainer />");
      expect(() => render(<ChartTooltip active payload={[{ name: "a", value: 1 }]} />)).toThrow(
        "useChart must be used within a <ChartContainer />",
      );
      expect(() => render(<ChartLegend payload={[{ value: "a" }]} />)).toThrow(
        "useChart must be used within a <ChartContainer />",
      );
    } finally {
      console.error = quiet;
    }
  });

  it("returns the enclosing container's config", () => {
    const config: ChartConfig = { a: { label: "A" } };
    let seen: ChartConfig | undefined;
    function Probe() {
      seen = useChart().config;
      return null;
    }
    inChart(config, <Probe />);
    expect(seen).toBe(config);
  });
});

describe("resolveSeriesConfig", () => {
  const config: ChartConfig = {
    desktop: { label: "Desktop" },
    mobile: { label: "Mobile" },
    chrome: { label: "Chrome" },
  };
  const cases: Array<[string, unknown, string, string | undefined]> = [
    ["not an object", "desktop", "desktop", undefined],
    ["null item", null, "desktop", undefined],
    ["key found directly", { dataKey: "desktop" }, "desktop", "Desktop"],
    ["item text property redirects the lookup", { browser: "chrome" }, "browser", "Chrome"],
    ["data row text property redirects when the item has none", { payload: { browser: "chrome" } }, "browser", "Chrome"],
    ["item property wins over the data row", { browser: "mobile", payload: { browser: "chrome" } }, "browser", "Mobile"],
    ["non-text property does not redirect", { desktop: 5 }, "desktop", "Desktop"],
    ["redirect to an unknown entry falls back to the key", { mobile: "nowhere" }, "mobile", "Mobile"],
    ["no entry at all", { name: "other" }, "other", undefined],
    ["inherited object members are not entries", {}, "toString", undefined],
  ];
  it.each(cases)("%s", (_name, item, key, label) => {
    expect(resolveSeriesConfig(config, item, key)?.label).toBe(label);
  });
});

describe("ChartTooltip", () => {
  const config: ChartConfig = {
    PVOUT: { label: "PV output", color: "hsl(var(--chart-1))" },
    TEMP: { label: "Temperature", color: "hsl(var(--chart-2))" },
    Jan: { label: "January" },
  };
  const pv: ChartItem = { name: "PVOUT", dataKey: "PVOUT", value: 1234.56789, color: "#ff0000", payload: { month: "Jan" } };
  const temp: ChartItem = { name: "TEMP", dataKey: "TEMP", value: 0, color: "#00ff00", payload: { month: "Jan" } };

  const tooltip = (props: Partial<Parameters<typeof ChartTooltip>[0]>) =>
    inChart(config, <ChartTooltip active payload={[pv, temp]} label="Feb" {...props} data-testid="tip" />);

  it.each([
    ["inactive", { active: false }],
    ["no items", { payload: [] }],
    ["items missing", { payload: undefined }],
  ])("draws nothing when %s", (_name, props) => {
    tooltip(props);
    expect(screen.queryByTestId("tip")).toBeNull();
  });

  const labelCases: Array<[string, Partial<Parameters<typeof ChartTooltip>[0]>, string | null]> = [
    ["text label with a config entry shows that entry's label", { label: "Jan" }, "January"],
    ["text label without an entry shows the text itself", { label: "Feb" }, "Feb"],
    ["non-text label uses the first item's entry", { label: 3 }, "PV output"],
    ["labelKey ignores the text label and uses that entry", { label: "Jan", labelKey: "TEMP" }, "Temperature"],
    ["labelKey redirected through the data row", { label: "Feb", labelKey: "month" }, "January"],
    ["empty label draws no label", { label: "" }, null],
    ["hideLabel draws no label", { label: "Jan", hideLabel: true }, null],
  ];
  it.each(labelCases)("label: %s", (_name, props, expected) => {
    tooltip(props);
    const tip = screen.getByTestId("tip");
    const top = tip.firstElementChild as HTMLElement;
    if (expected === null) {
      // The first child is then the item list itself.
      expect(top.querySelector("[data-indicator]")).not.toBeNull();
    } else {
      expect(top).toHaveTextContent(expected);
      expect(top).toHaveClass("font-medium");
    }
  });

  it("passes label and items to labelFormatter and applies labelClassName", () => {
    const seen: unknown[] = [];
    tooltip({
      label: "Jan",
      labelClassName: "text-lg",
      labelFormatter: (label, items) => {
        seen.push(label, items.length);
        return `Month: ${String(label)}`;
      },
    });
    const top = screen.getByTestId("tip").firstElementChild as HTMLElement;
    expect(top).toHaveTextContent("Month: January");
    expect(top).toHaveClass("font-medium", "text-lg");
    expect(seen).toEqual(["January", 2]);
  });

  it.each([
    ["one item, line", [pv], "line", true],
    ["one item, dashed", [pv], "dashed", true],
    ["one item, dot", [pv], "dot", false],
    ["two items, line", [pv, temp], "line", false],
  ] as const)("nested layout: %s → label inside the item block: %s", (_name, payload, indicator, nested) => {
    tooltip({ payload: [...payload], indicator, label: "Jan" });
    const tip = screen.getByTestId("tip");
    const label = within(tip).getByText("January");
    const rows = Array.from(tip.querySelectorAll("[data-indicator]")).map((s) => s.parentElement!);
    expect(rows.some((row) => row.contains(label))).toBe(nested);
    expect(tip.firstElementChild === label).toBe(!nested);
    if (nested) {
      // Inside the row the label sits directly above the series name.
      expect(label.nextElementSibling).toHaveTextContent("PV output");
    }
  });

  it("shows series names from config, values by locale with at most three fraction digits, zero included", () => {
    tooltip({});
    const tip = screen.getByTestId("tip");
    expect(within(tip).getByText("PV output")).toHaveClass("text-muted-foreground");
    expect(within(tip).getByText("Temperature")).toBeInTheDocument();
    const expected = new Intl.NumberFormat(undefined, { maximumFractionDigits: 3 }).format(1234.56789);
    expect(within(tip).getByText(expected)).toHaveClass("font-mono", "tabular-nums", "font-medium", "text-foreground");
    expect(within(tip).getByText("0")).toBeInTheDocument();
  });

  it("omits the value of an item without one", () => {
    tooltip({ payload: [{ name: "PVOUT", dataKey: "PVOUT", color: "red" }] });
    const tip = screen.getByTestId("tip");
    expect(within(tip).getByText("PV output")).toBeInTheDocument();
    expect(tip.querySelector(".font-mono")).toBeNull();
  });

  it("shows an unconfigured series under the renderer's name with a swatch in its colour", () => {
    const stray: ChartItem = { name: "Rainfall", dataKey: "rain", value: 7, color: "rgb(1, 2, 3)" };
    tooltip({ payload: [stray], label: "Feb" });
    const tip = screen.getByTestId("tip");
    expect(within(tip).getByText("Rainfall")).toBeInTheDocument();
    const swatch = tip.querySelector<HTMLElement>("[data-indicator]")!;
    expect(swatch.style.getPropertyValue("--color-swatch")).toBe("rgb(1, 2, 3)");
  });

  it.each([
    ["the `color` option first", { color: "purple" }, { fill: "orange" }, "purple"],
    ["then the data row's fill", {}, { fill: "orange" }, "orange"],
    ["then the item's colour", {}, {}, "#ff0000"],
  ])("indicator colour takes %s", (_name, props, row, expected) => {
    tooltip({ ...props, payload: [{ ...pv, payload: row }] });
    const swatch = screen.getByTestId("tip").querySelector<HTMLElement>("[data-indicator]")!;
    expect(swatch.style.getPropertyValue("--color-swatch")).toBe(expected);
  });

  it.each([
    ["dot", ["h-2.5", "w-2.5", "rounded-[2px]"], "items-center"],
    ["line", ["w-1", "rounded-[2px]"], "items-stretch"],
    ["dashed", ["w-0", "border-[1.5px]", "border-dashed", "bg-transparent"], "items-stretch"],
  ] as const)("indicator %s swatch shape and row alignment", (indicator, classes, align) => {
    tooltip({ indicator });
    const swatch = screen.getByTestId("tip").querySelector<HTMLElement>("[data-indicator]")!;
    expect(swatch).toHaveClass(...classes);
    expect(swatch.parentElement).toHaveClass("flex", "gap-2", align);
  });

  it("gives the dashed swatch vertical margins only in nested layout", () => {
    const { unmount } = tooltip({ indicator: "dashed", payload: [pv] });
    expect(screen.getByTestId("tip").querySelector("[data-indicator]")).toHaveClass("my-0.5");
    unmount();
    tooltip({ indicator: "dashed" });
    expect(screen.getByTestId("tip").querySelector("[data-indicator]")).not.toHaveClass("my-0.5");
  });

  it("hides the swatch with hideIndicator and prefers the entry's icon", () => {
    const Icon = () => <svg data-testid="series-icon" />;
    inChart(
      { ...config, PVOUT: { label: "PV output", icon: Icon } },
      <ChartTooltip active payload={[pv, temp]} hideIndicator data-testid="tip" />,
    );
    const tip = screen.getByTestId("tip");
    expect(within(tip).getByTestId("series-icon")).toBeInTheDocument();
    expect(tip.querySelector("[data-indicator]")).toBeNull();
  });

  it("uses nameKey to pick the entry", () => {
    tooltip({ nameKey: "month", payload: [pv] });
    expect(within(screen.getByTestId("tip")).getByText("January")).toBeInTheDocument();
  });

  it("lets a formatter replace a row only when the item has a value and a name", () => {
    const calls: unknown[][] = [];
    const formatter = (...args: unknown[]) => {
      calls.push(args);
      return <span>formatted {String(args[0])}</span>;
    };
    const noName: ChartItem = { dataKey: "TEMP", value: 5, color: "blue" };
    const noValue: ChartItem = { name: "PVOUT", dataKey: "PVOUT", color: "red" };
    tooltip({ formatter, payload: [temp, noName, noValue], hideLabel: true });
    const tip = screen.getByTestId("tip");
    expect(within(tip).getByText("formatted 0")).toBeInTheDocument();
    expect(calls).toEqual([[0, "TEMP", temp, 0, temp.payload]]);
    // The other two rows keep the standard look.
    expect(tip.querySelectorAll("[data-indicator]")).toHaveLength(2);
  });

  it("forwards the ref, merges classes and keeps the renderer's own settings off the element", () => {
    let node: HTMLDivElement | null = null;
    inChart(
      config,
      <ChartTooltip
        active
        payload={[pv]}
        ref={(el) => {
          node = el;
        }}
        className="rounded-none"
        data-testid="tip"
        aria-live="polite"
        allowEscapeViewBox={{ x: false, y: false }}
        coordinate={{ x: 1, y: 2 }}
      />,
    );
    const tip = screen.getByTestId("tip");
    expect(node).toBe(tip);
    expect(tip).toHaveAttribute("aria-live", "polite");
    expect(tip).toHaveClass("rounded-none", "grid", "min-w-[8rem]", "shadow-xl");
    expect(tip).not.toHaveClass("rounded-lg");
    expect(tip).not.toHaveAttribute("allowEscapeViewBox");
    expect(tip).not.toHaveAttribute("coordinate");
  });
});

describe("ChartLegend", () => {
  const Icon = () => <svg data-testid="legend-icon" />;
  const config: ChartConfig = {
    PVOUT: { label: "PV output", color: "red" },
    TEMP: { label: "Temperature", icon: Icon },
  };

  it("draws nothing without items", () => {
    inChart(config, <ChartLegend payload={[]} data-testid="legend" />);
    expect(screen.queryByTestId("legend")).toBeNull();
  });

  it("shows each entry's icon or a colour square, then its label", () => {
    inChart(
      config,
      <ChartLegend
        data-testid="legend"
        payload={[
          { value: "PVOUT", dataKey: "PVOUT", color: "rgb(255, 0, 0)" },
          { value: "TEMP", dataKey: "TEMP", color: "rgb(0, 0, 255)" },
        ]}
      />,
    );
    const legend = screen.getByTestId("legend");
    expect(legend).toHaveClass("flex", "justify-center", "gap-4", "pt-3");
    const [first, second] = Array.from(legend.children) as HTMLElement[];
    const square = first.firstElementChild as HTMLElement;
    expect(square).toHaveClass("h-2", "w-2", "rounded-[2px]");
    expect(square.style.backgroundColor).toBe("rgb(255, 0, 0)");
    expect(first).toHaveTextContent("PV output");
    expect(within(second).getByTestId("legend-icon")).toBeInTheDocument();
    expect(second).toHaveTextContent("Temperature");
  });

  it("shows a colour square alone for a series without an entry", () => {
    inChart(config, <ChartLegend data-testid="legend" payload={[{ value: "Rain", dataKey: "rain", color: "rgb(1, 2, 3)" }]} />);
    const [entry] = Array.from(screen.getByTestId("legend").children) as HTMLElement[];
    expect(entry.children).toHaveLength(1);
    expect((entry.firstElementChild as HTMLElement).style.backgroundColor).toBe("rgb(1, 2, 3)");
    expect(entry).toHaveTextContent("");
  });

  it.each([
    ["top", "pb-3"],
    ["bottom", "pt-3"],
    [undefined, "pt-3"],
  ] as const)("verticalAlign %s pads the side facing the chart (%s)", (verticalAlign, padding) => {
    inChart(config, <ChartLegend data-testid="legend" verticalAlign={verticalAlign} payload={[{ value: "PVOUT", dataKey: "PVOUT" }]} />);
    expect(screen.getByTestId("legend")).toHaveClass(padding);
  });

  it("replaces icons by squares with hideIcon and follows nameKey", () => {
    inChart(
      config,
      <ChartLegend
        data-testid="legend"
        hideIcon
        nameKey="kind"
        payload={[{ value: "x", dataKey: "other", color: "blue", payload: { kind: "TEMP" } }]}
      />,
    );
    const legend = screen.getByTestId("legend");
    expect(within(legend).queryByTestId("legend-icon")).toBeNull();
    expect(legend).toHaveTextContent("Temperature");
  });
});

describe("with the real chart renderer", () => {
  it("feeds tooltip and legend content with the renderer's items", async () => {
    const config: ChartConfig = {
      PVOUT: { label: "PV output", color: "hsl(var(--chart-1))" },
    };
    const data = [
      { month: "Jan", PVOUT: 120.5, rain: 3 },
      { month: "Feb", PVOUT: 130.25, rain: 4 },
    ];
    const { container } = render(
      <ChartContainer config={config}>
        <BarChart data={data} accessibilityLayer>
          <CartesianGrid vertical={false} />
          <XAxis dataKey="month" />
          <Bar dataKey="PVOUT" fill="var(--color-PVOUT)" isAnimationActive={false} />
          <Bar dataKey="rain" fill="rgb(9, 9, 9)" isAnimationActive={false} />
          <Tooltip active defaultIndex={1} isAnimationActive={false} content={<ChartTooltip data-testid="tip" />} />
          <Legend content={<ChartLegend data-testid="legend" />} />
        </BarChart>
      </ChartContainer>,
    );
    expect(container.querySelector(".recharts-surface")).not.toBeNull();

    // Every recolouring rule that concerns a bar chart must find the renderer's parts.
    const block = container.querySelector<HTMLElement>("[data-chart]")!;
    const recolouring = block.className
      .split(" ")
      .map((cls) => /^\[&_(.+)\]:!?[a-z]/.exec(cls)?.[1].replace(/_/g, " "))
      .filter((selector): selector is string => Boolean(selector));
    for (const selector of [
      ".recharts-cartesian-axis-tick-value",
      ".recharts-cartesian-grid line[stroke='#ccc']",
      ".recharts-rectangle.recharts-tooltip-cursor",
      ".recharts-layer",
      ".recharts-surface",
    ]) {
      expect(recolouring).toContain(selector);
      expect(block.querySelector(selector), selector).not.toBeNull();
    }

    const tip = await screen.findByTestId("tip");
    expect(tip.firstElementChild).toHaveTextContent("Feb");
    expect(within(tip).getByText("PV output")).toBeInTheDocument();
    expect(within(tip).getByText("rain")).toBeInTheDocument();
    const swatches = Array.from(tip.querySelectorAll<HTMLElement>("[data-indicator]")).map((s) =>
      s.style.getPropertyValue("--color-swatch"),
    );
    expect(swatches).toEqual(["var(--color-PVOUT)", "rgb(9, 9, 9)"]);

    const legend = await screen.findByTestId("legend");
    const entries = Array.from(legend.children) as HTMLElement[];
    expect(entries.map((e) => e.textContent)).toEqual(["PV output", ""]);
  });
});
