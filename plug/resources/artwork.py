"""Draws the editor's artwork as SVG and renders it into the PNG resources: the
four bitmaps of the panel, the glyphs the X11 value entry draws its text with,
and the glyphs of the value readout beside a knob. The panel's bitmaps and the
readout's glyphs are rendered a second time at twice the size, for screens that
show the panel at 1.5 or 2 times; those files carry "@2x" in their names.

Run through ./generate, which installs the renderer and fonts first. The SVG
files in svg/ are written here too, so the sources of every PNG are on record.
"""
import html
import math
import os
import subprocess
import tempfile
from collections import namedtuple

import pngfile

HERE = os.path.dirname(os.path.abspath(__file__))
PANEL_W, PANEL_H = 664, 215

# The knob strips: frame 1 shows the minimum, the last frame the maximum, and
# the pointer turns linearly in between over a fixed arc centred on "up".
FRAMES = 271
ARC = 270.0


def frame_of_value(v):
    """The frame the knob controls draw for a normalised value."""
    return min(FRAMES, max(1, int((FRAMES - 1) * v + 0.5) + 1))


def pointer_angle(frame):
    """Degrees clockwise from straight up at which the pointer stands in a frame."""
    return ARC * ((frame - 1) / (FRAMES - 1) - 0.5)


def value_angle(v):
    return pointer_angle(frame_of_value(v))


Knob = namedtuple("Knob", "file size skirt cap skirt_colour cap_light cap_dark pointer")
STEPPED_KNOB = Knob("271-frame-stack-fixed-again.png", 64, 21.0, 14.5, "#17181a", "#e9eaea", "#8d9094", "#141414")
LEVEL_KNOB = Knob("smallknob.png", 47, 15.5, 10.5, "#141516", "#5d6166", "#26292c", "#f2ede0")

Stepped = namedtuple("Stepped", "x y texts")
Level = namedtuple("Level", "x y low high")

HPF = Stepped(158, 50, ["Off", "30 Hz", "50 Hz", "80 Hz", "160 Hz", "300 Hz"])
STEPPED = [
    HPF,
    Stepped(261, 29, ["35 Hz", "60 Hz", "110 Hz", "220 Hz"]),
    Stepped(367, 29, ["150 Hz", "180 Hz", "240 Hz", "400 Hz", "820 Hz", "1200 Hz"]),
    Stepped(471, 29, ["220 Hz", "315 Hz", "640 Hz", "2500 Hz", "3150 Hz", "6000 Hz", "8000 Hz"]),
]
GAIN = Level(53, 92, -20, 10)
LEVELS = [GAIN, Level(270, 139, -20, 20), Level(376, 139, -20, 20), Level(482, 139, -20, 20),
          Level(581, 80, -20, 20)]
SWITCH_X, SWITCH_Y, SWITCH_SIZE = 173, 157, 29

FRAME_LEFT, FRAME_RIGHT, FRAME_TOP, FRAME_BOTTOM = 20, 644, 8, 207
DIVIDERS = [130, 248, 341, 451, 563]  # between the sections, clear of every scale text
OVERSAMPLE_RULE_Y = 136  # parts the switch from the high pass above it
# Section titles, centred over the knob each names.
TITLES = [(HPF, "HIGH PASS"), (STEPPED[1], "LOW SHELF"), (STEPPED[2], "MID 1"), (STEPPED[3], "MID 2"),
          (LEVELS[4], "HIGH SHELF")]

SCALE_SIZE = 7.0
CAP_HEIGHT = 0.73
# Advance widths (em) of DejaVu Sans Condensed, to centre scale texts outside the knob.
ADVANCE = {" ": 0.286, "H": 0.677, "z": 0.472, "O": 0.708, "f": 0.316, "+": 0.754, "\u2212": 0.754}
DIGIT_ADVANCE = 0.572

PANEL_STYLE = f"""
text {{ font-family: 'DejaVu Sans'; fill: #ece6d6; text-anchor: middle; }}
.scale {{ font-size: {SCALE_SIZE}px; font-stretch: condensed; }}
.label {{ font-size: 7px; font-weight: bold; letter-spacing: 0.8px; }}
.name {{ font-size: 21px; font-weight: bold; letter-spacing: -0.3px; }}
.vendor {{ font-size: 6.5px; font-weight: bold; letter-spacing: 1.6px; }}
.title {{ font-size: 8px; font-weight: bold; letter-spacing: 1.4px; fill: #e9a23b; }}
.tick {{ stroke: #ece6d6; stroke-width: 0.9; stroke-linecap: round; }}
.minor {{ stroke: #ece6d6; stroke-width: 0.6; opacity: 0.7; }}
.rule {{ stroke: #c9c6bd; stroke-width: 0.8; fill: none; opacity: 0.55; }}
.switch-on {{ display: none; }}
"""
# Rendering the panel with this stylesheet shows the switch pressed and lit.
SWITCH_ON_CSS = ".switch-off { display: none !important; }\n.switch-on { display: inline !important; }\n"


def polar(cx, cy, radius, angle):
    a = math.radians(angle)
    return cx + radius * math.sin(a), cy - radius * math.cos(a)


def text_width(s, size):
    return size * sum(ADVANCE.get(ch, DIGIT_ADVANCE) for ch in s)


def knob_of(control):
    return STEPPED_KNOB if isinstance(control, Stepped) else LEVEL_KNOB


def centre(control):
    size = knob_of(control).size
    return control.x + size / 2, control.y + size / 2


def text(x, y, s, cls):
    return f'<text x="{x:.2f}" y="{y:.2f}" class="{cls}">{s}</text>'


def line(x1, y1, x2, y2, cls):
    return f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" class="{cls}"/>'


def scale_mark(cx, cy, knob, angle, label, cls="tick"):
    """A tick just outside the knob and, if given, its text, placed so that the
    side or corner of the text box facing the knob touches a circle around it."""
    inner, outer, at = knob.skirt + 2.2, knob.skirt + 4.4, knob.skirt + 6.0
    parts = [line(*polar(cx, cy, inner, angle), *polar(cx, cy, outer, angle), cls)]
    if label:
        a = math.radians(angle)
        w, h = text_width(label, SCALE_SIZE), SCALE_SIZE * CAP_HEIGHT
        x, y = polar(cx, cy, at, angle)
        push_x, push_y = (max(-1.0, min(1.0, 1.6 * v)) for v in (math.sin(a), -math.cos(a)))
        middle = y + h / 2 * push_y
        parts.append(text(x + w / 2 * push_x, middle + h / 2, label, "scale"))
    return parts


def stepped_scale(knob_pos):
    cx, cy = centre(knob_pos)
    count = len(knob_pos.texts)
    return [part for k, label in enumerate(knob_pos.texts)
            for part in scale_mark(cx, cy, STEPPED_KNOB, value_angle(k / (count - 1)), label)]


def db_text(db):
    return "0" if db == 0 else ("+" if db > 0 else "\u2212") + str(abs(db))


def level_scale(level):
    cx, cy = centre(level)
    parts = []
    for db in range(level.low, level.high + 1, 5):
        angle = value_angle((db - level.low) / (level.high - level.low))
        major = db % 10 == 0
        parts += scale_mark(cx, cy, LEVEL_KNOB, angle, db_text(db) if major else None,
                            "tick" if major else "minor")
    return parts


def knob_seat(control):
    """A recessed ring on the panel in which the knob sits."""
    cx, cy = centre(control)
    knob = knob_of(control)
    return (f'<circle cx="{cx}" cy="{cy}" r="{knob.skirt + 1.2}" fill="#000" opacity="0.35"/>'
            f'<circle cx="{cx}" cy="{cy + 0.6}" r="{knob.skirt + 1.4}" fill="none" stroke="#fff" '
            f'stroke-width="0.5" opacity="0.12"/>')


def screw(x, y, turn):
    return (f'<g transform="translate({x} {y}) rotate({turn})">'
            '<circle r="5.6" fill="#000" opacity="0.45" cy="0.6"/>'
            '<circle r="5" fill="url(#screw)" stroke="#2a2b2d" stroke-width="0.5"/>'
            '<path d="M-3.2 0H3.2M0 -3.2V3.2" stroke="#2c2d30" stroke-width="1.3"/>'
            '<path d="M-3.2 0.5H3.2M0.5 -3.2V3.2" stroke="#fff" stroke-width="0.35" opacity="0.35"/>'
            '</g>')


def oversample_switch(on):
    """A square push button with a lamp; pressed in and lit when on."""
    cx, cy = SWITCH_X + SWITCH_SIZE / 2, SWITCH_Y + SWITCH_SIZE / 2
    sink = 0.6 if on else 0.0
    lamp = "url(#lampOn)" if on else "url(#lampOff)"
    glow = f'<circle cx="{cx}" cy="{cy + sink}" r="9" fill="url(#glow)"/>' if on else ""
    return (f'<g class="switch-{"on" if on else "off"}">'
            f'<rect x="{SWITCH_X + 0.5}" y="{SWITCH_Y + 0.5}" width="28" height="28" rx="4" fill="#0c0d0e"/>'
            f'<rect x="{SWITCH_X + 2.5}" y="{SWITCH_Y + 2.5 + sink}" width="24" height="24" rx="3" '
            f'fill="url(#{"buttonIn" if on else "buttonOut"})" stroke="#0a0a0a" stroke-width="0.6"/>'
            f'{glow}<circle cx="{cx}" cy="{cy + sink}" r="3.6" fill="{lamp}" stroke="#1a0806" stroke-width="0.5"/>'
            f'<circle cx="{cx - 1.1}" cy="{cy - 1.2 + sink}" r="1" fill="#fff" opacity="{0.7 if on else 0.25}"/></g>')


PANEL_DEFS = """
<linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#43464b"/><stop offset="0.5" stop-color="#34373b"/>
  <stop offset="1" stop-color="#2a2c30"/></linearGradient>
<filter id="brushed" x="0" y="0" width="1" height="1">
  <feTurbulence type="fractalNoise" baseFrequency="0.004 0.55" numOctaves="2" seed="11"/>
  <feColorMatrix type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0.16 0 0 0 -0.03"/></filter>
<radialGradient id="screw" cx="0.35" cy="0.3" r="0.8">
  <stop offset="0" stop-color="#f2f2f0"/><stop offset="0.6" stop-color="#a4a6a8"/>
  <stop offset="1" stop-color="#5e6064"/></radialGradient>
<linearGradient id="buttonOut" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#6c7075"/><stop offset="1" stop-color="#2f3236"/></linearGradient>
<linearGradient id="buttonIn" x1="0" y1="0" x2="0" y2="1">
  <stop offset="0" stop-color="#2f3236"/><stop offset="1" stop-color="#55595e"/></linearGradient>
<radialGradient id="lampOff" cx="0.4" cy="0.35" r="0.7">
  <stop offset="0" stop-color="#6a2a20"/><stop offset="1" stop-color="#2a0d09"/></radialGradient>
<radialGradient id="lampOn" cx="0.4" cy="0.35" r="0.7">
  <stop offset="0" stop-color="#fff0c8"/><stop offset="0.45" stop-color="#ffb347"/>
  <stop offset="1" stop-color="#e2531c"/></radialGradient>
<radialGradient id="glow"><stop offset="0.3" stop-color="#ff9a3a" stop-opacity="0.55"/>
  <stop offset="1" stop-color="#ff9a3a" stop-opacity="0"/></radialGradient>
"""


def panel_svg():
    parts = [
        f'<rect width="{PANEL_W}" height="{PANEL_H}" fill="url(#face)"/>',
        f'<rect width="{PANEL_W}" height="{PANEL_H}" filter="url(#brushed)"/>',
        f'<rect x="0.5" y="0.5" width="{PANEL_W - 1}" height="{PANEL_H - 1}" fill="none" '
        'stroke="#6a6d72" stroke-width="1"/>',
        f'<path d="M1 {PANEL_H - 1.5}H{PANEL_W - 1}" stroke="#141517" stroke-width="2"/>',
        f'<rect x="{FRAME_LEFT}" y="{FRAME_TOP}" width="{FRAME_RIGHT - FRAME_LEFT}" '
        f'height="{FRAME_BOTTOM - FRAME_TOP}" rx="5" class="rule"/>',
    ]
    parts += [line(x, FRAME_TOP, x, FRAME_BOTTOM, "rule") for x in DIVIDERS]
    parts.append(line(DIVIDERS[0], OVERSAMPLE_RULE_Y, DIVIDERS[1], OVERSAMPLE_RULE_Y, "rule"))
    parts += [screw(x, y, turn) for x, y, turn in
              [(10, 22, 20), (10, 193, 75), (PANEL_W - 10, 22, 140), (PANEL_W - 10, 193, 5)]]
    parts += [knob_seat(c) for c in STEPPED + LEVELS]
    for s in STEPPED:
        parts += stepped_scale(s) + [text(centre(s)[0], s.y + 67, "FREQ", "label")]
    for level in LEVELS:
        parts += level_scale(level)
    # Knob labels sit in the open bottom of the scale.
    parts += [text(centre(c)[0], c.y + 58, "LEVEL", "label") for c in LEVELS[1:]]
    parts += [text(centre(c)[0], 21, title, "title") for c, title in TITLES]
    gain_x = centre(GAIN)[0]
    parts += [
        text(gain_x, GAIN.y + 58, "OUTPUT", "label"),
        text(centre(LEVELS[4])[0], 32, "12 kHz", "scale"),
        text(gain_x, 44, "Orvel<tspan dx='5' fill='#e9a23b'>EQ</tspan>", "name"),
        text(gain_x, 58, "TARVOSSA AUDIO", "vendor"),
        text(SWITCH_X + SWITCH_SIZE / 2, SWITCH_Y - 7, "2\u00d7 OVERSAMPLE", "label"),
        text(SWITCH_X - 12, SWITCH_Y + 17, "OFF", "scale"),
        text(SWITCH_X + SWITCH_SIZE + 12, SWITCH_Y + 17, "ON", "scale"),
        oversample_switch(on=False),
        oversample_switch(on=True),
    ]
    return svg(PANEL_W, PANEL_H, PANEL_DEFS + f"<style>{PANEL_STYLE}</style>", parts)


def knob_defs(knob):
    """Everything but the pointer is round, so the lighting can stay put while it turns."""
    c, r, cap = knob.size / 2, knob.skirt, knob.cap
    grooves = "".join(f'<circle cx="{c}" cy="{c}" r="{g:.2f}" fill="none" stroke="#fff" stroke-width="0.4" '
                      f'opacity="0.09"/>' for g in (cap + 1.6, (cap + r) / 2 + 0.6, r - 1.6))
    return f"""
<radialGradient id="shadow"><stop offset="0.7" stop-color="#000" stop-opacity="0.6"/>
  <stop offset="1" stop-color="#000" stop-opacity="0"/></radialGradient>
<radialGradient id="skirt" cx="0.5" cy="0.3" r="0.75">
  <stop offset="0" stop-color="#595c61"/><stop offset="0.7" stop-color="{knob.skirt_colour}"/>
  <stop offset="1" stop-color="#050505"/></radialGradient>
<linearGradient id="cap" x1="0.2" y1="0" x2="0.8" y2="1">
  <stop offset="0" stop-color="{knob.cap_light}"/><stop offset="1" stop-color="{knob.cap_dark}"/></linearGradient>
<radialGradient id="sheen" cx="0.38" cy="0.3" r="0.6">
  <stop offset="0" stop-color="#fff" stop-opacity="0.35"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>
<g id="body">
  <circle cx="{c}" cy="{c + 1.5}" r="{r + 4}" fill="url(#shadow)"/>
  <circle cx="{c}" cy="{c}" r="{r}" fill="url(#skirt)" stroke="#000" stroke-width="0.6"/>{grooves}
  <circle cx="{c}" cy="{c + 0.8}" r="{cap + 0.6}" fill="#000" opacity="0.6"/>
  <circle cx="{c}" cy="{c}" r="{cap}" fill="url(#cap)"/>
  <circle cx="{c}" cy="{c}" r="{cap - 0.8}" fill="none" stroke="#fff" stroke-width="0.4" opacity="0.3"/>
  <circle cx="{c}" cy="{c}" r="{cap}" fill="url(#sheen)"/>
</g>
<g id="pointer" stroke-width="2" stroke-linecap="round">
  <path d="M{c} {c - 3.5}V{c - cap + 1.2}" stroke="{knob.pointer}"/>
  <path d="M{c} {c - cap - 1.4}V{c - r + 1}" stroke="#f2ede0"/>
</g>
"""


def knob_strip_svg(knob):
    """All frames stacked top to bottom."""
    c = knob.size / 2
    frames = [f'<g transform="translate(0 {(frame - 1) * knob.size})"><use href="#body"/>'
              f'<use href="#pointer" transform="rotate({pointer_angle(frame):.4f} {c} {c})"/></g>'
              for frame in range(1, FRAMES + 1)]
    return svg(knob.size, knob.size * FRAMES, knob_defs(knob), frames)


# The value entry's glyphs, for window layers without a font service of their
# own: the printable ASCII characters of DejaVu Sans Mono, one cell each,
# stacked from the space down to the tilde.
FONT_FILE = "entry-font.png"
FONT_FIRST, FONT_LAST = 32, 126
FONT_CELL_W, FONT_CELL_H = 8, 15
FONT_SIZE = 13.3  # its advance of 0.602 em is one 8-pixel cell
FONT_BASELINE = 11.5
FONT_COLOUR = "#141414"


def glyph_strip_svg(cell_w, cell_h, size, baseline, colour, weight="normal"):
    style = (f"<style>text {{ font-family: 'DejaVu Sans Mono'; font-size: {size}px; "
             f"font-weight: {weight}; fill: {colour}; text-anchor: middle; }}</style>")
    cells = [f'<text x="{cell_w / 2}" y="{i * cell_h + baseline}">{html.escape(chr(code))}</text>'
             for i, code in enumerate(range(FONT_FIRST, FONT_LAST + 1))]
    return svg(cell_w, cell_h * (FONT_LAST - FONT_FIRST + 1), style, cells)


def font_strip_svg():
    return glyph_strip_svg(FONT_CELL_W, FONT_CELL_H, FONT_SIZE, FONT_BASELINE, FONT_COLOUR)


# The readout's glyphs: the same characters in bold, in the colour of the
# panel's printing, 6 x 11 cells (an advance of 0.602 em at 10 px).
READOUT_FILE = "readout-font.png"
READOUT_CELL_W, READOUT_CELL_H = 6, 11
READOUT_SIZE = 9.97
READOUT_BASELINE = 8.6
READOUT_COLOUR = "#ece6d6"


def readout_strip_svg():
    return glyph_strip_svg(READOUT_CELL_W, READOUT_CELL_H, READOUT_SIZE, READOUT_BASELINE,
                           READOUT_COLOUR, "bold")


def svg(width, height, defs, parts):
    body = "\n".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def write_source(name, source):
    path = os.path.join(HERE, "svg", name)
    with open(path, "w") as f:
        f.write(source)
    return path


def render(path, zoom, *stylesheet):
    """The rendering of an SVG source at a zoom; rows of RGB or RGBA as the renderer chose."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.png")
        options = ["--stylesheet", stylesheet[0]] if stylesheet else []
        if zoom != 1:
            options += ["--zoom", str(zoom)]
        subprocess.run(["rsvg-convert", "--format=png", *options, "-o", out, path], check=True)
        return pngfile.read(out)


# The renderer draws at most this many rows at once.
RENDER_ROWS = 32767


def render_tall(path, width, height, zoom):
    """A rendering that may be taller than the renderer allows, made of bands of
    whole rows of the source stacked in order."""
    band = RENDER_ROWS // zoom
    if height * zoom <= RENDER_ROWS:
        return render(path, zoom)
    source = open(path).read()
    whole = f'width="{width}" height="{height}" viewBox="0 0 {width} {height}"'
    assert whole in source, "a tall source states its size in its root"
    rows, channels = [], None
    with tempfile.TemporaryDirectory() as tmp:
        for top in range(0, height, band):
            rows_here = min(band, height - top)
            part = os.path.join(tmp, "band.svg")
            with open(part, "w") as f:
                f.write(source.replace(whole, f'width="{width}" height="{rows_here}" '
                                              f'viewBox="0 {top} {width} {rows_here}"'))
            image = render(part, zoom)
            channels = image.channels
            rows += image.rows
    return pngfile.Image(width * zoom, height * zoom, channels, rows)


def at_scale(name, zoom):
    return name if zoom == 1 else name.replace(".png", f"@{zoom}x.png")


def write_transparent(name, image):
    assert image.channels == 4, f"{name} keeps its transparency"
    pngfile.write(os.path.join(HERE, name), image)


def opaque_rgb(image, left, top, width, height):
    """Cut a rectangle out of a rendering, as RGB; the renderer writes RGB or RGBA."""
    n = image.channels
    rows = [row[left * n:(left + width) * n] for row in image.rows[top:top + height]]
    if n == 4:
        if any(a != 255 for row in rows for a in row[3::4]):
            raise ValueError("panel artwork must be opaque")
        rows = [bytes(b for i, b in enumerate(row) if i % 4 != 3) for row in rows]
    return pngfile.Image(width, height, 3, rows)


def panel_bitmaps(panel, switch_on, zoom):
    """The background and the switch's two frames, cut from renderings of the panel."""
    off, on = render(panel, zoom), render(panel, zoom, switch_on)
    pngfile.write(os.path.join(HERE, at_scale("OEQ-back.png", zoom)),
                  opaque_rgb(off, 0, 0, PANEL_W * zoom, PANEL_H * zoom))
    x, y, size = SWITCH_X * zoom, SWITCH_Y * zoom, SWITCH_SIZE * zoom
    lamp = [opaque_rgb(img, x, y, size, size) for img in (off, on)]
    pngfile.write(os.path.join(HERE, at_scale("OEQ-OS.png", zoom)),
                  pngfile.Image(size, 2 * size, 3, lamp[0].rows + lamp[1].rows))


def main():
    os.makedirs(os.path.join(HERE, "svg"), exist_ok=True)
    panel = write_source("OEQ-back.svg", panel_svg())
    switch_on = write_source("switch-on.css", SWITCH_ON_CSS)
    knobs = [(knob, write_source(knob.file.replace(".png", ".svg"), knob_strip_svg(knob)))
             for knob in (STEPPED_KNOB, LEVEL_KNOB)]
    readout = write_source(READOUT_FILE.replace(".png", ".svg"), readout_strip_svg())
    for zoom in (1, 2):
        panel_bitmaps(panel, switch_on, zoom)
        for knob, source in knobs:
            strip = render_tall(source, knob.size, knob.size * FRAMES, zoom)
            write_transparent(at_scale(knob.file, zoom), strip)
        write_transparent(at_scale(READOUT_FILE, zoom), render(readout, zoom))
    entry = write_source(FONT_FILE.replace(".png", ".svg"), font_strip_svg())
    write_transparent(FONT_FILE, render(entry, 1))


if __name__ == "__main__":
    main()
