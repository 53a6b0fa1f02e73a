#!/usr/bin/env python3
"""The running program at the display scales of 100, 125, 150 and 200 per cent
(LogPixels 96, 120, 144 and 192), seen through Wine's relay trace.

Wine gives a prefix its scale from the LogPixels value, set before the first
Wine process starts, and reports the system's sizes from it: the cursor width
(SM_CXCURSOR), the small icon width of the notification area (SM_CXSMICON) and
the large icon width (SM_CXICON). The program loads its cursor resources at
the cursor size nearest the system's (32, 48 or 64; the larger on a tie), its
tray icons at the small icon size, and the About dialog's emblem comes at the
large icon size. At 96 every load is the one the program has always made: the
cursor at the resource's own size (0 by 0), which is its 32-pixel image.

The size of a loaded image is what the load asks for: every cursor resource
holds an image of each cursor size and every icon resource one of each small
icon size (the unit tests look at the resources themselves). A handle made in
the program cannot be examined from another process, so the trace's chain of
handles shows that the installed cursor is the loaded one.
"""
import rig
from indicator_trace import OCR_IBEAM, calls_per_tick, cursor_loads, later_restores, poll_ticks

TRACED = ['user32.LoadImageA', 'user32.CopyIcon', 'user32.SetSystemCursor', 'user32.SystemParametersInfoA',
          'user32.GetSystemMetrics', 'shell32.Shell_NotifyIconA']
IMAGE_CURSOR, IMAGE_ICON = 2, 1
LR_SHARED = 0x8000
SM_CXICON, SM_CXCURSOR, SM_CXSMICON = 11, 13, 49
IDI_ENABLED, IDI_DISABLED = 105, 110
RUSSIAN_FLAG = 103
NIM_ADD, NIM_MODIFY = 0, 1
DESKTOP = 'HKCU\\Control Panel\\Desktop'

# LogPixels: the system's cursor, small icon and large icon widths as Wine gives
# them, and the cursor size the program draws at. Wine keeps its cursor width at
# 32 at 120 dots per inch (where Windows 10 gives 40, for which the program would
# draw at 48).
SCALES = [
    (96, 32, 16, 32, 32),
    (120, 32, 20, 40, 32),
    (144, 48, 24, 48, 48),
    (192, 64, 32, 64, 64),
]


def loads(program, resource, kind):
    """(width, height, flags) of the program's LoadImageA calls of one resource."""
    return [(c.number(3), c.number(4), c.number(5)) for c in program.relay('user32.LoadImageA')
            if c.number(1) == resource and c.number(2) == kind]


class DisplayScale(rig.TestCase):
    screen = '800x600'

    def test_cursor_and_icons_come_at_the_systems_sizes(self):
        for dpi, cursor_width, small_icon, large_icon, drawn in SCALES:
            with self.subTest(dpi=dpi):
                wine = self.prefix(locale='ru_RU.UTF-8', desktop=True)
                wine.set_reg(DESKTOP, 'LogPixels', dpi, 'REG_DWORD')
                app = wine.install()
                program = wine.start(app, relay=TRACED)
                metrics = {i: int(wine.probe('metric', i).words('metric')[0][1])
                           for i in (SM_CXCURSOR, SM_CXSMICON, SM_CXICON)}
                self.assertEqual(metrics, {SM_CXCURSOR: cursor_width, SM_CXSMICON: small_icon,
                                           SM_CXICON: large_icon}, "Wine's sizes at this scale")
                ticks = rig.wait_until(lambda: len(poll_ticks(program)) >= 20, timeout=30)
                self.assertTrue(ticks, 'the poll timer did not tick; trace in %s' % program.trace_path)

                # The sizes are read once, before the first tick.
                asked = [(c.number(0), c.retval) for c in program.relay('user32.GetSystemMetrics')
                         if c.number(0) in (SM_CXCURSOR, SM_CXSMICON, SM_CXICON)]
                self.assertEqual(sorted(asked), sorted([(SM_CXCURSOR, cursor_width), (SM_CXSMICON, small_icon),
                                                        (SM_CXICON, large_icon)]), 'sizes asked: %r' % asked)
                first_metric = program.relay('user32.GetSystemMetrics')[0].line
                self.assertLess(first_metric, poll_ticks(program)[0].line, 'read at start')

                # The flag cursor at the drawn size; at 96 the load of old, at the resource's own size.
                expected = 0 if drawn == 32 else drawn
                self.assertEqual(loads(program, RUSSIAN_FLAG, IMAGE_CURSOR), [(expected, expected, LR_SHARED)])
                self.assertEqual([c.number(1) for c in cursor_loads(program)], [RUSSIAN_FLAG])
                installs = program.relay('user32.SetSystemCursor')
                self.assertEqual([c.number(1) for c in installs], [OCR_IBEAM], 'one install while nothing changes')
                handle = cursor_loads(program)[0].retval
                for copy in program.relay('user32.CopyIcon'):
                    self.assertEqual(copy.number(0), handle, 'each copy made from the one before')
                    handle = copy.retval
                self.assertEqual(installs[0].number(0), handle, 'the installed cursor is the loaded one')
                self.assertEqual(calls_per_tick(program, lambda c: c.function == 'SetSystemCursor')[:2], [1, 0])
                self.assertEqual(later_restores(program), [], 'no restore while the layout is recognised')

                # The enabled icon is the tray's from its first add; the disabled one when switched off.
                self.assertEqual(loads(program, IDI_ENABLED, IMAGE_ICON), [(small_icon, small_icon, LR_SHARED)])
                enabled = program.relay('user32.LoadImageA')
                enabled = [c for c in enabled if c.number(1) == IDI_ENABLED][0]
                add = [c for c in program.relay('shell32.Shell_NotifyIconA') if c.number(0) == NIM_ADD]
                self.assertEqual(len(add), 1)
                self.assertLess(enabled.line, add[0].line, 'loaded for the first add')
                program.command(rig.IDM_ENABLE)
                self.assertTrue(rig.wait_until(lambda: loads(program, IDI_DISABLED, IMAGE_ICON)),
                                'the disabled icon was not loaded')
                self.assertEqual(loads(program, IDI_DISABLED, IMAGE_ICON), [(small_icon, small_icon, LR_SHARED)])

                # The About dialog's emblem: its control takes the size of its icon.
                program.command(rig.IDM_ABOUT)
                dialog = 'dialog:About Oru Quelt'
                wine.probe('wait', dialog, 10000)
                emblem = [words for words in wine.probe('texts', dialog).words('control') if words[0] == '65535']
                left, top, right, bottom = (int(v) for v in emblem[0][emblem[0].index('rect') + 1:][:4])
                self.assertEqual((right - left, bottom - top), (large_icon, large_icon), 'emblem %r' % emblem[0])
                wine.probe('post', dialog, rig.WM_COMMAND, 2, 0)
                wine.probe('gone', dialog, 10000)

                self.assertEqual(program.close(), 0)
                self.assertEqual(len(later_restores(program)), 2, 'restored when switched off and at the exit')
                wine.close()


if __name__ == '__main__':
    rig.main()
