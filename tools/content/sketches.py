"""Layout sketches of the greenhouse monitoring dashboard (power, pump, fans, water tank, outdoor station).

Each sketch is drawn at twice its size and scaled down, so lines and shapes come out smooth.
Readings shown in the panels come from a seeded generator, so every run draws the same pictures.
"""

import math
import random

from PIL import Image, ImageDraw, ImageFont

_FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
_SS = 2  # supersampling factor

THEMES = {
    "light": dict(bg=(238, 242, 245), card=(255, 255, 255), line=(203, 211, 220), text=(31, 41, 51),
                  muted=(107, 119, 133), head=(22, 101, 52), head_text=(255, 255, 255), grid=(232, 236, 240),
                  note=(255, 243, 176), note_text=(94, 72, 0)),
    "dark": dict(bg=(15, 23, 42), card=(30, 41, 59), line=(51, 65, 85), text=(226, 232, 240),
                 muted=(148, 163, 184), head=(21, 128, 61), head_text=(240, 253, 244), grid=(42, 55, 75),
                 note=(120, 98, 20), note_text=(255, 243, 196)),
    "paper": dict(bg=(250, 248, 240), card=(255, 255, 252), line=(70, 70, 78), text=(40, 40, 48),
                  muted=(110, 110, 120), head=(250, 248, 240), head_text=(40, 40, 48), grid=(226, 224, 214),
                  note=(255, 236, 150), note_text=(90, 70, 0)),
}

PHASES = ((220, 38, 38), (234, 160, 8), (37, 99, 235))
GREEN = (22, 163, 74)
WATER = (56, 152, 236)


class Canvas:
    def __init__(self, size, theme, seed):
        self.w, self.h = size[0] * _SS, size[1] * _SS
        self.size = size
        self.t = THEMES[theme]
        self.theme = theme
        self.rnd = random.Random(seed)
        self.im = Image.new("RGBA", (self.w, self.h), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.im)
        self.u = min(self.w / 1000, self.h / 760)  # one layout unit in canvas pixels
        self._fonts = {}

    def font(self, px, bold=False):
        key = (round(px), bold)
        if key not in self._fonts:
            name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
            self._fonts[key] = ImageFont.truetype(_FONT_DIR + name, max(6, round(px)))
        return self._fonts[key]

    def text(self, xy, s, px, fill=None, bold=False, anchor="la"):
        self.d.text(xy, s, font=self.font(px * self.u, bold), fill=fill or self.t["text"], anchor=anchor)

    def lw(self, n):
        return max(1, round(n * self.u))

    def result(self, mode):
        im = self.im.resize(self.size, Image.Resampling.LANCZOS)
        if mode == "RGB":
            flat = Image.new("RGB", self.size, self.t["bg"])
            flat.paste(im, mask=im.getchannel("A"))
            return flat
        return im


def _series(rnd, n, base, swing, noise, phase=0.0):
    return [max(0.0, base + swing * math.sin((i / n) * 2 * math.pi + phase) + rnd.uniform(-noise, noise))
            for i in range(n)]


def _card(c, box, title, subtitle=None):
    x0, y0, x1, y1 = box
    r = 14 * c.u
    if c.theme == "paper":
        c.d.rounded_rectangle(box, r, fill=c.t["card"], outline=c.t["line"], width=c.lw(2.2))
    else:
        shade = tuple(round(v * 0.82) for v in c.t["bg"])  # ImageDraw overwrites pixels, so no alpha here
        c.d.rounded_rectangle((x0, y0 + 3 * c.u, x1, y1 + 3 * c.u), r, fill=shade)
        c.d.rounded_rectangle(box, r, fill=c.t["card"], outline=c.t["line"], width=c.lw(1.2))
    c.text((x0 + 18 * c.u, y0 + 14 * c.u), title, 17, bold=True)
    if subtitle:
        c.text((x1 - 18 * c.u, y0 + 17 * c.u), subtitle, 12, fill=c.t["muted"], anchor="ra")
    return (x0 + 18 * c.u, y0 + 46 * c.u, x1 - 18 * c.u, y1 - 16 * c.u)


def _chart(c, box, series, colors, labels, unit, y_max):
    x0, y0, x1, y1 = box
    y0 += 14 * c.u  # room for the unit label
    legend_h = 22 * c.u
    y1 -= legend_h
    axis_w = 44 * c.u
    for i in range(5):
        y = y1 - (y1 - y0) * i / 4
        c.d.line((x0 + axis_w, y, x1, y), fill=c.t["grid"], width=c.lw(1))
        c.text((x0 + axis_w - 6 * c.u, y), f"{y_max * i / 4:.0f}", 10, fill=c.t["muted"], anchor="rm")
    c.text((x0, y0 - 4 * c.u), unit, 10, fill=c.t["muted"], anchor="ld")
    n = len(series[0])
    for values, color in zip(series, colors):
        pts = [(x0 + axis_w + (x1 - x0 - axis_w) * i / (n - 1), y1 - (y1 - y0) * min(v, y_max) / y_max)
               for i, v in enumerate(values)]
        c.d.line(pts, fill=color, width=c.lw(2.4), joint="curve")
    for i in range(0, n, max(1, n // 6)):
        x = x0 + axis_w + (x1 - x0 - axis_w) * i / (n - 1)
        c.text((x, y1 + 5 * c.u), f"{i % 24:02d}:00", 10, fill=c.t["muted"], anchor="ma")
    lx = x0 + axis_w
    for label, color in zip(labels, colors):
        c.d.rounded_rectangle((lx, y1 + legend_h - 1 * c.u, lx + 12 * c.u, y1 + legend_h + 9 * c.u), 2 * c.u, fill=color)
        c.text((lx + 17 * c.u, y1 + legend_h + 4 * c.u), label, 11, anchor="lm")
        lx += 90 * c.u


def power_panel(c, box):
    inner = _card(c, box, "Power", "L1 / L2 / L3  ·  today")
    x0, y0, x1, y1 = inner
    n = 24
    series = [_series(c.rnd, n, 900 + 150 * k, 520, 90, k * 0.7) for k in range(3)]
    total = sum(s[-1] for s in series) / 1000
    kpi_w = min(215 * c.u, (x1 - x0) * 0.36)
    c.text((x0, y0 + 4 * c.u), f"{total:.2f} kW", 28, bold=True)
    c.text((x0, y0 + 42 * c.u), "total now", 11, fill=c.t["muted"])
    for k, s in enumerate(series):
        yy = y0 + (72 + 24 * k) * c.u
        if yy > y1 - 10 * c.u:
            break
        c.d.ellipse((x0, yy, x0 + 10 * c.u, yy + 10 * c.u), fill=PHASES[k])
        c.text((x0 + 16 * c.u, yy + 5 * c.u), f"L{k + 1}  {s[-1]:.0f} W", 12, anchor="lm")
    _chart(c, (x0 + kpi_w, y0, x1, y1), series, PHASES, ("L1", "L2", "L3"), "W", 2000)


def led_panel(c, box):
    inner = _card(c, box, "LED lighting", "total04")
    series = [[0.0 if 6 <= (i + 17) % 24 <= 17 else v for i, v in enumerate(_series(c.rnd, 36, 1300, 500, 140, k))]
              for k in range(3)]
    _chart(c, inner, series, ((168, 85, 247), (236, 72, 153), (14, 165, 233)), ("LED1", "LED2", "LED3"), "W", 2000)


def _impeller(c, cx, cy, r, color, angle):
    c.d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=color, width=c.lw(3))
    for k in range(5):
        a = angle + k * 2 * math.pi / 5
        tip = (cx + r * 0.82 * math.cos(a), cy + r * 0.82 * math.sin(a))
        side = (cx + r * 0.45 * math.cos(a + 0.9), cy + r * 0.45 * math.sin(a + 0.9))
        c.d.polygon([(cx, cy), side, tip], fill=color)
    c.d.ellipse((cx - r * 0.16, cy - r * 0.16, cx + r * 0.16, cy + r * 0.16), fill=c.t["card"], outline=color,
                width=c.lw(2))


def pump_panel(c, box):
    inner = _card(c, box, "Pump", "irrigation line")
    x0, y0, x1, y1 = inner
    r = min((y1 - y0) * 0.32, (x1 - x0) * 0.16)
    cx, cy = x0 + r + 4 * c.u, y0 + r + 6 * c.u
    running = c.rnd.random() < 0.7
    _impeller(c, cx, cy, r, GREEN if running else c.t["muted"], c.rnd.uniform(0, 6))
    pill = (cx - 42 * c.u, cy + r + 10 * c.u, cx + 42 * c.u, cy + r + 34 * c.u)
    c.d.rounded_rectangle(pill, 12 * c.u, fill=GREEN if running else (148, 163, 184))
    c.text(((pill[0] + pill[2]) / 2, (pill[1] + pill[3]) / 2), "RUNNING" if running else "STOPPED", 11,
           fill=(255, 255, 255), bold=True, anchor="mm")
    tx = cx + r + 24 * c.u
    rows = (("Flow", f"{c.rnd.uniform(8, 16):.1f} L/min"), ("Pressure", f"{c.rnd.uniform(1.2, 2.6):.2f} bar"),
            ("Current", f"{c.rnd.uniform(2, 4.5):.2f} A"), ("Run today", f"{c.rnd.randint(40, 260)} min"))
    for i, (k, v) in enumerate(rows):
        yy = y0 + 8 * c.u + i * 30 * c.u
        if yy > y1 - 60 * c.u:
            break
        c.text((tx, yy), k, 12, fill=c.t["muted"])
        c.text((x1, yy), v, 13, bold=True, anchor="ra")
    # run minutes per hour
    bx0, by1 = tx, y1
    by0 = max(y0 + 130 * c.u, y1 - 70 * c.u)
    if by1 - by0 > 20 * c.u:
        n = 24
        bw = (x1 - bx0) / n
        for i in range(n):
            v = c.rnd.random() ** 2
            c.d.rectangle((bx0 + i * bw + bw * 0.15, by1 - (by1 - by0) * v, bx0 + (i + 1) * bw - bw * 0.15, by1),
                          fill=GREEN)
        c.d.line((bx0, by1, x1, by1), fill=c.t["line"], width=c.lw(1))


def _fan(c, cx, cy, r, on, angle):
    color = (14, 165, 233) if on else c.t["muted"]
    c.d.ellipse((cx - r, cy - r, cx + r, cy + r), outline=c.t["line"], width=c.lw(2))
    for k in range(3):
        a = angle + k * 2 * math.pi / 3
        pts = []
        for j in range(12):
            t = j / 11
            rr = r * (0.18 + 0.72 * t)
            aa = a + 0.75 * math.sin(t * math.pi)
            pts.append((cx + rr * math.cos(aa), cy + rr * math.sin(aa)))
        back = [(cx + r * 0.2 * math.cos(a - 0.5), cy + r * 0.2 * math.sin(a - 0.5))]
        c.d.polygon(pts + back, fill=color)
    c.d.ellipse((cx - r * 0.17, cy - r * 0.17, cx + r * 0.17, cy + r * 0.17), fill=c.t["card"], outline=color,
                width=c.lw(2))


def fans_panel(c, box):
    inner = _card(c, box, "Fans", "ventilation")
    x0, y0, x1, y1 = inner
    cols = 4 if (x1 - x0) > 2.2 * (y1 - y0) else 2
    count = 4
    rows = math.ceil(count / cols)
    cw, ch = (x1 - x0) / cols, (y1 - y0) / rows
    for i in range(count):
        gx, gy = x0 + (i % cols) * cw, y0 + (i // cols) * ch
        r = min(cw, ch - 40 * c.u) * 0.36
        on = c.rnd.random() < 0.75
        _fan(c, gx + cw / 2, gy + r + 6 * c.u, r, on, c.rnd.uniform(0, 6))
        rpm = c.rnd.randint(900, 1450) if on else 0
        c.text((gx + cw / 2, gy + 2 * r + 14 * c.u), f"Fan {i + 1}", 12, bold=True, anchor="ma")
        c.text((gx + cw / 2, gy + 2 * r + 30 * c.u), f"{rpm:,} rpm" if on else "off", 11, fill=c.t["muted"],
               anchor="ma")


def tank_panel(c, box):
    inner = _card(c, box, "Water tank", "2,000 L")
    x0, y0, x1, y1 = inner
    level = c.rnd.uniform(0.25, 0.9)
    tw = min((x1 - x0) * 0.42, (y1 - y0) * 0.7)
    tx0, ty0, tx1, ty1 = x0 + 8 * c.u, y0 + 6 * c.u, x0 + 8 * c.u + tw, y1 - 4 * c.u
    c.d.rounded_rectangle((tx0, ty0, tx1, ty1), 16 * c.u, fill=c.t["grid"], outline=c.t["line"], width=c.lw(3))
    wy = ty1 - (ty1 - ty0) * level
    wave = [(tx0 + 3 * c.u + (tx1 - tx0 - 6 * c.u) * i / 40,
             wy + 5 * c.u * math.sin(i / 40 * 4 * math.pi)) for i in range(41)]
    c.d.polygon(wave + [(tx1 - 3 * c.u, ty1 - 3 * c.u), (tx0 + 3 * c.u, ty1 - 3 * c.u)], fill=WATER)
    for i in range(1, 4):
        yy = ty1 - (ty1 - ty0) * i / 4
        c.d.line((tx1 - 14 * c.u, yy, tx1 - 3 * c.u, yy), fill=c.t["text"], width=c.lw(1.5))
    c.text((tx1 + 20 * c.u, y0 + 8 * c.u), f"{level * 100:.0f} %", 30, bold=True)
    c.text((tx1 + 20 * c.u, y0 + 50 * c.u), f"{level * 2000:,.0f} L left", 13, fill=c.t["muted"])
    c.text((tx1 + 20 * c.u, y0 + 74 * c.u), "refill below 20 %", 11, fill=c.t["muted"])


def _sun_icon(c, cx, cy, r):
    c.d.ellipse((cx - r * 0.5, cy - r * 0.5, cx + r * 0.5, cy + r * 0.5), fill=(250, 176, 5))
    for k in range(8):
        a = k * math.pi / 4
        c.d.line((cx + r * 0.65 * math.cos(a), cy + r * 0.65 * math.sin(a), cx + r * math.cos(a), cy + r * math.sin(a)),
                 fill=(250, 176, 5), width=c.lw(2))


def outdoor_panel(c, box):
    inner = _card(c, box, "Outdoor station", "roof mast")
    x0, y0, x1, y1 = inner
    tiles = (("Temperature", f"{c.rnd.uniform(27, 36):.1f} °C", (239, 68, 68)),
             ("Humidity", f"{c.rnd.uniform(45, 85):.0f} %", WATER),
             ("Wind", f"{c.rnd.uniform(0.5, 6):.1f} m/s", (100, 116, 139)),
             ("Irradiance", f"{c.rnd.uniform(150, 980):.0f} W/m²", (250, 176, 5)),
             ("Rain", f"{c.rnd.choice([0, 0, 0.2, 1.4, 3.8]):.1f} mm", (14, 116, 144)),
             ("UV index", f"{c.rnd.randint(2, 11)}", (168, 85, 247)))
    cols = 3 if (x1 - x0) > 1.3 * (y1 - y0) else 2
    rows = math.ceil(len(tiles) / cols)
    cw, ch = (x1 - x0) / cols, (y1 - y0) / rows
    for i, (name, value, color) in enumerate(tiles):
        gx, gy = x0 + (i % cols) * cw, y0 + (i // cols) * ch
        pad = 5 * c.u
        c.d.rounded_rectangle((gx + pad, gy + pad, gx + cw - pad, gy + ch - pad), 10 * c.u, outline=c.t["line"],
                              width=c.lw(1.2))
        ir = min(ch * 0.18, 16 * c.u)
        if name == "Irradiance":
            _sun_icon(c, gx + pad + 12 * c.u + ir, gy + pad + 10 * c.u + ir, ir)
        else:
            c.d.ellipse((gx + pad + 12 * c.u, gy + pad + 10 * c.u, gx + pad + 12 * c.u + 2 * ir,
                         gy + pad + 10 * c.u + 2 * ir), fill=color)
        low = ch < 84 * c.u  # a low tile: the value sits on the name's line
        narrow = cw < 175 * c.u
        label = {"Temperature": "Temp.", "Irradiance": "Sun"}.get(name, name) if low or narrow else name
        c.text((gx + pad + 20 * c.u + 2 * ir, gy + pad + 10 * c.u + ir), label, 11, fill=c.t["muted"], anchor="lm")
        if low:
            c.text((gx + cw - pad - 12 * c.u, gy + pad + 10 * c.u + ir), value, 15, bold=True, anchor="rm")
        else:
            size = min(20, (cw - 2 * pad - 20 * c.u) / c.u / (0.62 * len(value)))  # fit the tile's width
            c.text((gx + pad + 12 * c.u, gy + ch - pad - 12 * c.u), value, size, bold=True, anchor="ld")


def note_panel(c, box, lines):
    x0, y0, x1, y1 = box
    c.d.polygon([(x0, y0), (x1, y0 + 4 * c.u), (x1 - 3 * c.u, y1), (x0 + 2 * c.u, y1 - 3 * c.u)], fill=c.t["note"])
    for i, line in enumerate(lines):
        c.text((x0 + 16 * c.u, y0 + 16 * c.u + i * 22 * c.u), line, 13, fill=c.t["note_text"])


PANELS = {"power": power_panel, "led": led_panel, "pump": pump_panel, "fans": fans_panel, "tank": tank_panel,
          "outdoor": outdoor_panel}

NAV = ("Overview", "Power", "Pump", "Fans", "Water tank", "Outdoor")


def draw(size, mode, theme, seed, title, panels, sidebar=False, notes=(), rows=8):
    """Draws one dashboard layout: a header, an optional navigation column and panels on a 12 x rows grid."""
    c = Canvas(size, theme, seed)
    framed = mode == "RGBA"
    m = 18 * c.u if framed else 0
    c.d.rounded_rectangle((m, m, c.w - m, c.h - m), 26 * c.u if framed else 0, fill=c.t["bg"],
                          outline=c.t["line"] if framed else None, width=c.lw(2))
    head_h = 64 * c.u
    c.d.rounded_rectangle((m, m, c.w - m, m + head_h), 26 * c.u if framed else 0, fill=c.t["head"])
    c.d.rectangle((m, m + head_h - 28 * c.u, c.w - m, m + head_h), fill=c.t["head"])
    if theme == "paper":
        c.d.line((m, m + head_h, c.w - m, m + head_h), fill=c.t["line"], width=c.lw(2))
    c.d.ellipse((m + 22 * c.u, m + 16 * c.u, m + 54 * c.u, m + 48 * c.u), fill=(250, 204, 21))
    c.text((m + 68 * c.u, m + head_h / 2), title, 22, fill=c.t["head_text"], bold=True, anchor="lm")
    c.text((c.w - m - 24 * c.u, m + head_h / 2), "TBN greenhouse  ·  live", 13, fill=c.t["head_text"], anchor="rm")
    gx0, gy0 = m + 16 * c.u, m + head_h + 16 * c.u
    if sidebar:
        sw = 170 * c.u
        for i, item in enumerate(NAV):
            yy = gy0 + i * 40 * c.u
            if i == 0:
                c.d.rounded_rectangle((gx0, yy, gx0 + sw - 16 * c.u, yy + 32 * c.u), 8 * c.u, fill=c.t["card"])
            c.text((gx0 + 14 * c.u, yy + 16 * c.u), item, 14, bold=i == 0, anchor="lm")
        gx0 += sw
    gx1, gy1 = c.w - m - 16 * c.u, c.h - m - 16 * c.u
    gap = 14 * c.u
    cw, ch = (gx1 - gx0 + gap) / 12, (gy1 - gy0 + gap) / rows
    for kind, col, row, span_c, span_r in panels:
        box = (gx0 + col * cw, gy0 + row * ch, gx0 + (col + span_c) * cw - gap, gy0 + (row + span_r) * ch - gap)
        PANELS[kind](c, box)
    for col, row, span_c, span_r, lines in notes:
        note_panel(c, (gx0 + col * cw, gy0 + row * ch, gx0 + (col + span_c) * cw - gap,
                       gy0 + (row + span_r) * ch - gap), lines)
    return c.result(mode)


# name -> (size, mode, theme, seed, title, panels, sidebar, notes)
SKETCHES = {
    "image.png": ((1920, 1080), "RGB", "light", 11, "Greenhouse overview",
                  [("power", 0, 0, 8, 4), ("outdoor", 8, 0, 4, 4), ("pump", 0, 4, 4, 4), ("fans", 4, 4, 4, 4),
                   ("tank", 8, 4, 4, 4)], True, []),
    "ggg.png": ((2143, 1633), "RGBA", "paper", 12, "Layout draft A",
                [("power", 0, 0, 12, 3), ("pump", 0, 3, 6, 3), ("tank", 6, 3, 6, 3), ("fans", 0, 6, 12, 2)], False,
                []),
    "nu.png": ((2143, 1633), "RGBA", "light", 13, "Layout draft B",
               [("outdoor", 0, 0, 5, 4), ("power", 5, 0, 7, 4), ("fans", 0, 4, 7, 4), ("tank", 7, 4, 5, 4)], False,
               []),
    "nuu.png": ((2191, 1679), "RGBA", "dark", 14, "Night view",
                [("power", 0, 0, 7, 4), ("tank", 7, 0, 5, 4), ("pump", 0, 4, 5, 4), ("outdoor", 5, 4, 7, 4)], True,
                []),
    "un.png": ((2191, 1679), "RGBA", "paper", 15, "Pump and water",
               [("pump", 0, 0, 7, 4), ("tank", 7, 0, 5, 5), ("power", 0, 4, 7, 4)], False,
               [(7, 5, 5, 3, ["Alarm when the tank", "drops below 20 %.", "Pump stops on dry run."])]),
    "yooo.png": ((2191, 1679), "RGBA", "light", 16, "Greenhouse dashboard",
                 [("power", 0, 0, 8, 3), ("led", 8, 0, 4, 3), ("pump", 0, 3, 4, 3), ("fans", 4, 3, 8, 3),
                  ("tank", 0, 6, 4, 2), ("outdoor", 4, 6, 8, 2)], False, []),
    "hg.png": ((1280, 982), "RGBA", "dark", 17, "Fans and climate",
               [("fans", 0, 0, 7, 4), ("outdoor", 7, 0, 5, 4), ("power", 0, 4, 12, 4)], False, []),
    "gh.png": ((895, 771), "RGBA", "light", 18, "Phone layout",
               [("power", 0, 0, 12, 3), ("pump", 0, 3, 12, 2), ("tank", 0, 5, 12, 3)], False, []),
    "ghhh.png": ((862, 661), "RGBA", "paper", 19, "Outdoor station",
                 [("outdoor", 0, 0, 12, 5)], False,
                 [(0, 5, 12, 3, ["Station on the roof mast, readings every", "10 min; show the last value and its age."])]),
    "\u0e49hg.jpeg": ((1600, 1227), "RGBA", "light", 20, "Energy and LEDs",
                      [("led", 0, 0, 8, 4), ("tank", 8, 0, 4, 4), ("power", 0, 4, 8, 4), ("fans", 8, 4, 4, 4)], True,
                      []),
}


def generate(write, png_bytes):
    for name, (size, mode, theme, seed, title, panels, sidebar, notes) in SKETCHES.items():
        im = draw(size, mode, theme, seed, title, panels, sidebar, notes)
        write("ui/public/" + name, png_bytes(im))
