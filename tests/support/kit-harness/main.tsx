// A page with one of each kit part, for the kit's browser tests.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { Bar, BarChart, CartesianGrid, Legend, Tooltip, XAxis } from "recharts";
import "../../../ui/frame/styles.css";
import { Button } from "../../../ui/kit/button";
import { Input } from "../../../ui/kit/input";
import { Card, CardContent, CardHeader, CardTitle } from "../../../ui/kit/card";
import {
  Menubar,
  MenubarContent,
  MenubarItem,
  MenubarMenu,
  MenubarSeparator,
  MenubarShortcut,
  MenubarSub,
  MenubarSubContent,
  MenubarSubTrigger,
  MenubarTrigger,
} from "../../../ui/kit/menubar";
import { ContextMenu, ContextMenuContent, ContextMenuItem, ContextMenuTrigger } from "../../../ui/kit/context-menu";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../../ui/kit/select";
import { Sheet, SheetContent, SheetDescription, SheetHeader, SheetTitle, SheetTrigger } from "../../../ui/kit/sheet";
import { ChartContainer, ChartLegend, ChartTooltip, type ChartConfig } from "../../../ui/kit/chart";

const chartConfig = {
  PVOUT: { label: "PV output", color: "hsl(var(--chart-1))" },
  TEMP: { label: "Temperature", theme: { light: "rgb(1, 2, 3)", dark: "rgb(4, 5, 6)" } },
} satisfies ChartConfig;

const rows = [
  { month: "Jan", PVOUT: 120, TEMP: 27 },
  { month: "Feb", PVOUT: 130, TEMP: 28 },
  { month: "Mar", PVOUT: 150, TEMP: 30 },
];

function Harness() {
  return (
    <div className="flex flex-col gap-4 p-4">
      <Menubar data-testid="menubar" className="w-fit">
        <MenubarMenu>
          <MenubarTrigger>File</MenubarTrigger>
          <MenubarContent data-testid="file-menu">
            <MenubarItem>
              New Project <MenubarShortcut>⌘T</MenubarShortcut>
            </MenubarItem>
            <MenubarSeparator />
            <MenubarSub>
              <MenubarSubTrigger>Share</MenubarSubTrigger>
              <MenubarSubContent data-testid="share-menu">
                <MenubarItem>Email link</MenubarItem>
              </MenubarSubContent>
            </MenubarSub>
          </MenubarContent>
        </MenubarMenu>
        <MenubarMenu>
          <MenubarTrigger>Tools</MenubarTrigger>
          <MenubarContent>
            <MenubarItem>Atlas</MenubarItem>
          </MenubarContent>
        </MenubarMenu>
      </Menubar>

      <div className="flex items-center gap-4">
        <Button data-testid="btn-default">Default</Button>
        <Button data-testid="btn-merged" className="px-[30px] w-[50px]">
          Go
        </Button>
        <Button data-testid="btn-icon" size="icon" aria-label="Add">
          +
        </Button>
        <Button data-testid="btn-disabled" disabled>
          Off
        </Button>
      </div>

      <Input data-testid="input" placeholder="Latitude" />

      <Select>
        <SelectTrigger data-testid="select-trigger" className="w-[240px]" aria-label="Month">
          <SelectValue placeholder="Pick a month" />
        </SelectTrigger>
        <SelectContent data-testid="select-content">
          {Array.from({ length: 40 }, (_, i) => (
            <SelectItem key={i} value={`m${i}`}>
              Month {i + 1}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>

      <div className="flex gap-4">
        {(["right", "left"] as const).map((side) => (
          <Sheet key={side}>
            <SheetTrigger data-testid={`open-${side}`}>Open {side}</SheetTrigger>
            <SheetContent side={side} data-testid={`sheet-${side}`}>
              <SheetHeader>
                <SheetTitle>Panel {side}</SheetTitle>
                <SheetDescription>Side panel</SheetDescription>
              </SheetHeader>
            </SheetContent>
          </Sheet>
        ))}
      </div>

      <Card data-testid="card" className="w-[300px]">
        <CardHeader>
          <CardTitle>Card</CardTitle>
        </CardHeader>
        <CardContent>Body</CardContent>
      </Card>

      <ContextMenu>
        <ContextMenuTrigger data-testid="ctx-area" className="block h-32 w-[400px] border">
          Right-click here
        </ContextMenuTrigger>
        <ContextMenuContent data-testid="ctx-menu">
          <ContextMenuItem>Back</ContextMenuItem>
          <ContextMenuItem>Reload</ContextMenuItem>
        </ContextMenuContent>
      </ContextMenu>

      <ChartContainer data-testid="chart" config={chartConfig} className="w-[640px]">
        <BarChart data={rows} accessibilityLayer>
          <CartesianGrid vertical={false} />
          <XAxis dataKey="month" />
          <Bar dataKey="PVOUT" fill="var(--color-PVOUT)" />
          <Bar dataKey="TEMP" fill="var(--color-TEMP)" />
          <Tooltip content={<ChartTooltip data-testid="chart-tooltip" />} />
          <Legend content={<ChartLegend />} />
        </BarChart>
      </ChartContainer>
    </div>
  );
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <Harness />
  </StrictMode>,
);
