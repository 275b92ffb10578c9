/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly KOVAPLAN_SOLAR_SERVICE_ADDRESS?: string;
  readonly KOVAPLAN_MAP_SCRIPT_ENDPOINT?: string;
  readonly KOVAPLAN_MAP_SERVICE_KEY?: string;
  readonly KOVAPLAN_REPORT_TOOL_ADDRESS?: string;
  readonly KOVAPLAN_DEPLOYMENT_API_ADDRESS?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
