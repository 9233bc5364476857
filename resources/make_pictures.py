#!/usr/bin/env python3
"""Draws the program's toolbar pictures, bars and cursors as SVG files into pictures/.

Every picture is ours, drawn for the dark window (24, 24, 27): light strokes, one accent colour
per group. Run it again after changing a shape; the .qrc lists the files by name.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
LIGHT, DIM, ACCENT, WARM, GREEN, RED = "#e8e8ee", "#8a8a96", "#5fa8e8", "#f0b84a", "#5fd08a", "#e86a5f"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"{body}</svg>\n")


def tile(body, ring=ACCENT):
    """A 56 x 56 toolbar button: rounded dark tile, coloured rim, the symbol on it."""
    return svg(56, 56, f'<rect x="2" y="2" width="52" height="52" rx="9" fill="#2c2c33" stroke="{ring}" '
                       f'stroke-width="2"/>{body}')


def cloud(fill, extra=""):
    return (f'<path d="M14 36 C6 36 6 24 15 23 C15 13 29 11 32 19 C40 14 50 22 44 30 C49 36 42 40 38 38 '
            f'L24 38 L17 46 L18 37 Z" fill="{fill}" stroke="{LIGHT}" stroke-width="2"/>{extra}')


def fish(fill):
    return (f'<path d="M10 28 C18 16 34 16 42 28 C34 40 18 40 10 28 Z" fill="{fill}" stroke="{LIGHT}" '
            f'stroke-width="2"/><path d="M42 28 L50 20 L50 36 Z" fill="{fill}" stroke="{LIGHT}" stroke-width="2"/>'
            f'<circle cx="18" cy="26" r="2.5" fill="#1a1a1e"/>')


def arrows_flat():
    return (f'<path d="M10 28 H44" stroke="{LIGHT}" stroke-width="4"/><path d="M38 20 L48 28 L38 36" fill="none" '
            f'stroke="{LIGHT}" stroke-width="4" stroke-linejoin="round"/>')


def arrows_loop():
    return (f'<path d="M16 34 A12 12 0 1 1 40 34" fill="none" stroke="{WARM}" stroke-width="4"/>'
            f'<path d="M34 30 L41 38 L47 29" fill="none" stroke="{WARM}" stroke-width="4" stroke-linejoin="round"/>')


def piano():
    keys = "".join(f'<rect x="{9 + i * 8}" y="14" width="8" height="28" fill="{LIGHT}" stroke="#1a1a1e"/>'
                   for i in range(5))
    blacks = "".join(f'<rect x="{14 + i * 8}" y="14" width="5" height="17" fill="#1a1a1e"/>' for i in (0, 1, 3))
    return keys + blacks


def violin():
    return (f'<path d="M28 10 V22" stroke="{WARM}" stroke-width="3"/>'
            f'<path d="M28 20 C20 20 18 28 22 31 C16 34 18 46 28 46 C38 46 40 34 34 31 C38 28 36 20 28 20 Z" '
            f'fill="#a8642c" stroke="{LIGHT}" stroke-width="2"/><path d="M28 22 V44" stroke="{LIGHT}" stroke-width="1"/>'
            f'<path d="M12 44 L44 14" stroke="{DIM}" stroke-width="2"/>')


def compass(on):
    needle = RED if on else DIM
    return (f'<circle cx="28" cy="28" r="18" fill="none" stroke="{LIGHT if on else DIM}" stroke-width="3"/>'
            f'<path d="M28 12 L33 28 L28 44 L23 28 Z" fill="{needle}"/><path d="M28 28 L33 28 L28 44 L23 28 Z" '
            f'fill="{LIGHT if on else "#55555e"}"/>')


def eye():
    return (f'<path d="M8 28 C16 16 40 16 48 28 C40 40 16 40 8 28 Z" fill="none" stroke="{LIGHT}" stroke-width="3"/>'
            f'<circle cx="28" cy="28" r="7" fill="{ACCENT}"/><circle cx="28" cy="28" r="3" fill="#1a1a1e"/>')


def glasses():
    return (f'<circle cx="18" cy="30" r="8" fill="none" stroke="{LIGHT}" stroke-width="3"/>'
            f'<circle cx="38" cy="30" r="8" fill="none" stroke="{LIGHT}" stroke-width="3"/>'
            f'<path d="M26 29 H30 M10 28 L6 22 M46 28 L50 22" stroke="{LIGHT}" stroke-width="3"/>')


def home():
    # A blank sheet: light paper with a folded corner; the tile around it stays dark.
    return svg(56, 56, '<path d="M14 6 H34 L44 16 V50 H14 Z" fill="#f2f2f6" stroke="#c8c8d0" stroke-width="1"/>'
                       '<path d="M34 6 V16 H44 Z" fill="#b8b8c4"/>')


def gear():
    teeth = "".join(f'<rect x="25" y="6" width="6" height="10" rx="1" fill="{LIGHT}" transform="rotate({a} 28 28)"/>'
                    for a in range(0, 360, 45))
    return tile(teeth + f'<circle cx="28" cy="28" r="13" fill="{LIGHT}"/><circle cx="28" cy="28" r="5" fill="#2c2c33"/>')


def wrench():
    return tile(f'<path d="M16 42 L34 24" stroke="{LIGHT}" stroke-width="7" stroke-linecap="round"/>'
                f'<circle cx="37" cy="20" r="9" fill="{LIGHT}"/><path d="M37 20 L46 11" stroke="#2c2c33" stroke-width="6"/>')


def line_list():
    """Rows of numbers and texts, the one in focus framed."""
    rows = "".join(f'<rect x="12" y="{y}" width="6" height="5" rx="1"/><rect x="21" y="{y}" width="23" height="5" rx="1"/>'
                   for y in (14, 25, 36))
    return tile(f'<g fill="{LIGHT}">{rows}</g><rect x="9" y="22" width="38" height="11" rx="2" fill="none" '
                f'stroke="{WARM}" stroke-width="2"/>')


def mouse(n):
    """The mouse legend: a mouse body, with the part that acts now lit."""
    lit = {1: "M", 2: "P", 3: "L", 4: "R", 5: "B", 6: "W", 7: "C", 8: "S"}[n]
    body = (f'<rect x="8" y="6" width="32" height="50" rx="16" fill="#2c2c33" stroke="{LIGHT}" stroke-width="2"/>'
            f'<path d="M24 6 V24 M8 24 H40" stroke="{LIGHT}" stroke-width="2"/>')
    marks = {
        "M": f'<path d="M14 40 H34 M28 34 L34 40 L28 46" stroke="{GREEN}" stroke-width="3" fill="none"/>',
        "P": f'<rect x="17" y="33" width="5" height="14" fill="{WARM}"/><rect x="26" y="33" width="5" height="14" fill="{WARM}"/>',
        "L": f'<path d="M9 23 V14 A15 15 0 0 1 23 7 V23 Z" fill="{ACCENT}"/>',
        "R": f'<path d="M39 23 V14 A15 15 0 0 0 25 7 V23 Z" fill="{ACCENT}"/>',
        "B": f'<path d="M9 23 V14 A15 15 0 0 1 39 14 V23 Z" fill="{ACCENT}"/>',
        "W": f'<rect x="21" y="9" width="6" height="12" rx="3" fill="{WARM}"/>',
        "C": f'<path d="M14 40 H34 M18 34 L14 40 L18 46 M30 34 L34 40 L30 46" stroke="{ACCENT}" stroke-width="3" fill="none"/>',
        "S": f'<path d="M12 40 H36 M18 34 L12 40 L18 46 M30 34 L36 40 L30 46" stroke="{GREEN}" stroke-width="3" fill="none"/>',
    }[lit]
    return svg(48, 64, body + marks)


def cursor(kind, speed=0):
    """32 x 32 cursors: arrows for the pointer, chevrons for speeds (negative: backwards)."""
    outline = 'stroke="#000000" stroke-width="1.5"'
    if kind == "arrow":
        return svg(32, 32, f'<path d="M3 2 L3 24 L9 18 L13 28 L17 26 L13 16 L21 16 Z" fill="#ffffff" {outline}/>')
    if kind == "side":
        d = "M4 16 L14 6 V12 H28 V20 H14 V26 Z" if speed < 0 else "M28 16 L18 6 V12 H4 V20 H18 V26 Z"
        return svg(32, 32, f'<path d="{d}" fill="#ffffff" {outline}/>')
    if kind == "group":
        return svg(32, 32, f'<path d="M16 2 L22 9 H18 V23 H22 L16 30 L10 23 H14 V9 H10 Z" fill="{WARM}" {outline}/>')
    count = abs(speed)
    if count == 0:
        return svg(32, 32, f'<rect x="8" y="7" width="6" height="18" fill="#ffffff" {outline}/>'
                           f'<rect x="18" y="7" width="6" height="18" fill="#ffffff" {outline}/>')
    shapes = ""
    for i in range(count):
        x = 4 + i * 8
        d = f"M{x + 8} 6 L{x} 16 L{x + 8} 26 Z" if speed < 0 else f"M{x} 6 L{x + 8} 16 L{x} 26 Z"
        shapes += f'<path d="{d}" fill="{GREEN if speed > 0 else WARM}" {outline}/>'
    return svg(32, 32, shapes)


def bar(w, h, body):
    return svg(w, h, body)


PICTURES = {
    "background": svg(800, 450, '<defs><radialGradient id="g" cx="50%" cy="40%" r="75%"><stop offset="0" '
                                'stop-color="#26262c"/><stop offset="1" stop-color="#18181b"/></radialGradient></defs>'
                                '<rect width="800" height="450" fill="url(#g)"/>'
                                '<path d="M0 330 Q100 300 200 330 T400 330 T600 330 T800 330" fill="none" '
                                'stroke="#2a2e38" stroke-width="3"/>'),
    "scr_l": svg(10, 200, '<rect width="10" height="200" fill="#101014"/><rect x="8" width="2" height="200" fill="#2a2a30"/>'),
    "scr_r": svg(10, 200, '<rect width="10" height="200" fill="#101014"/><rect width="2" height="200" fill="#2a2a30"/>'),
    "wav_l": svg(150, 220, f'<rect width="150" height="220" fill="#1c1c21"/><path d="M96 80 L66 110 L96 140" fill="none" '
                           f'stroke="{DIM}" stroke-width="8" stroke-linejoin="round"/>'),
    "wav_r": svg(150, 220, f'<rect width="150" height="220" fill="#1c1c21"/><path d="M54 80 L84 110 L54 140" fill="none" '
                           f'stroke="{DIM}" stroke-width="8" stroke-linejoin="round"/>'),
    "ImageDialog": tile(cloud("#3c4a66")),
    "ImageDialogOnly": tile(cloud(ACCENT), WARM),
    "ImageFish": tile(fish("#3c4a66")),
    "ImageHeadTail": tile(fish(WARM), WARM),
    "ImageFlat": tile(arrows_flat()),
    "ImageLoop": tile(arrows_loop(), WARM),
    "ImagePitch": tile(piano()),
    "ImageRhythm": tile(violin(), WARM),
    "ImageSN": tile(compass(True)),
    "ImageSNgray": tile(compass(False), DIM),
    "ImageEye": tile(eye()),
    "ImageGlasses": tile(glasses(), WARM),
    "ImageHome": home(),
    "ImageSetup": gear(),
    "ImageTool": wrench(),
    "ImageList": line_list(),
    "timer_bg": svg(170, 56, '<rect x="1" y="1" width="168" height="54" rx="8" fill="#222225" stroke="#3a3a42" stroke-width="2"/>'),
    "pp_lh": bar(26, 25, f'<rect width="26" height="25" fill="#222225"/><path d="M18 6 L9 12.5 L18 19" fill="none" stroke="{DIM}" stroke-width="3"/>'),
    "pp_rh": bar(26, 25, f'<rect width="26" height="25" fill="#222225"/><path d="M8 6 L17 12.5 L8 19" fill="none" stroke="{DIM}" stroke-width="3"/>'),
    "pp_r": bar(100, 25, '<rect width="100" height="25" fill="#222225"/><rect y="10" width="100" height="5" fill="#3a3a42"/>'),
    "pp_l": bar(100, 25, f'<rect width="100" height="25" fill="#222225"/><rect y="10" width="100" height="5" fill="{ACCENT}"/>'),
    "pp_p": bar(14, 25, f'<rect x="2" y="3" width="10" height="19" rx="3" fill="{LIGHT}"/>'),
    "tarvik": svg(64, 64, f'<rect x="2" y="2" width="60" height="60" rx="12" fill="#202027" stroke="{ACCENT}" stroke-width="3"/>'
                          f'<path d="M8 36 L16 24 L22 44 L30 14 L36 46 L42 26 L48 38 L56 32" fill="none" stroke="{GREEN}" '
                          f'stroke-width="3" stroke-linejoin="round"/><rect x="20" y="50" width="24" height="5" rx="2" fill="{WARM}"/>'),
}
for n in range(1, 9):
    PICTURES[f"mouse{n}"] = mouse(n)
CURSORS = {"CURSOR_2": ("speed", -3), "CURSOR_1": ("speed", -2), "CURSOR_03": ("speed", -1),
           "CURSOR_02": ("speed", -1), "CURSOR_01": ("speed", -1), "CURSOR0": ("speed", 0),
           "CURSOR01": ("speed", 1), "CURSOR02": ("speed", 1), "CURSOR03": ("speed", 2),
           "CURSOR1": ("speed", 2), "CURSOR2": ("speed", 3), "CursorMyDefault": ("arrow", 0),
           "CursorLeft": ("side", -1), "CursorRight": ("side", 1), "CursorGroupDrag": ("group", 0)}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, text in PICTURES.items():
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(text)
    for name, (kind, speed) in CURSORS.items():
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(cursor(kind, speed))
