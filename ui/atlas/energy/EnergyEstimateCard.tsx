import { useId } from "react";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../../kit/card";
import { Input } from "../../kit/input";
import { Table, TableBody, TableCell, TableFooter, TableHead, TableHeader, TableRow } from "../../kit/table";
import { estimateEnergy, formatShown, type YieldValues } from "./energy";
import { formatOptimumTilt } from "./optimumTilt";
import type { SystemSizeState } from "./useSystemSize";

interface EnergyEstimateCardProps {
  size: SystemSizeState;
  rows: readonly (YieldValues & { month: string })[];
  yearly: YieldValues | null;
  optimumTilt: number | null;
}

export function EnergyEstimateCard({ size, rows, yearly, optimumTilt }: EnergyEstimateCardProps) {
  const inputId = useId();
  const { reading, messageId } = size;
  const estimate = reading.ok ? estimateEnergy(rows, yearly, reading.size) : null;

  return (
    <Card className="m-2 mt-6" data-energy-estimate="">
      <CardHeader>
        <CardTitle>Energy estimate</CardTitle>
        <CardDescription>Energy from a PV system of the given size</CardDescription>
      </CardHeader>
      <CardContent className="md:flex md:items-start md:gap-6">
        <div className="md:w-1/3">
          <label htmlFor={inputId} className="mb-2 block text-sm font-medium">
            System size (kWp)
          </label>
          <Input
            id={inputId}
            type="text"
            inputMode="decimal"
            className="p-2"
            value={size.text}
            aria-invalid={!reading.ok}
            aria-describedby={reading.ok ? undefined : messageId}
            onChange={(e) => size.setText(e.target.value)}
          />
          {reading.ok ? null : (
            <p id={messageId} role="alert" className="mt-2 text-sm font-medium text-destructive">
              {reading.message}
            </p>
          )}
          {optimumTilt === null ? null : <p className="mt-4 text-sm font-medium">{formatOptimumTilt(optimumTilt)}</p>}
        </div>
        {estimate ? (
          <div className="mt-4 md:mt-0 md:flex-1">
            <Table>
              <TableHeader>
                <TableRow>
                  <TableHead className="text-left">Month</TableHead>
                  <TableHead className="text-right">Energy (kWh)</TableHead>
                </TableRow>
              </TableHeader>
              <TableBody>
                {estimate.months.map((m) => (
                  <TableRow key={m.month}>
                    <TableCell className="font-medium">{m.month}</TableCell>
                    <TableCell className="text-right">{formatShown(m.kWh)}</TableCell>
                  </TableRow>
                ))}
              </TableBody>
              <TableFooter>
                <TableRow>
                  <TableCell className="font-medium">Yearly</TableCell>
                  <TableCell className="text-right">{formatShown(estimate.yearly)}</TableCell>
                </TableRow>
              </TableFooter>
            </Table>
          </div>
        ) : null}
      </CardContent>
    </Card>
  );
}
