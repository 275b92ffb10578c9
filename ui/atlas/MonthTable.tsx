import { Table, TableBody, TableCell, TableFooter, TableHead, TableHeader, TableRow } from "../kit/table";
import { formatReading } from "./format";
import type { MonthRow, YearlyValues } from "./months";

function NoData() {
  return (
    <TableRow>
      <TableCell colSpan={7} className="text-center text-[rgb(107_114_128)]">
        No data available.
      </TableCell>
    </TableRow>
  );
}

const f = formatReading;

export function MonthTable({ rows, yearly }: { rows: MonthRow[] | null; yearly: YearlyValues | null }) {
  return (
    <Table>
      <TableHeader>
        <TableRow>
          <TableHead className="text-left">Month</TableHead>
          <TableHead>PVOUT_csi (kWh/kWp)</TableHead>
          <TableHead>DNI (kWh/m2)</TableHead>
          <TableHead>GHI (kWh/m2)</TableHead>
          <TableHead>DIF (kWh/m2)</TableHead>
          <TableHead>GTI (kWh/m2)</TableHead>
          <TableHead className="text-right">Temp (°C)</TableHead>
        </TableRow>
      </TableHeader>
      <TableBody>
        {rows ? (
          rows.map((row) => (
            <TableRow key={row.month}>
              <TableCell className="font-medium">{row.month}</TableCell>
              <TableCell>{f(row.PVOUT_csi)}</TableCell>
              <TableCell>{f(row.DNI)}</TableCell>
              <TableCell>{f(row.GHI)}</TableCell>
              <TableCell>{f(row.DIF)}</TableCell>
              <TableCell>{f(row.GTI_opta)}</TableCell>
              <TableCell className="text-right">{f(row.TEMP)}</TableCell>
            </TableRow>
          ))
        ) : (
          <NoData />
        )}
      </TableBody>
      <TableFooter>
        {yearly ? (
          <TableRow>
            <TableCell className="font-medium">Yearly</TableCell>
            <TableCell>{f(yearly.PVOUT_csi)}</TableCell>
            <TableCell>{f(yearly.DNI)}</TableCell>
            <TableCell>{f(yearly.GHI)}</TableCell>
            <TableCell>{f(yearly.DIF)}</TableCell>
            <TableCell>{f(yearly.GTI_opta)}</TableCell>
            <TableCell className="text-right">{f(yearly.TEMP)}</TableCell>
          </TableRow>
        ) : (
          <NoData />
        )}
      </TableFooter>
    </Table>
  );
}
