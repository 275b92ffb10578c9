import { Button } from "../kit/button";
import { Input } from "../kit/input";
import { Select, SelectContent, SelectGroup, SelectItem, SelectTrigger, SelectValue } from "../kit/select";
import { Sheet, SheetContent, SheetDescription, SheetHeader, SheetTitle, SheetTrigger } from "../kit/sheet";
import type { BrandOption } from "./inverters";

interface CatalogueControlsProps {
  brands: readonly BrandOption[];
  brandPlaceholder: string;
}

/**
 * The search field, brand select and "Add" drawer of a catalogue heading.
 * All of their state stays inside the controls: the tables never read it.
 */
export function CatalogueControls({ brands, brandPlaceholder }: CatalogueControlsProps) {
  return (
    <div className="mx-[5vw] flex h-10 w-[90vw] items-center">
      <Input aria-label="Search" className="mr-3 min-w-0 flex-1" />
      <Select>
        <SelectTrigger aria-label="Brand" className="w-[180px] shrink-0">
          <SelectValue placeholder={brandPlaceholder} />
        </SelectTrigger>
        <SelectContent>
          <SelectGroup>
            {brands.map((brand) => (
              <SelectItem key={brand.value} value={brand.value}>
                {brand.label}
              </SelectItem>
            ))}
          </SelectGroup>
        </SelectContent>
      </Select>
      <Sheet>
        {/* The "Add" button is the trigger itself: a button inside a button would be two controls. */}
        <SheetTrigger asChild>
          <Button className="ml-2 shrink-0">Add</Button>
        </SheetTrigger>
        <SheetContent>
          <SheetHeader>
            <div className="mt-[50px]">
              <SheetTitle>Are you absolutely sure?</SheetTitle>
              <SheetDescription>
                <Input className="w-full" />
                This action cannot be undone. This will permanently delete your account and remove your data from our
                servers.
              </SheetDescription>
            </div>
          </SheetHeader>
        </SheetContent>
      </Sheet>
    </div>
  );
}
