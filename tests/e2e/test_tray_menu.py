#!/usr/bin/env python3
"""The tray menu of the running program, on a Wine desktop with a taskbar.

The menu lives in the program's process, where no other process can read it;
Wine's +menu channel prints every item it draws (identifier, marks, text),
which is what these tests look at. The menu is always closed (Escape posted
to its #32768 window) before the program is asked to end: Wine loses the
quit message of a program whose tray menu is still open.

A picture of the open menu is kept in the test's artifacts as tray-menu.png;
ORU_DOCS_SCREENSHOTS=1 also writes it to docs/tray-menu.png.
"""
import time

import rig
from wine_trace import drawn_popups

VK_ESCAPE, VK_RIGHT, VK_DOWN = 0x1B, 0x27, 0x28
POPUP = 'popup'

# The tray popup as drawn: identifier (POPUP for a submenu), text.
TRAY_ITEMS = [
    (rig.IDM_ABOUT, 'About Oru Quelt'),
    (rig.IDM_WEBSITE, 'Oru Quelt On Internet'),
    (rig.IDM_MORE_PROGRAMS, 'More Programs by Author'),
    (0, ''),
    (rig.IDM_SUPPORT, 'Support Author'),
    (0, ''),
    (POPUP, 'Options'),
    (POPUP, 'Language'),
    (rig.IDM_EXIT, 'E&xit'),
    (0, ''),
    (rig.IDM_ENABLE, None),   # the text depends on the state
]


def item_key(item):
    """(identifier, text) of a drawn item as TRAY_ITEMS lists it."""
    return (POPUP if item.submenu else item.id, item.text)


class TrayMenu(rig.TestCase):
    screen = '800x600'

    def start_program(self, flags, version='winxp', autostart=True):
        wine = self.prefix(version=version, desktop=True)
        app = wine.install()
        app.write_ini('[WindowsXP]\r\nFlags=%d\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\nLangFile=\r\n' % flags)
        if autostart:
            wine.set_reg(rig.RUN_KEY, rig.RUN_VALUE, app.exe)
        program = wine.start(app, channels=('menu',))
        return wine, app, program

    def wait_drawn(self, program, sizes, timeout=15):
        """Waits until popups of these item counts have been drawn whole, in
        this order; returns them."""
        deadline = time.monotonic() + timeout
        while True:
            popups = drawn_popups(program.trace_text())
            drawn = [len(items) for items in popups]
            if drawn[:len(sizes)] == list(sizes):
                return popups
            if time.monotonic() > deadline:
                self.fail('popups of %s items drawn within %d s, %s wanted' % (drawn, timeout, list(sizes)))
            time.sleep(0.2)

    def open_menu(self, wine, program):
        wine.probe('cursorpos', 400, 330)
        program.post(rig.WM_TRAY_CALLBACK, 1, rig.WM_RBUTTONUP)
        wine.probe('wait', 'menu', 10000)

    def close_menu(self, wine, levels):
        for _ in range(levels):
            wine.probe('keys', 'menu', VK_ESCAPE, check=False)
            time.sleep(0.3)
        wine.probe('gone', 'menu', 5000)

    def test_right_click_shows_state_and_exit_ends_with_zero(self):
        # Indicator on, flags, hot key wanted (F12 is free), start with Windows on.
        wine, app, program = self.start_program(flags=7)
        self.open_menu(wine, program)
        tray = self.wait_drawn(program, [len(TRAY_ITEMS)])[0]

        self.assertEqual([(k, t) for k, t in TRAY_ITEMS if t is not None],
                         [item_key(item) for item in tray if item.id != rig.IDM_ENABLE])
        enable = tray[-1]
        self.assertEqual(rig.IDM_ENABLE, enable.id, tray)
        self.assertEqual('Disable\tF12', enable.text, 'the action while on, and the hot key')
        self.assertIn('default', enable.states, 'Enable is the bold default item')
        for item in tray:
            self.assertFalse(item.states & {'check', 'grey'} and item.id != 0, item)

        # Options: Down to the fifth item (separators are skipped), Right opens it.
        wine.probe('keys', 'menu', *([VK_DOWN] * 5 + [VK_RIGHT]))
        options = {item.id: item for item in self.wait_drawn(program, [len(TRAY_ITEMS), 10])[1]}
        self.assertEqual({'radio'}, options[rig.IDM_AS_FLAGS].types & {'radio'})
        self.assertIn('check', options[rig.IDM_AS_FLAGS].states)
        self.assertNotIn('check', options[rig.IDM_AS_SYMBOLS].states)
        self.assertNotIn('radio', options[rig.IDM_AS_SYMBOLS].types)
        self.assertIn('check', options[rig.IDM_AUTOSTART].states, 'the Run value names this program')
        self.assertIn('check', options[rig.IDM_HOTKEYS].states, 'the hot key is in force')
        self.assertEqual('Hot Keys\u2026', options[rig.IDM_HOTKEYS].text)
        for switch, text in ((rig.IDM_OTHER_LANGUAGES, 'Other Languages'), (rig.IDM_CAPS_LOCK, 'Caps Lock'),
                             (rig.IDM_TEXT_CURSOR, 'At the Text Cursor')):
            self.assertEqual(text, options[switch].text)
            self.assertNotIn('check', options[switch].states, 'the option is off by default')
        self.assertNotIn('grey', options[rig.IDM_TEXT_CURSOR].states, 'Wine has GetGUIThreadInfo')

        # The open menu, cropped, into the artifacts (and docs/ for the README).
        self.cropped_screenshot('tray-menu', wine.visible_rects('#32768'))

        self.close_menu(wine, 2)
        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())

    def test_disabled_without_hot_key_reads_enable(self):
        wine, app, program = self.start_program(flags=2, autostart=False)
        self.open_menu(wine, program)
        enable = self.wait_drawn(program, [len(TRAY_ITEMS)])[0][-1]
        self.assertEqual((rig.IDM_ENABLE, 'Enable'), (enable.id, enable.text))
        self.close_menu(wine, 1)
        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())

    def test_display_mode_reaches_the_file_at_exit_or_with_enable(self):
        wine, app, program = self.start_program(flags=3, autostart=False)
        before = app.ini_bytes()

        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_AS_SYMBOLS))
        self.assertEqual(before, app.ini_bytes(), 'a mode change alone writes nothing')
        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_AS_SYMBOLS))
        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_AS_FLAGS))
        self.assertEqual(before, app.ini_bytes())

        # Flags 3 -> 1 by three toggles; Enable then writes everything at once.
        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_ENABLE))
        self.assertEqual(('Flags', '0'), app.ini_sections()['WindowsXP'][0], 'Enable saves at once')

        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_AS_SYMBOLS))
        self.assertEqual(('Flags', '0'), app.ini_sections()['WindowsXP'][0])
        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())
        self.assertEqual(('Flags', '2'), app.ini_sections()['WindowsXP'][0], 'the exit saves the mode')


if __name__ == '__main__':
    rig.main()
