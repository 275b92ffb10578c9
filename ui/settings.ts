// Build-time settings. Each can be overridden when building by setting the
// environment variable KOVAPLAN_<NAME IN UPPER CASE> (see README).
const env = import.meta.env;

function setting(value: string | undefined, fallback: string): string {
  return value === undefined ? fallback : value;
}

export const solar_service_address = setting(env.KOVAPLAN_SOLAR_SERVICE_ADDRESS, "https://api.globalsolaratlas.info");
export const map_script_endpoint = setting(env.KOVAPLAN_MAP_SCRIPT_ENDPOINT, "https://maps.googleapis.com/maps/api/js");
export const map_service_key = setting(env.KOVAPLAN_MAP_SERVICE_KEY, "");
export const report_tool_address = setting(env.KOVAPLAN_REPORT_TOOL_ADDRESS, "https://re.jrc.ec.europa.eu/pvg_tools/en/");
export const deployment_api_address = setting(env.KOVAPLAN_DEPLOYMENT_API_ADDRESS, "https://dose.kovaplan.com/api");
