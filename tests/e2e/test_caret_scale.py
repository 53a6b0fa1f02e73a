#!/usr/bin/env python3
"""The label beside the caret of a program that is not aware of the display
scale, which the system shows another scale and stretches on the screen.

Two builds of the caret target (tests/e2e/caret_target): caret_target.exe
with a manifest that makes it aware of the scale, as the program is, and
caret_target_unaware.exe with none. Each runs with an empty EDIT control (a
system caret) and with a caret it paints itself and tells only through its
accessible caret object, at 144 and 192 dpi, its window near the screen's
top left and away from it. The caret is read from the screen's pixels: the
dark pixels inside the target's client area. A system caret blinks (under
Wine half a second shown, half a second hidden), so the area is read one
read straight after another for a whole blink: one read a round, each round
a probe's Wine start apart (seconds on a busy machine), can fall while it is
hidden every time. The label is read both from its window's rectangle and
from the pixels of its frame, in the test's own tooltip colours. Either way
its left edge lies 0 to 8 pixels right of the caret's right edge and its
bottom within 2 pixels of the caret's bottom.

Each target comes to the front while the option is off, and the option is
switched on after that. Measured under Wine 10: a label that shows at the
first tick after another process's window is activated is at times left
under that window on the X display (its window visible and first in the
system's order, the page's white where it stands, for seconds); one shown
half a second later is not. That belongs to the test's way of activating a
window from outside, not to where the label goes.

Only a Wine that stretches such programs can show this: Wine 10 does, as
Windows 8.1 and later do; Wine 8 shows every program the configured scale,
so there the unaware target reads that scale and the test skips."""
import collections
import math
import time

import rig
import test_text_cursor as text_cursor

DESKTOP = text_cursor.DESKTOP
FRAME = bytes((216, 152, 32))     # the label's frame in the test's scheme (own_scheme)
CARET_AT = (20, 30, 1, 16)        # the accessible caret in the target's client area, in its units
# The target's window (left, top, width, height) in 96-dpi units: near the top left, and away from it.
PLACES = {'top left': (12, 12, 200, 110), 'moved': (170, 120, 200, 110)}
NEAR = (0, 8)                     # the label's left edge right of the caret's right edge, in pixels
BOTTOMS = 2                       # the label's bottom from the caret's, at most, in pixels
ACTIVATED = 0.5                   # seconds for Wine to finish bringing a target to the front
BLINK = 0.5                       # seconds a system caret shows, and then is hidden as long (Wine's blink)


def dark(pixel):
    """The caret's pixels, smoothed or not: grey to black; not the page's white, not the label's colours."""
    return max(pixel) < 200 and max(pixel) - min(pixel) < 30


def box_of(points):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return [min(xs), min(ys), max(xs) + 1, max(ys) + 1]


class CaretScale(text_cursor.Typing):
    def pixels_in(self, box):
        """The screen's pixels in BOX as (x, y) -> bytes."""
        left, top, right, bottom = box
        data = self.display.pixels(box)
        width = right - left
        return {(left + i % width, top + i // width): data[3 * i:3 * i + 3] for i in range(len(data) // 3)}

    def beside_label(self, client, label):
        """The screen's pixels in the client area (CLIENT, on the screen) as (x, y) -> bytes, leaving out
        the label (LABEL, when it shows) and a pixel round it."""
        return {xy: p for xy, p in self.pixels_in(client).items() if not label or not
                (label[0] - 1 <= xy[0] < label[2] + 1 and label[1] - 1 <= xy[1] < label[3] + 1)}

    def caret_on_screen(self, client, label):
        """The box of the caret's dark pixels in the client area (CLIENT, on the screen), leaving out the
        label (LABEL); None when none shows. A system caret blinks: the area is read one read straight
        after another until the caret shows, for a whole blink, so that a read falls while it shows."""
        until = time.monotonic() + 2 * BLINK
        while True:
            found = [xy for xy, p in self.beside_label(client, label).items() if dark(p)]
            if found or time.monotonic() > until:
                return box_of(found) if found else None

    def what_shows(self, wine, client, label, handle):
        """The colours of the client area (CLIENT, on the screen) beside the label (LABEL) and the
        foreground thread's focus and caret, for a failure's message."""
        colours = collections.Counter(p.hex() for p in self.beside_label(client, label).values())
        now = text_cursor.gui_thread(wine)
        return ('the client area %r beside the label in %s; the foreground 0x%x (the target %s), its focus '
                '0x%x, its caret %r' % (client, ', '.join('%s %d px' % c for c in colours.most_common(4)),
                                        now['foreground'], handle, now['focus'], now['caret']))

    def label_on_screen(self, around):
        """The box of the label's frame pixels near the target (AROUND), or None."""
        box = [max(around[0] - 80, 0), max(around[1] - 80, 0),
               min(around[2] + 80, self.display.width), min(around[3] + 80, self.display.height)]
        found = [xy for xy, p in self.pixels_in(box).items() if p == FRAME]
        return box_of(found) if found else None

    @staticmethod
    def misplaced(label, caret):
        """What is wrong with LABEL beside CARET (both on the screen), or ''."""
        gap = label[0] - caret[2]
        wrong = []
        if not NEAR[0] <= gap <= NEAR[1]:
            wrong.append('its left edge %d px from the caret\'s right edge' % gap)
        if abs(label[3] - caret[3]) > BOTTOMS:
            wrong.append('its bottom %d px from the caret\'s' % (label[3] - caret[3]))
        return ', '.join(wrong)

    def target(self, wine, unaware, args, place, dpi):
        """Starts a target with its window at PLACE; returns (it, its window, the scale it sees, its client
        area on the screen)."""
        program = rig.test_program('caret_target_unaware.exe' if unaware else 'caret_target.exe')
        scale = 1 if unaware else dpi / 96
        at = [round(n * scale) for n in place]
        target = wine.run_background(program, '--at', *at, *args)
        handle = target.wait_line('window')
        seen = int(target.wait_line('dpi'))
        client = [int(n) for n in target.wait_line('client').split()]
        # Its own screen coordinates, which the system scales about the screen's origin.
        # Rounded inwards: no pixel of the frame round it.
        ratio = dpi / seen
        inside = [math.ceil(client[0] * ratio), math.ceil(client[1] * ratio), math.floor(client[2] * ratio),
                  math.floor(client[3] * ratio)]
        return target, handle, seen, inside

    def check_beside(self, wine, client, handle, why):
        """Waits until the label, by its window and by its pixels, stands beside the caret's pixels in
        the client area (CLIENT) of the target (HANDLE)."""
        deadline = time.monotonic() + 8
        while True:
            found = text_cursor.shown(wine)
            label = found['rect'] if found else None
            caret = self.caret_on_screen(client, label) if label else None
            drawn = self.label_on_screen(client) if label else None
            wrong = {}
            if caret:
                wrong = {'window': self.misplaced(label, caret), 'pixels': self.misplaced(drawn, caret)
                         if drawn else 'no frame pixels'}
            if caret and not any(wrong.values()):
                return
            if time.monotonic() > deadline:
                shot = self.screenshot('misplaced-' + rig._safe_name(why))
                self.fail('%s: the label %r (its pixels %r) beside the caret %r: %r; %s; %s'
                          % (why, label, drawn, caret, wrong, self.what_shows(wine, client, label, handle), shot))
            time.sleep(0.2)

    def test_beside_the_caret_of_aware_and_unaware_programs(self):
        for dpi in (144, 192):
            with self.subTest(dpi=dpi):
                wine = self.prefix(desktop=True)
                wine.set_reg(DESKTOP, 'LogPixels', dpi, 'REG_DWORD')
                self.own_scheme(wine)
                probe, _, seen, _ = self.target(wine, True, ('edit',), PLACES['top left'], dpi)
                if seen == dpi:
                    self.skipTest('this Wine (%s) shows a program that is not aware of the display scale the '
                                  'configured %d dpi: it stretches no program, so no caret of one can be '
                                  'misplaced here' % (rig._wine_version(), dpi))
                self.assertEqual(seen, 96, 'the unaware target at %d dpi' % dpi)
                probe.stop()
                _, program = self.start(wine)
                for unaware in (True, False):
                    for args in (('edit',), ('accessible',) + CARET_AT):
                        for name, place in PLACES.items():
                            why = '%s %s target, %s, at %d dpi' % ('unaware' if unaware else 'aware',
                                                                    args[0], name, dpi)
                            with self.subTest(why):
                                # The option off while the target comes to the front (see the top).
                                program.command(rig.IDM_TEXT_CURSOR)
                                self.wait_hidden(wine, 'with the option off')
                                target, handle, seen, client = self.target(wine, unaware, args, place, dpi)
                                self.assertEqual(seen, 96 if unaware else dpi, why)
                                wine.probe('foreground', handle)
                                time.sleep(ACTIVATED)
                                program.command(rig.IDM_TEXT_CURSOR)
                                self.wait_shown(wine, why)
                                self.check_beside(wine, client, handle, why)
                                text_cursor.Carets.close_target(wine, handle)
                self.assertEqual(program.close(), 0)
                wine.close()


if __name__ == '__main__':
    rig.main()
