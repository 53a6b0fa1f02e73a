#!/usr/bin/env python3
"""The tray icon of the running program: what it hands to the shell.

Every test looks at the program's side only, at the records it passes to
Shell_NotifyIconA, and not at what Wine's taskbar draws. The record's texts
are read from the relay trace: shell32 converts the tip, the balloon text and
the balloon title with MultiByteToWideChar inside Shell_NotifyIconA, each
into a buffer of its own size (128, 256 and 64 characters), so the
conversion's output size names the field. A record of 152 bytes (tip only)
makes Wine's shell32 warn "Invalid cbSize (152)"; the 488-byte balloon
record draws no warning. Those two facts tell the record sizes apart.

The program's window is sent WM_TRAY_CALLBACK (1025) through the probe, as
the taskbar would send it for a click on the icon.
"""
import os
import re
import time

import rig
from wine_trace import FIELD_BY_SIZE, ansi_text

SITE = 'www.oruquelt.net'
BALLOON_TEXT = 'Please, visit to official web site of Oru Quelt and Oru Pages on ' + SITE
NIM_ADD, NIM_MODIFY, NIM_DELETE = 0, 1, 2
WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK = 0x0200, 0x0201, 0x0203
NIN_BALLOONTIMEOUT, NIN_BALLOONUSERCLICK = 1028, 1029
SW_SHOWMAXIMIZED = 3
HTTP_COMMAND_KEY = 'HKLM\\Software\\Classes\\http\\shell\\open\\command'
OPENED_FILE = 'opened.txt'
# The settings section of each Windows version the tests write a settings file for.
SECTIONS = {'win98': 'Windows98', 'win2k': 'Windows2000', 'winxp': 'WindowsXP'}

_CALL_NOTIFY = re.compile(r'^\s*(?P<time>\d+\.\d+):(?:[0-9a-f]{4}:)?[0-9a-f]{4}:Call shell32\.Shell_NotifyIconA'
                          r'\((?P<message>[0-9a-f]+),[0-9a-f]+\)')
_RET_NOTIFY = re.compile(r'Ret  shell32\.Shell_NotifyIconA\(\) retval=(?P<retval>[0-9a-f]+)')
_CONVERSION = re.compile(r'Call KERNEL32\.MultiByteToWideChar\([0-9a-f]+,[0-9a-f]+,[0-9a-f]+ '
                         r'"(?P<text>(?:[^"\\]|\\.)*)",[0-9a-f]+,[0-9a-f]+,(?P<size>[0-9a-f]+)\)')
_SHORT_RECORD = 'Invalid cbSize (152)'


class NotifyCall:
    """One Shell_NotifyIconA call: message, the texts converted inside it, and
    whether shell32 took the record for the short 152-byte one."""

    def __init__(self, message, time_stamp):
        self.message = message
        self.time = time_stamp
        self.texts = {}
        self.short = False
        self.retval = None

    def shape(self):
        """(message, 152 or 488, {field: text}) for comparisons."""
        return (self.message, 152 if self.short else 488, dict(self.texts))

    def __repr__(self):
        return 'NotifyCall%r' % (self.shape(),)


def notify_calls(program):
    calls, current = [], None
    for line in program.trace_text().splitlines():
        match = _CALL_NOTIFY.match(line)
        if match:
            current = NotifyCall(int(match.group('message'), 16), float(match.group('time')))
            calls.append(current)
            continue
        if current is None:
            continue
        if _SHORT_RECORD in line:
            current.short = True
            continue
        match = _CONVERSION.search(line)
        if match:
            field = FIELD_BY_SIZE.get(int(match.group('size'), 16))
            if field:
                current.texts[field] = ansi_text(match.group('text'))
            continue
        match = _RET_NOTIFY.search(line)
        if match:
            current.retval = int(match.group('retval'), 16)
            current = None
    return calls


def tip_record(message, tip):
    return (message, 152, {'tip': tip})


BALLOON_CLEAR = (NIM_MODIFY, 488, {'info': '', 'title': ''})


def balloon_records(text, title):
    return [BALLOON_CLEAR, (NIM_MODIFY, 488, {'info': text, 'title': title})]


class TrayIcon(rig.TestCase):
    screen = '800x600'

    def start_program(self, version, ini_flags=None, lang=None):
        """A fresh prefix with a desktop and tray; the program started with its
        shell calls traced. ini_flags writes a settings file for the version's
        section first; lang (file name, text) installs a language file and names it."""
        wine = self.prefix(version=version, desktop=True)
        app = wine.install()
        wine.set_reg(HTTP_COMMAND_KEY, '', 'C:\\windows\\system32\\cmd.exe /c echo %%1> C:\\%s' % OPENED_FILE)
        if ini_flags is not None or lang is not None:
            lang_path = ''
            if lang is not None:
                name, text = lang
                with open(app.unix_path(name), 'wb') as f:
                    f.write(text.replace('\n', '\r\n').encode('cp1252'))
                lang_path = app.folder + '\\' + name
            section = SECTIONS[version]
            app.write_ini('[%s]\nFlags=%d\nHotKeyModifier=0\nHotKeyKey=123\nLangFile=%s\n'
                          % (section, 3 if ini_flags is None else ini_flags, lang_path))
        program = wine.start(app, relay=('shell32.Shell_NotifyIconA', 'kernel32.MultiByteToWideChar',
                                         'shell32.ShellExecuteA'),
                             relay_from=('OruQuelt.exe', 'shell32'), channels=('systray',))
        return wine, app, program

    def wait_calls(self, program, count, timeout=15):
        """Waits until count Shell_NotifyIconA calls have returned; returns all seen."""
        def enough():
            calls = notify_calls(program)
            return calls if len(calls) >= count and calls[count - 1].retval is not None else None
        calls = rig.wait_until(enough, timeout)
        if not calls:
            self.fail('%d Shell_NotifyIconA calls wanted, seen: %r' % (count, notify_calls(program)))
        return calls

    def shapes(self, calls):
        return [call.shape() for call in calls]

    def settle(self, program, count, quiet=1.5):
        """Waits a little and checks that no call beyond the first count came."""
        time.sleep(quiet)
        calls = notify_calls(program)
        self.assertEqual(count, len(calls), 'calls beyond the expected ones: %r' % calls[count:])
        return calls

    def exit_program(self, program):
        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())

    # ---- start-up ---------------------------------------------------------------

    def test_start_adds_icon_with_tip_and_balloon_per_version(self):
        two_lines = 'Oru Quelt - enabled\n' + SITE
        one_line = 'Oru Quelt - enabled ' + SITE
        cases = [
            ('win98', one_line, False),
            ('nt40', one_line, False),
            ('win2k', two_lines, True),
            ('winxp', two_lines, True),
            (None, two_lines, True),     # Wine's default, Windows 7
        ]
        for version, tip, balloon in cases:
            with self.subTest(version=version):
                wine, app, program = self.start_program(version)
                expected = [tip_record(NIM_ADD, 'Oru Quelt - '), tip_record(NIM_MODIFY, tip)]
                if balloon:
                    expected += balloon_records(BALLOON_TEXT, SITE)
                calls = self.wait_calls(program, len(expected))
                calls = self.settle(program, len(expected))
                self.assertEqual(expected, self.shapes(calls))
                self.assertEqual(1, calls[0].retval, 'setup: the shell took the icon')
                self.exit_program(program)
                last = notify_calls(program)[-1]
                self.assertEqual((NIM_DELETE, 152), last.shape()[:2], 'the icon is deleted at exit')

    def test_translated_tip_and_balloon_are_cut(self):
        state = 'e' * 150
        site = 's' * 25 + '\xe4rger'                       # 30 characters, one outside ASCII
        lead = 'b' * 250
        lang = ('long.lng', '[General]\nLANGUAGE=Long\n[Strings]\n2=%s\n4=%s\n13=%s\n' % (state, site, lead))
        wine, app, program = self.start_program('winxp', ini_flags=3, lang=lang)
        calls = self.wait_calls(program, 4)
        tip = 'Oru Quelt - ' + state[:99] + '\n' + site
        self.assertEqual(tip[:127], calls[1].texts.get('tip'), 'state word cut to 99, the whole tip to 127')
        # The startup text: string 13, a blank and string 4, in 260 characters,
        # then at most 255 of them in the balloon.
        self.assertEqual((lead + ' ' + site)[:255], calls[3].texts.get('info'))
        self.assertEqual(site, calls[3].texts.get('title'))
        self.exit_program(program)

    # ---- clicks on the icon ---------------------------------------------------------

    def test_left_button_release_toggles_and_saves_at_once(self):
        wine, app, program = self.start_program('winxp', ini_flags=3)
        self.wait_calls(program, 4)
        section = SECTIONS['winxp']

        for flags, word in ((2, 'disabled'), (3, 'enabled')):
            before = len(notify_calls(program))
            self.assertEqual(1, program.send(rig.WM_TRAY_CALLBACK, 1, rig.WM_LBUTTONUP))
            self.assertEqual(('Flags', str(flags)), app.ini_sections()[section][0],
                             'the settings file is written by the click itself')
            calls = self.wait_calls(program, before + 1)
            calls = self.settle(program, before + 1)
            self.assertEqual(tip_record(NIM_MODIFY, 'Oru Quelt - %s\n%s' % (word, SITE)), calls[-1].shape())

        # Other mouse messages for the icon change nothing.
        before, saved = len(notify_calls(program)), app.ini_bytes()
        for event in (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, 0x0204, 0x0206, 1026, 1027):
            self.assertEqual(1, program.send(rig.WM_TRAY_CALLBACK, 1, event), 'event %d' % event)
        self.settle(program, before)
        self.assertEqual(saved, app.ini_bytes())
        self.exit_program(program)

    def test_taskbar_created_adds_the_icon_again_with_current_state(self):
        wine, app, program = self.start_program('winxp', ini_flags=3)
        self.wait_calls(program, 4)
        self.assertEqual(1, program.send(rig.WM_TRAY_CALLBACK, 1, rig.WM_LBUTTONUP))
        before = len(self.wait_calls(program, 5))

        wine.probe('broadcast', 'TaskbarCreated')
        calls = self.wait_calls(program, before + 2)
        calls = self.settle(program, before + 2)
        self.assertEqual([tip_record(NIM_ADD, 'Oru Quelt - '), tip_record(NIM_MODIFY, 'Oru Quelt - disabled\n' + SITE)],
                         self.shapes(calls[before:]), 'added again, with the current state; no balloon')
        self.exit_program(program)

    # ---- the balloon -------------------------------------------------------------------

    def test_balloon_taken_down_by_its_timer(self):
        wine, app, program = self.start_program('win2k', ini_flags=1)
        calls = self.wait_calls(program, 4)
        shown = calls[3]
        self.assertEqual(BALLOON_TEXT, shown.texts.get('info'))
        calls = self.wait_calls(program, 5, timeout=35)
        self.assertEqual(BALLOON_CLEAR, calls[4].shape())
        self.assertGreaterEqual(calls[4].time - shown.time, 19.5, 'taken down by the 20 s timer')
        self.assertLess(calls[4].time - shown.time, 25)
        self.settle(program, 5, quiet=3)
        self.exit_program(program)

    def test_balloon_events(self):
        wine, app, program = self.start_program('winxp', ini_flags=3)
        self.wait_calls(program, 4)

        self.assertEqual(1, program.send(rig.WM_TRAY_CALLBACK, 1, NIN_BALLOONTIMEOUT))
        calls = self.wait_calls(program, 5)
        self.assertEqual(BALLOON_CLEAR, calls[4].shape(), 'the shell\'s time-out takes the balloon down')

        self.assertEqual(1, program.send(rig.WM_TRAY_CALLBACK, 1, NIN_BALLOONUSERCLICK))
        calls = self.wait_calls(program, 6)
        self.assertEqual(BALLOON_CLEAR, calls[5].shape(), 'a click on the balloon takes it down')
        opened = program.relay('shell32.ShellExecuteA')
        self.assertEqual(1, len(opened), opened)
        call = opened[0]
        self.assertEqual(program.hwnd, call.number(0), 'owner window')
        self.assertEqual(['"open"', '"http://%s"' % SITE],
                         [arg.split(' ', 1)[1] for arg in call.args[1:3]])
        self.assertEqual([0, 0, SW_SHOWMAXIMIZED], [call.number(i) for i in (3, 4, 5)])
        calls_in_order = [e.function for e in program.events() if isinstance(e, rig.RelayCall)
                          and e.function in ('ShellExecuteA', 'Shell_NotifyIconA')]
        self.assertEqual(['ShellExecuteA', 'Shell_NotifyIconA'], calls_in_order[-2:],
                         'the site is opened before the balloon goes')
        opened_path = os.path.join(wine.drive_c, OPENED_FILE)
        self.assertTrue(rig.wait_until(lambda: os.path.exists(opened_path), 15), 'the http handler ran')
        self.settle(program, 6)
        self.exit_program(program)

    def test_no_balloon_on_windows_98(self):
        wine, app, program = self.start_program('win98', ini_flags=3)
        self.wait_calls(program, 2)
        self.assertEqual(1, program.send(rig.WM_TRAY_CALLBACK, 1, NIN_BALLOONTIMEOUT))
        self.assertEqual(1, program.send(rig.WM_TIMER, rig.TIMER_BALLOON, 0))
        self.settle(program, 2)
        self.exit_program(program)


if __name__ == '__main__':
    rig.main()
