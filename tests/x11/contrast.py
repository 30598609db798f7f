#!/usr/bin/python3
"""Measures, on a screenshot, the contrast of every text in one of the game's windows.

Usage: contrast.py SHOT PID TITLE [MIN]

Finds, through AT-SPI, the window titled TITLE of the game running as process PID and in it every label, check box and
text box that has text. On SHOT, a screenshot of the whole screen, it looks at the box each one's
letters stand in (the label's own box; in a text box, the boxes of its first characters): the
colour most of the box is painted in is the background, and the pixel that stands out most from it
is the colour of the letters (a label's box is taken a pixel in from its edges, so that a line
beside it does not count). Prints their contrast ratio as WCAG 2.1 defines it, one line per
text, and ends with status 1 when one is below MIN (4.5 by default) or a text with words could
not be measured, 2 when the window or its texts cannot be found.
"""

import sys
from collections import Counter

import pyatspi
from PIL import Image


def luminance(rgb):
    def linear(c):
        v = c / 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = rgb[:3]
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def game(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def window(app, title):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


def descendants(obj, depth=0):
    if obj is None or depth > 30:
        return
    yield obj
    for i in range(obj.childCount):
        yield from descendants(obj.getChildAtIndex(i), depth + 1)


def extents(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def inside(box, outer):
    x, y, w, h = box
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def letter_boxes(obj, outer):
    """The boxes of a text box's first visible characters, inside its window."""
    try:
        text = obj.queryText()
    except NotImplementedError:
        return []
    boxes = []
    for i in range(min(text.characterCount, 400)):
        if text.getText(i, i + 1).isspace():
            continue
        e = text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)
        box = (e[0], e[1], e[2], e[3])
        if inside(box, outer):
            boxes.append(box)
    return boxes


def measure(image, boxes):
    pixels = []
    for x, y, w, h in boxes:
        region = image.crop((x, y, x + w, y + h))
        pixels.extend(region.getdata())
    if not pixels:
        return None
    background = Counter(pixels).most_common(1)[0][0]
    letters = max(set(pixels), key=lambda p: ratio(p, background))
    return background, letters, ratio(letters, background)


def hexcolour(rgb):
    return "#%02x%02x%02x" % tuple(rgb[:3])


def main():
    if len(sys.argv) < 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    shot, pid, title = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    least = float(sys.argv[4]) if len(sys.argv) > 4 else 4.5
    image = Image.open(shot).convert("RGB")
    app = game(pid)
    w = window(app, title) if app else None
    if w is None:
        print("FAIL: no window '%s' of the game on the accessibility bus" % title)
        return 2
    outer = extents(w)
    roles = {pyatspi.ROLE_LABEL, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
             pyatspi.ROLE_PARAGRAPH, pyatspi.ROLE_STATIC}
    measured, low = 0, 0
    for obj in descendants(w):
        if obj.getRole() not in roles:
            continue
        box = extents(obj)
        # A label that only repeats what another says reports itself not shown; it is on the
        # screen all the same, and measured.
        if not inside(box, outer):
            continue
        if obj.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC, pyatspi.ROLE_CHECK_BOX):
            x, y, bw, bh = box
            boxes = [(x + 1, y + 1, bw - 2, bh - 2) if bw > 4 and bh > 4 else box]
        else:
            boxes = letter_boxes(obj, outer)
        result = measure(image, boxes) if boxes else None
        if result is None:
            # A text box may be empty; anything with words must be measured.
            words = (obj.name or "").strip()
            try:
                words = words or obj.queryText().getText(0, -1).strip()
            except NotImplementedError:
                pass
            if words:
                low += 1
                print("UNMEASURED  %s '%s'" % (obj.getRoleName(), words[:60]))
            continue
        background, letters, r = result
        measured += 1
        verdict = "ok" if r >= least else "LOW"
        if r < least:
            low += 1
        print("%-4s %5.2f  %s on %s  %s '%s'" % (verdict, r, hexcolour(letters),
                                                hexcolour(background), obj.getRoleName(),
                                                (obj.name or "")[:60]))
    if measured == 0:
        print("FAIL: no text found in '%s'" % title)
        return 2
    print("%s: %d texts, %d below %.1f:1" % (title, measured, low, least))
    return 1 if low else 0


if __name__ == "__main__":
    sys.exit(main())
