export function InverterPage() {
  return null;
}
