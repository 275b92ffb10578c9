export function SiteMapPage() {
  return null;
}
