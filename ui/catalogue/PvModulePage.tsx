import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "../kit/table";
import { CatalogueControls } from "./CatalogueControls";
import { pvModuleBrands, pvModuleRows } from "./pvModules";

export function PvModulePage() {
  return (
    <div>
      {/* Pinned under the frame; the table scrolls beneath it. */}
      <div className="sticky top-[100px] z-20 bg-background pb-4 pt-2">
        <h1 className="my-6 text-center text-4xl font-extrabold">PV module</h1>
        <CatalogueControls brands={pvModuleBrands} brandPlaceholder="Select a brand" />
      </div>
      <div className="ml-[5vw] mt-5 w-[90vw]">
        <Table className="text-sm">
          <TableHeader>
            <TableRow>
              <TableHead className="w-[50px]">Brand</TableHead>
              <TableHead className="w-[100px]">Pnom.</TableHead>
              <TableHead>Technology</TableHead>
              <TableHead>Model</TableHead>
              <TableHead className="text-right">Details</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody>
            {pvModuleRows.map((row, index) => (
              // Rows repeat on purpose, so the position is the only stable key.
              <TableRow key={index}>
                <TableCell className="font-medium">Jinko</TableCell>
                <TableCell>620W</TableCell>
                <TableCell>{row.paymentMethod}</TableCell>
                <TableCell>{row.paymentMethod}</TableCell>
                <TableCell className="text-right">{row.totalAmount}</TableCell>
              </TableRow>
            ))}
          </TableBody>
        </Table>
      </div>
    </div>
  );
}
