export function PvModulePage() {
  return null;
}
