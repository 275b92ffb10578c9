import { useId, useRef, type ReactNode } from "react";
import { Button } from "../../kit/button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "../../kit/card";
import { cn } from "../../kit/cn";
import { Input } from "../../kit/input";
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "../../kit/select";
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "../../kit/table";
import { formatReading } from "../format";
import {
  INVERTER_FIELDS,
  inverterFieldKeys,
  LAYOUT_FIELDS,
  layoutFieldKeys,
  MODULE_FIELDS,
  moduleFieldKeys,
  TEMPERATURE_FIELDS,
  temperatureFieldKeys,
  type FieldDefinition,
} from "./designFields";
import type { CheckStatus } from "./designRules";
import { boundText, kwpText, NO_LENGTH_FITS, rangeText, withUnit } from "./designText";
import { builtInInverters, builtInModules, CUSTOM_ID, CUSTOM_NAME, type EquipmentEntry } from "./equipment";
import type { EquipmentState, SystemDesignState } from "./useSystemDesign";

export const DATASHEET_PLACEHOLDER = "enter from the datasheet";

interface SystemDesignCardProps {
  design: SystemDesignState;
  site: { lowest: number | null; highest: number | null };
  /** Puts a size in kWp, as text, into the energy card. */
  onUseSize: (text: string) => void;
}

function Field({
  definition,
  text,
  message,
  placeholder,
  onChange,
  aside,
}: {
  definition: FieldDefinition;
  text: string;
  message: string | undefined;
  placeholder?: string;
  onChange: (text: string) => void;
  aside?: ReactNode;
}) {
  const inputId = useId();
  const messageId = useId();
  return (
    <div>
      <label htmlFor={inputId} className="mb-1 block text-sm font-medium">
        {definition.label}
      </label>
      <Input
        id={inputId}
        type="text"
        inputMode={definition.kind === "count" ? "numeric" : "decimal"}
        className="p-2"
        value={text}
        placeholder={placeholder}
        aria-invalid={message !== undefined}
        aria-describedby={message === undefined ? undefined : messageId}
        onChange={(e) => onChange(e.target.value)}
      />
      {message === undefined ? null : (
        <p id={messageId} className="mt-1 text-sm font-medium text-destructive">
          {message}
        </p>
      )}
      {aside}
    </div>
  );
}

const grid = "grid gap-4 sm:grid-cols-2 lg:grid-cols-4";
const legend = "mb-3 block text-base font-semibold";

function EquipmentSection<K extends string>({
  title,
  entries,
  state,
  fields,
  keys,
  messages,
  importLabel,
  accept,
}: {
  title: "Module" | "Inverter";
  entries: readonly EquipmentEntry<Record<K, string>>[];
  state: EquipmentState<K>;
  fields: Record<K, FieldDefinition>;
  keys: readonly K[];
  messages: Partial<Record<K, string>>;
  importLabel: string;
  accept: string;
}) {
  const labelId = useId();
  const fileInput = useRef<HTMLInputElement>(null);
  const { entry, notice } = state;
  return (
    // The select's label heads the group too.
    <fieldset className="mt-6 first:mt-0" aria-labelledby={labelId}>
      <div className="flex flex-wrap items-end gap-3">
        <div className="min-w-[16rem] flex-1">
          <label id={labelId} className={legend}>
            {title}
          </label>
          <Select value={state.choice} onValueChange={state.choose}>
            <SelectTrigger aria-labelledby={labelId}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              {entries.map((e) => (
                <SelectItem key={e.id} value={e.id}>
                  {e.name}
                </SelectItem>
              ))}
              <SelectItem value={CUSTOM_ID}>{CUSTOM_NAME}</SelectItem>
            </SelectContent>
          </Select>
        </div>
        <Button type="button" variant="outline" onClick={() => fileInput.current?.click()}>
          {importLabel}
        </Button>
        <input
          ref={fileInput}
          type="file"
          accept={accept}
          className="hidden"
          tabIndex={-1}
          aria-hidden
          onChange={(e) => {
            const file = e.target.files?.[0];
            // Cleared so that choosing the same file again imports it again.
            e.target.value = "";
            if (file) void state.importFile(file);
          }}
        />
      </div>
      <div className="mt-2 text-sm">
        {entry ? (
          <p className="text-muted-foreground">Source: {entry.source}</p>
        ) : state.name !== CUSTOM_NAME ? (
          <p className="text-muted-foreground">{state.name}</p>
        ) : null}
        {entry?.notes.map((note) => (
          <p key={note} className="text-muted-foreground">
            {note}
          </p>
        ))}
        {/* Announced without a status role: the screen's one status message is the search's. */}
        <div aria-live="polite">
          {notice ? (
            <>
              <p className={cn("font-medium", notice.ok ? undefined : "text-destructive")}>{notice.text}</p>
              {notice.notes.map((note) => (
                <p key={note} className="text-muted-foreground">
                  {note}
                </p>
              ))}
            </>
          ) : null}
        </div>
      </div>
      <div className={cn(grid, "mt-4")}>
        {keys.map((key) => (
          <Field
            key={key}
            definition={fields[key]}
            text={state.texts[key]}
            message={messages[key]}
            placeholder={state.texts[key] === "" ? DATASHEET_PLACEHOLDER : undefined}
            onChange={(text) => state.setText(key, text)}
          />
        ))}
      </div>
    </fieldset>
  );
}

function StatusBadge({ status }: { status: CheckStatus | null }) {
  if (status === null) return <span>{"\u2013"}</span>;
  return (
    <span
      data-status={status}
      className={cn(
        "inline-block rounded-md px-2 py-0.5 text-xs font-semibold",
        status === "OK" && "border",
        status === "Warning" && "bg-secondary text-secondary-foreground",
        status === "Fail" && "bg-destructive text-destructive-foreground",
      )}
    >
      {status}
    </span>
  );
}

export function SystemDesignCard({ design, site, onUseSize }: SystemDesignCardProps) {
  const { reading, review } = design;
  const range = rangeText(review.range);
  const size = review.sizeKwp;

  return (
    <Card className="m-2 mt-6" data-system-design="">
      <CardHeader>
        <CardTitle>System design</CardTitle>
        <CardDescription>Modules, inverter and strings checked against the site's temperatures</CardDescription>
      </CardHeader>
      <CardContent>
        <EquipmentSection
          title="Module"
          entries={builtInModules}
          state={design.module}
          fields={MODULE_FIELDS}
          keys={moduleFieldKeys}
          messages={reading.messages.module}
          importLabel="Import module (.PAN)"
          accept=".pan,.PAN"
        />
        <EquipmentSection
          title="Inverter"
          entries={builtInInverters}
          state={design.inverter}
          fields={INVERTER_FIELDS}
          keys={inverterFieldKeys}
          messages={reading.messages.inverter}
          importLabel="Import inverter (.OND)"
          accept=".ond,.OND"
        />
        <fieldset className="mt-6">
          <legend className={legend}>Layout</legend>
          <div className={grid}>
            {layoutFieldKeys.map((key) => (
              <Field
                key={key}
                definition={LAYOUT_FIELDS[key]}
                text={design.layout[key]}
                message={reading.messages.layout[key]}
                onChange={(text) => design.setLayout(key, text)}
              />
            ))}
          </div>
        </fieldset>
        <fieldset className="mt-6">
          <legend className={legend}>Design temperatures</legend>
          <div className={grid}>
            {temperatureFieldKeys.map((key) => (
              <Field
                key={key}
                definition={TEMPERATURE_FIELDS[key]}
                text={design.temperatures[key]}
                message={reading.messages.temperatures[key]}
                onChange={(text) => design.setTemperature(key, text)}
                aside={
                  <p className="mt-1 text-sm text-muted-foreground">
                    Site's {key} monthly mean: {formatReading(site[key])} °C
                  </p>
                }
              />
            ))}
          </div>
        </fieldset>

        <section aria-label="Design results" className="mt-6">
          <div className="flex flex-wrap items-center gap-x-6 gap-y-2 text-sm font-medium">
            <p data-string-range="">
              Modules per string: {range ?? "\u2013"}
              {range === NO_LENGTH_FITS ? (
                <>
                  {" "}
                  <StatusBadge status="Fail" />
                </>
              ) : null}
            </p>
            <p data-design-size="">System size: {size === null ? "\u2013" : `${kwpText(size)} kWp`}</p>
            <Button type="button" disabled={size === null} onClick={() => size !== null && onUseSize(kwpText(size))}>
              Use for energy estimate
            </Button>
          </div>
          <Table className="mt-4">
            <TableHeader>
              <TableRow>
                <TableHead>Check</TableHead>
                <TableHead className="text-right">Design</TableHead>
                <TableHead className="text-right">Limit</TableHead>
                <TableHead className="text-right">Status</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {review.checks.map((c) => (
                <TableRow key={c.id} data-check={c.id}>
                  <TableCell className="font-medium">{c.label}</TableCell>
                  <TableCell className="text-right">{withUnit(c, c.figure)}</TableCell>
                  <TableCell className="text-right">
                    {c.limit === null ? "\u2013" : `${boundText(c)} ${withUnit(c, c.limit)}`}
                  </TableCell>
                  <TableCell className="text-right">
                    <StatusBadge status={c.status} />
                  </TableCell>
                </TableRow>
              ))}
            </TableBody>
          </Table>
          <p className="mt-4 text-sm text-muted-foreground">
            Vmp at a cell temperature uses the Pmax temperature coefficient in place of Vmp's own, which datasheets rarely
            give.
          </p>
        </section>
      </CardContent>
    </Card>
  );
}
