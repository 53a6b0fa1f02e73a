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
import os
import re
import shutil
import subprocess
import time

import rig

RUN_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run'
VK_ESCAPE, VK_RIGHT, VK_DOWN = 0x1B, 0x27, 0x28
POPUP = 'popup'
SCREENSHOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'docs', 'tray-menu.png')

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

_HEADER = re.compile(r'draw_popup_menu hmenu (0x[0-9a-f]+|[0-9A-F]{8}) Style')
_ITEM = re.compile(r'draw_menu_item \{ (.*?)\s*\}\s*$')
_TEXT = re.compile(r'Text=L"((?:[^"\\]|\\.)*)"')


def _wine_text(text):
    r"""A debugstr_w text ("Hot Keys\2026", "a\tb") back to str."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            n = text[i + 1]
            if n in 'nrt':
                out.append({'n': '\n', 'r': '\r', 't': '\t'}[n])
                i += 2
                continue
            m = re.match(r'[0-9a-fA-F]{4}', text[i + 1:])
            if m:
                out.append(chr(int(m.group(0), 16)))
                i += 5
                continue
            out.append(n)
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


class DrawnItem:
    def __init__(self, fields):
        text = _TEXT.search(fields)
        self.text = _wine_text(text.group(1)) if text else ''
        head = fields[:text.start()] if text else fields
        values = dict(part.split('=', 1) for part in head.split(', ') if '=' in part)
        self.id = int(values.get('ID', '0'), 16)
        self.submenu = values.get('Sub')
        self.types = set(re.split(r'[+,| ]+', values.get('fType', ''))) - {''}
        self.states = set(re.split(r'[+,| ]+', values.get('State', ''))) - {''}

    def key(self):
        return (POPUP if self.submenu else self.id, self.text)

    def __repr__(self):
        return '<%s %r %s %s>' % (self.id, self.text, sorted(self.types), sorted(self.states))


def drawn_popups(trace):
    """{menu handle (int): [DrawnItem, ...] of its latest complete drawing}, and
    the handles in the order they were first drawn. A whole popup is drawn
    after its header line; the single items redrawn later as the selection
    moves (an identifier seen again) are not part of it."""
    popups, order, current, items, complete = {}, [], None, [], False
    for line in trace.splitlines():
        header = _HEADER.search(line)
        if header:
            if current is not None and items:
                popups[current] = items
            current, items, complete = int(header.group(1), 16), [], False
            if current not in order:
                order.append(current)
            continue
        item = _ITEM.search(line)
        if item and current is not None and not complete:
            drawn = DrawnItem(item.group(1))
            if drawn.id != 0 and any(drawn.id == seen.id for seen in items):
                complete = True
                continue
            items.append(drawn)
    if current is not None and items:
        popups[current] = items
    return popups, order


class TrayMenu(rig.TestCase):
    screen = '800x600'

    def start_program(self, flags, version='winxp', autostart=True):
        wine = self.prefix(version=version, desktop=True)
        app = wine.install()
        app.write_ini('[WindowsXP]\r\nFlags=%d\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\nLangFile=\r\n' % flags)
        if autostart:
            wine.set_reg(RUN_KEY, 'Oru Quelt', app.exe)
        program = wine.start(app, channels=('menu',))
        return wine, app, program

    def wait_drawn(self, program, sizes, timeout=15):
        """Waits until popups of these item counts have been drawn whole, in
        this order; returns them."""
        deadline = time.monotonic() + timeout
        while True:
            popups, order = drawn_popups(program.trace_text())
            drawn = [len(popups.get(handle, [])) for handle in order]
            if drawn[:len(sizes)] == list(sizes):
                return popups, order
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

    def menu_rectangle(self, wine):
        """The union of the open popups' rectangles (left, top, right, bottom)."""
        boxes = []
        for window in wine.windows():
            if window['class'] == '#32768' and window['visible']:
                info = wine.probe('info', '0x%x' % window['hwnd'])
                boxes.append([int(n) for n in info.value('rect').split()[:4]])
        if not boxes:
            return None
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    def test_right_click_shows_state_and_exit_ends_with_zero(self):
        # Indicator on, flags, hot key wanted (F12 is free), start with Windows on.
        wine, app, program = self.start_program(flags=7)
        self.open_menu(wine, program)
        popups, order = self.wait_drawn(program, [len(TRAY_ITEMS)])
        tray = popups[order[0]]

        self.assertEqual([(k, t) for k, t in TRAY_ITEMS if t is not None],
                         [item.key() for item in tray if item.id != rig.IDM_ENABLE])
        enable = tray[-1]
        self.assertEqual(rig.IDM_ENABLE, enable.id, tray)
        self.assertEqual('Disable\tF12', enable.text, 'the action while on, and the hot key')
        self.assertIn('default', enable.states, 'Enable is the bold default item')
        for item in tray:
            self.assertFalse(item.states & {'check', 'grey'} and item.id != 0, item)

        # Options: Down to the fifth item (separators are skipped), Right opens it.
        wine.probe('keys', 'menu', *([VK_DOWN] * 5 + [VK_RIGHT]))
        popups, order = self.wait_drawn(program, [len(TRAY_ITEMS), 6])
        options = {item.id: item for item in popups[order[1]]}
        self.assertEqual({'radio'}, options[rig.IDM_AS_FLAGS].types & {'radio'})
        self.assertIn('check', options[rig.IDM_AS_FLAGS].states)
        self.assertNotIn('check', options[rig.IDM_AS_SYMBOLS].states)
        self.assertNotIn('radio', options[rig.IDM_AS_SYMBOLS].types)
        self.assertIn('check', options[rig.IDM_AUTOSTART].states, 'the Run value names this program')
        self.assertIn('check', options[rig.IDM_HOTKEYS].states, 'the hot key is in force')
        self.assertEqual('Hot Keys\u2026', options[rig.IDM_HOTKEYS].text)

        self.save_screenshot(wine)

        self.close_menu(wine, 2)
        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())

    def save_screenshot(self, wine):
        """The open menu, cropped, into the artifacts; with ORU_DOCS_SCREENSHOTS=1
        also into docs/tray-menu.png."""
        shot = self.screenshot('tray-menu-full')
        cropped = os.path.join(self.artifacts, 'tray-menu.png')
        box = self.menu_rectangle(wine)
        if box is None or shutil.which('convert') is None:
            shutil.copyfile(shot, cropped)
        else:
            margin = 12
            left, top = max(box[0] - margin, 0), max(box[1] - margin, 0)
            right = min(box[2] + margin, self.display.width)
            bottom = min(box[3] + margin, self.display.height)
            subprocess.run(['convert', shot, '-crop', '%dx%d+%d+%d' % (right - left, bottom - top, left, top),
                            '+repage', cropped], check=True, timeout=30)
        if os.environ.get('ORU_DOCS_SCREENSHOTS') == '1':
            shutil.copyfile(cropped, SCREENSHOT)

    def test_disabled_without_hot_key_reads_enable(self):
        wine, app, program = self.start_program(flags=2, autostart=False)
        self.open_menu(wine, program)
        popups, order = self.wait_drawn(program, [len(TRAY_ITEMS)])
        enable = popups[order[0]][-1]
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
