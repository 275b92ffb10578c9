import { useCallback, useMemo, useRef, useState } from "react";
import { loadCompletions, saveCompletions, withCompletion, type Completions } from "./completions";
import {
  inverterFieldKeys,
  moduleFieldKeys,
  readDesign,
  readField,
  INVERTER_FIELDS,
  MODULE_FIELDS,
  type DesignReading,
  type InverterField,
  type LayoutField,
  type LayoutTexts,
  type ModuleField,
  type TemperatureField,
  type TemperatureTexts,
} from "./designFields";
import { reviewDesign, type DesignReview } from "./designRules";
import {
  builtInInverters,
  builtInModules,
  CUSTOM_ID,
  CUSTOM_NAME,
  type EquipmentEntry,
} from "./equipment";
import { readOndFile, readPanFile, type ImportResult } from "./pvsystImport";

export interface ImportNotice {
  ok: boolean;
  text: string;
  notes: string[];
}

export interface EquipmentState<K extends string> {
  /** A built-in entry's id, or "custom". */
  choice: string;
  /** The built-in entry's name, the imported file's maker and model, or "Custom". */
  name: string;
  entry: EquipmentEntry<Record<K, string>> | null;
  texts: Record<K, string>;
  notice: ImportNotice | null;
  choose: (id: string) => void;
  setText: (field: K, text: string) => void;
  importFile: (file: File) => Promise<void>;
}

export interface SystemDesignState {
  module: EquipmentState<ModuleField>;
  inverter: EquipmentState<InverterField>;
  layout: LayoutTexts;
  setLayout: (field: LayoutField, text: string) => void;
  temperatures: TemperatureTexts;
  setTemperature: (field: TemperatureField, text: string) => void;
  reading: DesignReading;
  review: DesignReview;
}

// Starts as a design that the built-in values complete: 2 × 8 Jinko modules
// on the 10 kW High Current M1.
const DEFAULT_MODULE_ID = "jinko-jkm620n-78hl4-bdv";
const DEFAULT_INVERTER_ID = "sun2000-10ktl-m1-high-current";
const DEFAULT_LAYOUT: LayoutTexts = { modulesPerString: "8", stringsPerMppt: "1", mpptInputsUsed: "2" };
const DEFAULT_TEMPERATURES: TemperatureTexts = { lowest: "-10", highest: "70" };

const emptyTexts = <K extends string>(keys: readonly K[]) => Object.fromEntries(keys.map((k) => [k, ""])) as Record<K, string>;

// Completions are stored per kind and entry: "module:<id>", "inverter:<id>".
const completionKey = (kind: string, entry: { id: string }) => `${kind}:${entry.id}`;

/** An entry's own values, with what the user completed for it where it has none. */
function entryTexts<K extends string>(
  kind: string,
  keys: readonly K[],
  entry: EquipmentEntry<Record<K, string>>,
  completions: Completions,
) {
  const texts = emptyTexts(keys);
  const completed = completions[completionKey(kind, entry)] ?? {};
  for (const key of keys) {
    const own = entry.values[key];
    texts[key] = own ?? (typeof completed[key] === "string" ? completed[key] : "");
  }
  return texts;
}

interface EquipmentData<K extends string> {
  choice: string;
  name: string;
  texts: Record<K, string>;
  notice: ImportNotice | null;
}

function useEquipment<K extends string>(
  kind: "module" | "inverter",
  keys: readonly K[],
  fields: Record<K, { kind: Parameters<typeof readField>[1] }>,
  entries: readonly EquipmentEntry<Record<K, string>>[],
  defaultId: string,
  readFile: (name: string, bytes: Uint8Array) => ImportResult<Record<K, string>>,
  completions: { current: Completions },
): EquipmentState<K> {
  const find = useCallback((id: string) => entries.find((e) => e.id === id) ?? null, [entries]);
  const [data, setData] = useState<EquipmentData<K>>(() => {
    const entry = find(defaultId)!;
    return { choice: entry.id, name: entry.name, texts: entryTexts(kind, keys, entry, completions.current), notice: null };
  });
  // Each import gets a number; only the latest may change the fields.
  const latestImport = useRef(0);

  const choose = useCallback(
    (id: string) => {
      const entry = find(id);
      setData((d) =>
        entry
          ? { choice: entry.id, name: entry.name, texts: entryTexts(kind, keys, entry, completions.current), notice: null }
          : { ...d, choice: CUSTOM_ID, name: CUSTOM_NAME, notice: null },
      );
    },
    [find, kind, keys, completions],
  );

  const setText = useCallback(
    (field: K, text: string) => {
      setData((d) => ({ ...d, texts: { ...d.texts, [field]: text } }));
      const entry = find(data.choice);
      // Remember what the user completes for a built-in entry, never what overrides its own values.
      if (!entry || entry.values[field] !== undefined) return;
      const reading = readField(text, fields[field].kind);
      if (text.trim() !== "" && !reading.ok) return;
      completions.current = withCompletion(completions.current, completionKey(kind, entry), field, text.trim());
      saveCompletions(completions.current);
    },
    [find, data.choice, fields, kind, completions],
  );

  const importFile = useCallback(
    async (file: File) => {
      const id = ++latestImport.current;
      let result: ImportResult<Record<K, string>>;
      try {
        result = readFile(file.name, new Uint8Array(await file.arrayBuffer()));
      } catch (err) {
        result = { ok: false, message: `"${file.name}" could not be read (${String(err)}). No field was changed.` };
      }
      if (id !== latestImport.current) return;
      setData((d) =>
        result.ok
          ? {
              choice: CUSTOM_ID,
              name: result.name,
              texts: result.values,
              notice: { ok: true, text: `Imported ${result.name} from "${file.name}".`, notes: result.notes },
            }
          : { ...d, notice: { ok: false, text: result.message, notes: [] } },
      );
    },
    [readFile],
  );

  return { ...data, entry: find(data.choice), choose, setText, importFile };
}

/** The design card's state; lives with the Atlas screen, so a new search keeps it. */
export function useSystemDesign(): SystemDesignState {
  const completions = useRef<Completions | null>(null);
  completions.current ??= loadCompletions();
  const stored = completions as { current: Completions };

  const module = useEquipment("module", moduleFieldKeys, MODULE_FIELDS, builtInModules, DEFAULT_MODULE_ID, readPanFile, stored);
  const inverter = useEquipment("inverter", inverterFieldKeys, INVERTER_FIELDS, builtInInverters, DEFAULT_INVERTER_ID, readOndFile, stored);
  const [layout, setLayoutTexts] = useState(DEFAULT_LAYOUT);
  const [temperatures, setTemperatureTexts] = useState(DEFAULT_TEMPERATURES);

  const setLayout = useCallback((field: LayoutField, text: string) => setLayoutTexts((l) => ({ ...l, [field]: text })), []);
  const setTemperature = useCallback(
    (field: TemperatureField, text: string) => setTemperatureTexts((t) => ({ ...t, [field]: text })),
    [],
  );

  const reading = useMemo(
    () => readDesign({ module: module.texts, inverter: inverter.texts, layout, temperatures }),
    [module.texts, inverter.texts, layout, temperatures],
  );
  const review = useMemo(() => reviewDesign(reading.values), [reading]);
  return { module, inverter, layout, setLayout, temperatures, setTemperature, reading, review };
}
