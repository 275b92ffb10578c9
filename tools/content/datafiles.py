"""The greenhouse data files: hourly LED readings as JSON and the workbook GH.xlsx.

Readings come from a seeded generator. Both files are brought to their published byte sizes by
writing some readings with one decimal fewer, which keeps them valid readings with up to two decimals.
"""

import datetime as dt
import random

from . import zipwrite

JSON_SIZE = 13298
XLSX_SIZE = 664202
LED_MAX = 1942.13


def _num(v):
    """Up to two decimals, no trailing zeros: 812.5, 12.07, 0."""
    return f"{v:.2f}".rstrip("0").rstrip(".") if v is not None else "null"


def _trim(v):
    """The same reading with one decimal fewer (only called on values with exactly two decimals)."""
    return round(v, 1) if round(v, 1) != v else v


def _hours(start, end):
    t = start
    while t <= end:
        yield t
        t += dt.timedelta(hours=1)


def _stamp(t):
    return t.strftime("%Y-%m-%dT%H:%M:%S")


def _led_reading(rnd, t, level):
    """Grow lights run in the evening and at night; a few readings idle during the day."""
    if 6 <= t.hour <= 16:
        return 0.0 if rnd.random() < 0.6 else round(rnd.uniform(0, 40), 2)
    return round(min(LED_MAX, max(0.0, level + rnd.uniform(-160, 160))), 2)


# ---------------------------------------------------------------------------- total04.json

def _json_text(rows):
    parts = []
    for r in rows:
        parts.append('  {\n    "led1": %s,\n    "led2": %s,\n    "led3": %s,\n    "time": "%s"\n  }'
                     % (_num(r["led1"]), _num(r["led2"]), _num(r["led3"]), r["time"]))
    return "[\n" + ",\n".join(parts) + "\n]\n"


def total04():
    rnd = random.Random(404)
    start, end = dt.datetime(2024, 4, 1, 17), dt.datetime(2024, 4, 22, 0)
    late = [dt.datetime(2024, 4, 5, h) for h in (10, 11, 12, 13)]
    slots = [t for t in _hours(start, end) if t not in late]
    # 130 hourly readings with gaps: keep both ends, drop the rest at random.
    middle = sorted(rnd.sample(range(1, len(slots) - 1), 128))
    times = [slots[0]] + [slots[i] for i in middle] + [slots[-1]]
    rows = []
    for t in times:
        rows.append({"led1": _led_reading(rnd, t, 1500), "led2": _led_reading(rnd, t, 1350),
                     "led3": _led_reading(rnd, t, 1650), "time": _stamp(t)})
    peak = max(range(len(rows)), key=lambda i: rows[i]["led3"])
    rows[peak]["led3"] = LED_MAX
    # The four readings that arrived late, out of order, from the LED3 meter only.
    for t in (late[2], late[0], late[3], late[1]):
        rows.append({"led1": None, "led2": None, "led3": round(rnd.uniform(0, 30), 2), "time": _stamp(t)})
    _fit(rows, ("led1", "led2", "led3"), lambda: len(_json_text(rows).encode()), JSON_SIZE, skip=LED_MAX)
    return _json_text(rows).encode()


def _fit(rows, keys, size, target, skip=None):
    """Trims decimals, one reading at a time, until size() == target."""
    excess = size() - target
    if excess < 0:
        raise ValueError(f"data too short by {-excess} bytes")
    for r in rows:
        for k in keys:
            if excess == 0:
                return
            v = r.get(k)
            if v is None or v == skip:
                continue
            t = _trim(v)
            saved = len(_num(v)) - len(_num(t))
            if saved == 1:
                r[k] = t
                excess -= 1
    if excess:
        raise ValueError(f"cannot trim {excess} more bytes")


# ---------------------------------------------------------------------------- GH.xlsx

SHEETS = (
    ("LED", ("LED1", "LED2", "LED3")),
    ("TOTAL", ("TOTAL_L1", "TOTAL_L2", "TOTAL_L3")),
    ("PUMP", ("PUMP_L1", "PUMP_L2", "PUMP_L3")),
)

_NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
_RNS = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'


def _pick(rnd, slots, count, keep_first=True, keep_last=True):
    inner = range(1 if keep_first else 0, len(slots) - (1 if keep_last else 0))
    chosen = sorted(rnd.sample(inner, count - keep_first - keep_last))
    return ([slots[0]] if keep_first else []) + [slots[i] for i in chosen] + ([slots[-1]] if keep_last else [])


def _sheet_rows():
    rnd = random.Random(2024)
    led_times = _pick(rnd, list(_hours(dt.datetime(2024, 3, 28, 4), dt.datetime(2024, 8, 3, 11))), 291)
    led = []
    for t in led_times:
        values = [_led_reading(rnd, t, lvl) for lvl in (1500, 1350, 1650)]
        if rnd.random() < 0.03:
            values[rnd.randrange(3)] = None  # a meter that did not answer
        led.append((t, values))

    total_times = _pick(rnd, list(_hours(dt.datetime(2024, 3, 28, 3), dt.datetime(2024, 8, 2, 12))), 3041)
    total = []
    for t in total_times:
        # kW per phase: cooling and pumps by day, grow lights at night
        base = 1.8 + 0.9 * max(0.0, 1 - abs(t.hour - 13) / 7)
        values = [round(max(0.0, base * f + rnd.uniform(-0.26, 0.26)), 2) for f in (1.0, 0.86, 0.93)]
        if rnd.random() < 0.02:
            values[rnd.randrange(3)] = None
        total.append((t, values))

    pump_slots = [t for t in _hours(dt.datetime(2024, 3, 28, 3), dt.datetime(2024, 8, 1, 23)) 
                  if 5 <= t.hour <= 19 or t == dt.datetime(2024, 3, 28, 3)]
    pump_times = _pick(rnd, pump_slots, 878, keep_last=False)
    pump = []
    for t in pump_times:
        on = rnd.random() < 0.7
        values = [round(rnd.uniform(2.1, 4.6), 2) if on else 0.0 for _ in range(3)]  # motor current, A
        if rnd.random() < 0.04:
            values[rnd.randrange(3)] = None
        pump.append((t, values))
    # Late readings the logger sent after a link outage: they sit a few rows after their hour.
    for i in range(120, len(pump) - 6, 97):
        pump.insert(i + 5, pump.pop(i))
    return [led, total, pump]


def _sheet_xml(headers, rows):
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n',
           f'<worksheet {_NS}><sheetData>']
    # Rows are contiguous, so they go without a reference; cells keep theirs because some are absent.
    out.append('<row>' + "".join(
        f'<c r="{col}1" t="inlineStr"><is><t>{h}</t></is></c>' for col, h in zip("ABCD", ("Time",) + headers))
        + "</row>")
    for n, (t, values) in enumerate(rows, start=2):
        cells = [f'<c r="A{n}" t="inlineStr"><is><t>{_stamp(t)}</t></is></c>']
        for col, v in zip("BCD", values):
            if v is not None:
                cells.append(f'<c r="{col}{n}"><v>{_num(v)}</v></c>')
        out.append("<row>" + "".join(cells) + "</row>")
    out.append("</sheetData></worksheet>")
    return "".join(out).encode()


def _workbook_members(sheet_rows):
    workbook = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                f'<workbook {_NS} {_RNS}><sheets>'
                + "".join(f'<sheet name="{name}" sheetId="{i}" r:id="rId{i}"/>'
                          for i, (name, _) in enumerate(SHEETS, start=1))
                + "</sheets></workbook>")
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + "".join(f'<Relationship Id="rId{i}" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                      f'relationships/worksheet" Target="worksheets/sheet{i}.xml"/>' for i in range(1, 4))
            + '<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
              'styles" Target="styles.xml"/></Relationships>')
    styles = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              f'<styleSheet {_NS}><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
              '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill '
              'patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/>'
              '<diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" '
              'borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" '
              'xfId="0"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/>'
              '</cellStyles></styleSheet>')
    content_types = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                     '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                     '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                     '<Default Extension="xml" ContentType="application/xml"/>'
                     '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-'
                     'officedocument.spreadsheetml.sheet.main+xml"/>'
                     + "".join(f'<Override PartName="/xl/worksheets/sheet{i}.xml" ContentType="application/'
                               f'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' for i in range(1, 4))
                     + '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-'
                       'officedocument.spreadsheetml.styles+xml"/></Types>')
    root_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                 '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                 '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                 'officeDocument" Target="xl/workbook.xml"/></Relationships>')
    # The workbook part comes first: readers that sniff the first member see a spreadsheet.
    # Sheets are stored, the small parts deflated.
    members = [zipwrite.Member("xl/workbook.xml", workbook.encode()),
               zipwrite.Member("xl/_rels/workbook.xml.rels", rels.encode())]
    for i, ((_, headers), rows) in enumerate(zip(SHEETS, sheet_rows), start=1):
        members.append(zipwrite.Member(f"xl/worksheets/sheet{i}.xml", _sheet_xml(headers, rows), zipwrite.STORED))
    members += [zipwrite.Member("xl/styles.xml", styles.encode()),
                zipwrite.Member("[Content_Types].xml", content_types.encode()),
                zipwrite.Member("_rels/.rels", root_rels.encode())]
    return members


def workbook():
    sheet_rows = _sheet_rows()
    flat = [{"v": values, "i": i} for rows in sheet_rows for (_, values) in rows for i in range(3)]

    def size():
        return zipwrite.archive_size(_workbook_members(sheet_rows))

    excess = size() - XLSX_SIZE
    if excess < 0:
        raise ValueError(f"workbook too short by {-excess} bytes")
    # Trim from the last rows backwards so the start of every sheet keeps its two decimals.
    for cell in reversed(flat):
        if excess == 0:
            break
        v = cell["v"][cell["i"]]
        if v is None:
            continue
        t = _trim(v)
        if len(_num(v)) - len(_num(t)) == 1:
            cell["v"][cell["i"]] = t
            excess -= 1
    if excess:
        raise ValueError(f"cannot trim {excess} more bytes")
    data = zipwrite.build(_workbook_members(sheet_rows))
    assert len(data) == XLSX_SIZE
    return data


def generate(write):
    write("ui/public/data/total04.json", total04())
    book = workbook()
    write("ui/public/GH.xlsx", book)
    write("ui/public/GH copy.xlsx", book)
