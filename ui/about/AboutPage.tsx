import { useState } from "react";
import { Bot } from "lucide-react";
import { ThemeToggle } from "../frame/ThemeToggle";
import { Table, TableBody, TableCell, TableRow } from "../kit/table";
import { deployment_api_address } from "../settings";

/** The greenhouse deployment this build serves; nothing fills it yet. */
interface DeploymentRecord {
  version?: string;
  time_zone?: string;
  latitude?: string;
  longitude?: string;
}

interface EntityState {
  entity_id: string;
  state: string;
}

// An empty href resolves to this page's own address, so following one of
// these reloads the interface on the About page.
const downloads = [
  { text: "Android(.apk)", href: "/app/gh.apk", download: "gh.apk" },
  { text: "Windows64bit(.msi)", href: "" },
  { text: "Windows64bit(.exe)", href: "" },
  { text: "darwin,Linux(.deb)", href: "" },
] as const;

export function AboutPage() {
  const [deployment] = useState<DeploymentRecord>({});
  const [entityStates] = useState<EntityState[]>([]);

  return (
    <div className="mx-auto flex w-[90%] max-w-[480px] flex-col">
      <img src="/logo.png" alt="" className="mx-auto w-[200px]" />
      <h1 className="mt-5 text-center text-5xl font-bold">KOVAPLAN</h1>

      <div className="box mt-[30px] flow-root h-[150px] w-full rounded-md text-white">
        <h1 className="ml-5 mt-5 text-2xl font-bold">Dedirevida.TBN</h1>
        <p className="ml-5 text-sm">version : {deployment.version}</p>
        <p className="ml-5 text-[10px]">locale : {deployment.time_zone}</p>
        <p className="ml-5 text-[10px]">lat : {deployment.latitude}</p>
        <p className="ml-5 text-[10px]">long : {deployment.longitude}</p>
      </div>

      <div className="mt-4 flex w-full gap-4">
        <div id="step4" className="h-[120px] w-[calc(50%-8px)] rounded-sm bg-[#0003]">
          <div className="ml-1 w-fit">
            <ThemeToggle />
          </div>
          <h2 className="-mt-[10px] ml-5 font-bold">Theme</h2>
        </div>
        <div className="flow-root h-[120px] w-[calc(50%-8px)] rounded-sm bg-[#0003]">
          <Bot aria-hidden className="ml-5 mt-5 h-6 w-6" />
          <h1 className="ml-5 mt-1 font-bold">Assistant</h1>
          <button
            type="button"
            className="ml-5 mt-2 flex items-center rounded-sm bg-black px-5 text-xs text-white dark:bg-white dark:text-black md:hidden"
          >
            Help
          </button>
        </div>
      </div>

      <div id="step5" className="mt-4 flow-root w-full rounded-md bg-[#0003] pb-5">
        <h1 className="ml-5 mt-4 font-bold">Deverloper</h1>
        <h2 className="ml-5 mt-4 text-sm">Download</h2>
        {downloads.map((link) => (
          <a
            key={link.text}
            href={link.href}
            download={"download" in link ? link.download : undefined}
            className="ml-7 block w-fit text-xs underline"
          >
            {link.text}
          </a>
        ))}
        <h2 className="ml-5 mt-4 text-sm">FULL API</h2>
        <h3 className="ml-7 mt-2 text-xs">{deployment_api_address}</h3>
        <h3 className="ml-7 mt-2 text-xs">Type : Websocket , RestfulAPI</h3>
        <h2 className="ml-5 mt-4 text-sm">HA-STATES</h2>
        <Table aria-label="HA-STATES">
          <TableBody>
            {entityStates.map((entity, index) => (
              <TableRow key={index}>
                <TableCell className="max-w-[300px] text-[10px]">{entity.entity_id}</TableCell>
                <TableCell className="py-1 text-right text-[10px]">{entity.state}</TableCell>
              </TableRow>
            ))}
          </TableBody>
        </Table>
      </div>

      {/* Saved like the phone package: following it would replace the interface with no way back. */}
      <a
        href="/third-party-licences.txt"
        download="third-party-licences.txt"
        className="mx-auto my-4 block w-fit text-xs underline"
      >
        Third-party licences
      </a>
      {/* The place search's gazetteer is GeoNames data, whose licence asks for this credit. */}
      <p className="mx-auto mb-4 w-fit text-center text-xs">
        Place names and positions: GeoNames (geonames.org), licensed under CC BY 4.0
      </p>
    </div>
  );
}
