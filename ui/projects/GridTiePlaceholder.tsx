export function GridTiePlaceholder() {
  return null;
}
