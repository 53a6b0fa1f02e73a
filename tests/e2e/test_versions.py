#!/usr/bin/env python3
"""Release matrix: the running program under every Windows version that Wine
can pretend to be, each in a prefix and on a display of its own, side by side.

For each version one run is traced and four things are read off it:
  section   the settings section written at exit (the empty name writes its
            keys at the top of the file with no header);
  tip       the tray tip that shell32 converts inside Shell_NotifyIconA: one
            line (a blank before the host name) below major version 5, two
            lines (a line feed) from 5 on;
  balloon   the startup balloon (a record whose info text is converted) from
            5 on, and its clearing record when the balloon timer fires; below
            5 no balloon record at all;
  cursor    what each SetSystemCursor receives. On the NT platform a fresh
            CopyIcon of the kept cursor is made right before every install and
            that copy is handed over; on Windows 95, 98 and ME the kept handle
            itself is handed over every time.

The run drives four installs of two cursors (flag, letters, flag, flag) with
the display-mode and Enable commands, each followed by a poll tick sent to the
window (WM_TIMER 10), and then fires the balloon timer (WM_TIMER 11).
"""
import concurrent.futures
import os

import rig
from wine_trace import FIELD_BY_SIZE, relay_string

SITE = 'www.oruquelt.net'
TIP_PREFIX = 'Oru Quelt - '
BALLOON_TEXT = 'Please, visit to official web site of Oru Quelt and Oru Pages on ' + SITE
DEFAULTS = [('Flags', '3'), ('HotKeyModifier', '0'), ('HotKeyKey', '123'), ('LangFile', '')]
OCR_IBEAM = 0x7F01
NIM_ADD, NIM_MODIFY, NIM_DELETE = 0, 1, 2

# Wine's version name, the settings section, major version 5 or more (two-line
# tip and balloon), NT platform (a fresh copy per install).
VERSIONS = [
    ('win95', 'Windows95', False, False),
    ('win98', 'Windows98', False, False),
    ('winme', 'WindowsME', False, False),
    ('nt40', 'WindowsNT', False, True),
    ('win2k', 'Windows2000', True, True),
    ('winxp', 'WindowsXP', True, True),
    ('win2003', 'WindowsVista', True, True),
    ('vista', '', True, True),
    ('win7', '', True, True),
    ('win10', '', True, True),
]
PARALLEL_RUNS = 5

RELAY = ('user32.CopyIcon', 'user32.SetSystemCursor', 'user32.SystemParametersInfoA',
         'shell32.Shell_NotifyIconA', 'kernel32.MultiByteToWideChar')
RELAY_FROM = ('OruQuelt.exe', 'shell32')

# Poll tick, then for each command the command and a tick: four installs
# (flag, letters, flag, flag), then the balloon timer.
DRIVE = ['send', 'main', rig.WM_TIMER, rig.TIMER_POLL, 0]
for _command in (rig.IDM_AS_SYMBOLS, rig.IDM_AS_FLAGS, rig.IDM_ENABLE, rig.IDM_ENABLE):
    DRIVE += [';', 'send', 'main', rig.WM_COMMAND, _command, 0, ';', 'send', 'main', rig.WM_TIMER, rig.TIMER_POLL, 0]
DRIVE += [';', 'send', 'main', rig.WM_TIMER, rig.TIMER_BALLOON, 0]
INSTALLS = 4


# ---- reading the trace --------------------------------------------------------------

class NotifyRecord:
    """One Shell_NotifyIconA call: its message and the texts shell32 converted
    inside it, by field."""

    def __init__(self, call):
        self.message = call.number(0)
        self.texts = {}

    def __repr__(self):
        return 'NotifyRecord(%d, %r)' % (self.message, self.texts)


def notify_records(events):
    """The Shell_NotifyIconA calls of the trace with the conversions made
    between each call and its return (same thread)."""
    records, open_calls = [], {}
    for event in events:
        if not isinstance(event, rig.RelayCall):
            continue
        if event.function == 'Shell_NotifyIconA':
            record = NotifyRecord(event)
            records.append(record)
            open_calls[event.tid] = record
        elif event.function == 'MultiByteToWideChar' and event.tid in open_calls:
            field = FIELD_BY_SIZE.get(event.number(5))
            text = relay_string(event.args[2])
            if field and text is not None:
                open_calls[event.tid].texts[field] = text
    return records


def tips(records):
    return [r.texts['tip'] for r in records if r.message == NIM_MODIFY and 'tip' in r.texts]


def balloons(records):
    """(info, title) of every record that carries balloon fields."""
    return [(r.texts.get('info'), r.texts.get('title')) for r in records
            if 'info' in r.texts or 'title' in r.texts]


class Install:
    """One SetSystemCursor call and the CopyIcon right before it, if any."""

    def __init__(self, call, copy):
        self.handle = call.number(0)
        self.cursor_id = call.number(1)
        self.copy = copy          # the CopyIcon call whose result is the handle installed

    def __repr__(self):
        if self.copy is None:
            return 'install %08x' % self.handle
        return 'install %08x = CopyIcon(%08x)' % (self.handle, self.copy.number(0))


def installs(events):
    """The cursor installs in order: (Install, the handles that CopyIcon made
    before it), where Install.copy is the CopyIcon call made right before the
    install that produced the handle installed (None when there is none)."""
    result, previous, copied = [], None, []
    for event in events:
        if not isinstance(event, rig.RelayCall):
            continue
        if event.function == 'CopyIcon':
            previous = event
            copied.append(event.retval)
            continue
        if event.function == 'SetSystemCursor':
            copy = previous if previous is not None and previous.retval == event.number(0) else None
            result.append((Install(event, copy), copied[:-1] if copy else list(copied)))
        previous = None
    return result


def copy_results(events):
    return [e.retval for e in events if isinstance(e, rig.RelayCall) and e.function == 'CopyIcon']


# ---- the runs ---------------------------------------------------------------------------

class Observation:
    def __init__(self, version):
        self.version = version
        self.exit_code = None
        self.sections = None
        self.ini_text = None
        self.records = []
        self.events = []
        self.error = None


def observe(version, artifacts):
    """One traced run under VERSION in a prefix and on a display of its own."""
    seen = Observation(version)
    display = prefix = None
    try:
        display = rig.Display('640x480')
        prefix = rig.Prefix(display, artifacts=os.path.join(artifacts, version))
        prefix.set_version(version)
        app = prefix.install()
        program = prefix.start(app, relay=RELAY, relay_from=RELAY_FROM)
        prefix.probe(*DRIVE, timeout=60)
        program.command(rig.IDM_EXIT)
        seen.exit_code = program.wait_exit()
        seen.sections = app.ini_sections()
        seen.ini_text = app.ini_text()
        seen.events = program.events()
        seen.records = notify_records(seen.events)
    except Exception as error:   # reported per version by the test
        seen.error = '%s: %s' % (type(error).__name__, error)
    finally:
        if prefix is not None:
            prefix.close()
        if display is not None:
            display.close()
    return seen


class VersionMatrix(rig.TestCase):
    screen = '640x480'

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        artifacts = os.path.join(rig.scratch_dir(), 'artifacts', 'VersionMatrix')
        os.makedirs(artifacts, exist_ok=True)
        with concurrent.futures.ThreadPoolExecutor(PARALLEL_RUNS) as pool:
            runs = {v[0]: pool.submit(observe, v[0], artifacts) for v in VERSIONS}
            cls.seen = {version: run.result() for version, run in runs.items()}

    def completed(self, version):
        """The run under VERSION, which must have ended with exit code 0 on the
        Exit command."""
        seen = self.seen[version]
        self.assertIsNone(seen.error, 'the run under %s did not complete' % version)
        self.assertEqual(seen.exit_code, 0, 'exit code after the Exit command under %s' % version)
        return seen

    def test_settings_section_written_at_exit(self):
        for version, section, _, _ in VERSIONS:
            with self.subTest(version=version):
                seen = self.completed(version)
                self.assertEqual(seen.sections, {section: DEFAULTS},
                                 'under %s the settings belong in section %r; the file holds:\n%s'
                                 % (version, section, seen.ini_text))
                if section == '':
                    self.assertNotIn('[', seen.ini_text, 'the empty section has no header line')

    def test_tray_tip_one_line_below_5_two_lines_from_5(self):
        for version, _, two_lines, _ in VERSIONS:
            with self.subTest(version=version):
                seen = self.completed(version)
                separator = '\n' if two_lines else ' '
                expected = [TIP_PREFIX + state + separator + SITE for state in ('enabled', 'disabled', 'enabled')]
                self.assertEqual(tips(seen.records), expected,
                                 'tips under %s (start, Enable off, Enable on), with %r before the host name'
                                 % (version, separator))

    def test_balloon_from_5_on_and_none_below(self):
        for version, _, two_lines, _ in VERSIONS:
            with self.subTest(version=version):
                seen = self.completed(version)
                if two_lines:
                    # Clear and show at creation, clear when the balloon timer fires.
                    expected = [('', ''), (BALLOON_TEXT, SITE), ('', '')]
                else:
                    expected = []
                self.assertEqual(balloons(seen.records), expected,
                                 'balloon records (info, title) under %s' % version)

    def test_each_install_hands_over_a_fresh_copy_on_nt_and_the_kept_cursor_on_9x(self):
        for version, _, _, nt in VERSIONS:
            with self.subTest(version=version):
                seen = self.completed(version)
                made = installs(seen.events)
                shown = [i for i, _ in made]
                self.assertEqual(len(made), INSTALLS, 'installs under %s: %r' % (version, shown))
                self.assertTrue(all(i.cursor_id == OCR_IBEAM for i in shown),
                                'every install replaces the I-beam (32513): %r' % shown)
                handles = [i.handle for i, _ in made]
                # A fresh copy is a CopyIcon of a handle that an earlier CopyIcon
                # made (the kept cursor), right before the install of its result.
                fresh = [i.copy is not None and i.copy.number(0) in earlier for i, earlier in made]
                if nt:
                    self.assertEqual(fresh, [True] * INSTALLS,
                                     'under %s every install gets a fresh CopyIcon of the kept cursor: %r'
                                     % (version, shown))
                    self.assertEqual(len(set(handles)), INSTALLS,
                                     'under %s no handle is installed twice: %r' % (version, shown))
                    kept = [i.copy.number(0) for i, _ in made]
                    self.assertTrue(kept[0] == kept[2] == kept[3] != kept[1],
                                    'under %s the copies are made of the two kept cursors (flag, letters, '
                                    'flag, flag): %r' % (version, shown))
                else:
                    self.assertEqual(fresh, [False] * INSTALLS,
                                     'under %s the kept cursor itself is installed, no copy of it: %r'
                                     % (version, shown))
                    self.assertTrue(handles[0] == handles[2] == handles[3] != handles[1],
                                    'under %s the same kept handle is installed for the same cursor '
                                    '(flag, letters, flag, flag): %r' % (version, shown))
                    self.assertEqual(sorted(set(handles)), sorted(set(copy_results(seen.events))),
                                     'under %s CopyIcon runs only to keep each cursor once: %r'
                                     % (version, shown))


if __name__ == '__main__':
    rig.main()
