import { useCallback, useEffect, useRef, useState } from "react";
import { Button } from "../kit/button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../kit/card";
import { Input } from "../kit/input";
import { designCsvLines } from "./design/designCsv";
import { siteTemperatures } from "./design/designRules";
import { SystemDesignCard } from "./design/SystemDesignCard";
import { useSystemDesign } from "./design/useSystemDesign";
import { EnergyEstimateCard } from "./energy/EnergyEstimateCard";
import { readOptimumTilt } from "./energy/optimumTilt";
import { saveEnvironmentCsv } from "./energy/saveEnvironmentCsv";
import { useSystemSize } from "./energy/useSystemSize";
import { coordinateRangeProblem } from "./coordinates";
import { formatCoordinateText } from "./format";
import { MonthTable } from "./MonthTable";
import { readSolarAnswer, type MonthRow, type YearlyValues } from "./months";
import { exportReport, REPORT_ELEMENT_ID } from "./reportExport";
import { fetchSolarData } from "./solarClient";
import { SolarBarChart } from "./SolarBarChart";
import { LocationField } from "./places/LocationField";
import { COORDINATE_MESSAGE_ID, useCoordinateFields } from "./useCoordinateFields";

export const MESSAGE_COORDINATES_REQUIRED = "กรุณากรอกทั้ง Latitude และ Longitude";
export const MESSAGE_FETCH_FAILED = "ไม่สามารถดึงข้อมูลได้";

interface Shown {
  rows: MonthRow[];
  /** The texts of the search these rows answer; the report prints them. */
  latitude: string;
  longitude: string;
  optimumTilt: number | null;
}

function PrintHeader({ latitude, longitude, location }: { latitude: string; longitude: string; location: string }) {
  const line = "ml-10 flex justify-center pb-4 text-2xl font-semibold";
  // A text longer than the line wraps, inside a word when it must, rather than run off both sides.
  const item = "mx-4 min-w-0 text-center [overflow-wrap:anywhere]";
  return (
    <div>
      <img src="/logo.png" alt="" width={150} className="mx-auto h-auto w-[150px]" />
      <h1 className="pb-[50px] pt-[30px] text-center text-[60px] font-bold leading-[60px]">Environment Data</h1>
      <div className={line}>
        <span className={item}>Latitude : {formatCoordinateText(latitude)}</span>
        <span className={item}>Longitude : {formatCoordinateText(longitude)}</span>
      </div>
      <div className={line}>
        <span className={item}>Location : {location}</span>
      </div>
    </div>
  );
}

// The print layout keeps the wide card row whatever the window's width.
const cardRowClass = (exporting: boolean) => (exporting ? "flex" : "md:flex");
const cardClass = (exporting: boolean) => (exporting ? "m-2 w-[calc(50%-16px)]" : "m-2 sm:w-full md:w-[calc(50%-16px)]");

export function AtlasPage() {
  const coordinates = useCoordinateFields();
  const [location, setLocation] = useState("");
  const [shown, setShown] = useState<Shown | null>(null);
  const [yearly, setYearly] = useState<YearlyValues | null>(null);
  const [status, setStatus] = useState("");
  const [exporting, setExporting] = useState(false);
  const [printedLocation, setPrintedLocation] = useState("");
  const systemSize = useSystemSize();
  const design = useSystemDesign();

  const mounted = useRef(false);
  const latestSearch = useRef(0);
  const exportRunning = useRef(false);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const search = useCallback(async () => {
    const { latitude, longitude } = coordinates.resolve();
    if (latitude === "" || longitude === "") {
      setStatus(MESSAGE_COORDINATES_REQUIRED);
      return;
    }
    // The field shows why; nothing outside the globe is asked for.
    if (coordinateRangeProblem(latitude, longitude)) return;
    const id = ++latestSearch.current;
    // Only the newest search may change the screen, and only while it is shown.
    const current = () => mounted.current && id === latestSearch.current;
    try {
      const answer = await fetchSolarData(latitude, longitude);
      if (!current()) return;
      const data = readSolarAnswer(answer);
      if (data.missing.length > 0) console.warn("Values missing from the solar data:", data.missing.join("; "));
      setYearly(data.yearly);
      setShown({ rows: data.rows, latitude, longitude, optimumTilt: readOptimumTilt(answer) });
      setStatus("");
    } catch (err) {
      if (!current()) return;
      console.error("Error:", err);
      setStatus(MESSAGE_FETCH_FAILED);
      setShown(null);
    }
  }, [coordinates]);

  const download = useCallback(async () => {
    if (!shown || exportRunning.current) return;
    exportRunning.current = true;
    setPrintedLocation(location);
    setExporting(true);
    try {
      await exportReport(location, () => (mounted.current ? document.getElementById(REPORT_ELEMENT_ID) : null));
    } finally {
      exportRunning.current = false;
      if (mounted.current) setExporting(false);
    }
  }, [shown, location]);

  const downloadCsv = () => {
    const { reading } = systemSize;
    if (!shown || !reading.ok) return;
    const size = { text: reading.text, kWp: reading.size };
    const designLines = designCsvLines({
      moduleName: design.module.name,
      inverterName: design.inverter.name,
      reading: design.reading,
      review: design.review,
      site: siteTemperatures(shown.rows),
    });
    saveEnvironmentCsv({
      latitude: shown.latitude,
      longitude: shown.longitude,
      location,
      size,
      rows: shown.rows,
      yearly,
      design: designLines,
    });
  };

  const rows = shown?.rows ?? null;
  // A file without its Energy column is no file to offer: the card's message says why.
  const csvRefusedSize = rows !== null && !systemSize.reading.ok;

  return (
    <div className="mx-auto mt-[50px] w-[90%] pt-5">
      <div className="flex items-center">
        <Input
          type="text"
          placeholder="Latitude"
          aria-label="Latitude"
          className="mr-2 p-2"
          {...coordinates.fieldProps("latitude")}
        />
        <Input
          type="text"
          placeholder="Longitude"
          aria-label="Longitude"
          className="p-2"
          {...coordinates.fieldProps("longitude")}
        />
        <Button className="ml-4 w-[50px] shrink-0 px-[30px]" onClick={search}>
          Search
        </Button>
      </div>
      <div className="mt-2 flex items-center">
        <LocationField
          className="p-2"
          value={location}
          onValueChange={setLocation}
          onChoose={(place) => {
            coordinates.set(place.latitude.toFixed(4), place.longitude.toFixed(4));
            setLocation(place.name);
          }}
        />
        <Button className="ml-4 w-[100px] shrink-0 px-[30px]" disabled={!rows || exporting} onClick={download}>
          Download
        </Button>
        <Button
          className="ml-2 shrink-0"
          disabled={!rows || exporting || csvRefusedSize}
          aria-describedby={csvRefusedSize ? systemSize.messageId : undefined}
          onClick={downloadCsv}
        >
          Download CSV
        </Button>
      </div>
      <p id={COORDINATE_MESSAGE_ID} role="alert" className="mt-1 text-sm font-medium text-destructive empty:hidden">
        {coordinates.rangeMessage}
      </p>
      {/* Always in the document, so assistive technology announces each new message. */}
      <p role="status" aria-live="polite" className="mt-2 text-sm font-medium text-destructive">
        {status}
      </p>

      <div id={REPORT_ELEMENT_ID} className={exporting ? "mx-auto w-[1150px]" : undefined}>
        <div className={exporting ? undefined : "hidden"}>
          {shown ? <PrintHeader latitude={shown.latitude} longitude={shown.longitude} location={printedLocation} /> : null}
        </div>
        <div className={cardRowClass(exporting)}>
          <Card className={cardClass(exporting)}>
            <CardHeader>
              <CardTitle>Temperature</CardTitle>
              <CardDescription>Average temperature in 12 months</CardDescription>
            </CardHeader>
            <CardContent>
              <SolarBarChart rows={rows} dataKey="TEMP" color="var(--color-desktop)" animate={!exporting} />
            </CardContent>
          </Card>
          <Card className={cardClass(exporting)}>
            <CardHeader>
              <CardTitle>PV Output</CardTitle>
              <CardDescription>Power output from PV system</CardDescription>
            </CardHeader>
            <CardContent>
              <SolarBarChart rows={rows} dataKey="PVOUT_csi" color="hsl(var(--chart-5))" animate={!exporting} />
            </CardContent>
          </Card>
        </div>
        <div className="mt-[30px]">
          <MonthTable rows={rows} yearly={yearly} />
        </div>
        <div className="mt-16 w-full border-t-2 pb-6 pt-7 text-center text-base font-bold text-[rgb(75_85_99)]">
          Data source : Global solar atlas
        </div>
      </div>
      {shown ? (
        <EnergyEstimateCard size={systemSize} rows={shown.rows} yearly={yearly} optimumTilt={shown.optimumTilt} />
      ) : null}
      {shown ? <SystemDesignCard design={design} site={siteTemperatures(shown.rows)} onUseSize={systemSize.setText} /> : null}
      <div className="mb-6" />
    </div>
  );
}
