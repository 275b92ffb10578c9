import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "../kit/table";
import { CatalogueControls } from "./CatalogueControls";
import { inverterBrands, inverters } from "./inverters";

export function InverterPage() {
  return (
    // flow-root keeps the table's top margin inside this block; the block's own
    // margins merge with the frame's 100 px offset, so it starts at 120 px.
    <div className="my-[120px] flow-root">
      {/* Fixed from 100 px to 268 px; the table passes under it. */}
      <div className="fixed left-0 right-0 top-[100px] z-20 bg-background pb-10">
        <h1 className="my-6 text-center text-4xl font-extrabold">Inverter</h1>
        <CatalogueControls brands={inverterBrands} brandPlaceholder="Select brand" />
      </div>
      <div className="ml-[5vw] mt-[150px] w-[90vw]">
        <Table className="text-sm">
          <TableHeader>
            <TableRow>
              <TableHead className="w-[50px]">Brand</TableHead>
              <TableHead className="w-[100px]">Pnom.</TableHead>
              <TableHead className="w-[150px]">Type</TableHead>
              <TableHead>Model</TableHead>
              <TableHead className="text-right">Details</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody>
            {inverters.map((inverter, index) => (
              // Records 10 and 11 are identical, so the position is the key.
              <TableRow key={index}>
                <TableCell className="font-medium">{inverter.brand}</TableCell>
                <TableCell>{inverter.pnom}</TableCell>
                <TableCell>{inverter.type}</TableCell>
                <TableCell>{inverter.model}</TableCell>
                <TableCell className="text-right">soon</TableCell>
              </TableRow>
            ))}
          </TableBody>
        </Table>
      </div>
    </div>
  );
}
