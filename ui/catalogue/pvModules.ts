import type { BrandOption } from "./inverters";

export interface PvModuleRow {
  invoice: string;
  paymentStatus: string;
  totalAmount: string;
  paymentMethod: string;
}

// The screen shows only paymentMethod and totalAmount. The last four records
// repeat on purpose; nothing de-duplicates them.
export const pvModuleRows: readonly PvModuleRow[] = [
  { invoice: "INV001", paymentStatus: "Paid", totalAmount: "$250.00", paymentMethod: "Credit Card" },
  { invoice: "INV002", paymentStatus: "Pending", totalAmount: "$150.00", paymentMethod: "PayPal" },
  { invoice: "INV003", paymentStatus: "Unpaid", totalAmount: "$350.00", paymentMethod: "Bank Transfer" },
  { invoice: "INV004", paymentStatus: "Paid", totalAmount: "$450.00", paymentMethod: "Credit Card" },
  { invoice: "INV005", paymentStatus: "Paid", totalAmount: "$550.00", paymentMethod: "PayPal" },
  { invoice: "INV006", paymentStatus: "Pending", totalAmount: "$200.00", paymentMethod: "Bank Transfer" },
  { invoice: "INV007", paymentStatus: "Unpaid", totalAmount: "$300.00", paymentMethod: "Credit Card" },
  { invoice: "INV007", paymentStatus: "Unpaid", totalAmount: "$300.00", paymentMethod: "Credit Card" },
  { invoice: "INV007", paymentStatus: "Unpaid", totalAmount: "$300.00", paymentMethod: "Credit Card" },
  { invoice: "INV007", paymentStatus: "Unpaid", totalAmount: "$300.00", paymentMethod: "Credit Card" },
];

export const pvModuleBrands: readonly BrandOption[] = [
  { value: "jinko", label: "Jinko" },
  { value: "ja", label: "JA" },
  { value: "longi", label: "Longi" },
  { value: "tina", label: "Tina" },
];
