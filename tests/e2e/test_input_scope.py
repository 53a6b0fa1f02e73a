#!/usr/bin/env python3
"""Whose language the running program reads, by the input scope: the scope is
asked once at start, before the first poll tick, and again only when the
system reports that setting changed (WM_SETTINGCHANGE with
SPI_SETTHREADLOCALINPUTSETTINGS).

Wine fails SPI_GETTHREADLOCALINPUTSETTINGS with error 1439, as Windows before
8 does, so there the program keeps reading the window under the pointer. One
language for the whole session, the default of Windows 8 and later, is made
here by a library of the tests' own (planted/session_scope.c): loaded into the
program as a message hook, it makes the query succeed with FALSE in the
program's process. The ticks are then read from the foreground thread's
keyboard focus, wherever the pointer is."""
import os
import shutil

import rig
from indicator_trace import is_poll_tick, poll_ticks, wait_ticks

SPI_SETWORKAREA = 0x002F
SPI_SETCURSORS = 0x0057
SPI_GETTHREADLOCALINPUTSETTINGS = 0x104E
SPI_SETTHREADLOCALINPUTSETTINGS = 0x104F
WM_SETTINGCHANGE = 0x001A

POINTER_TICK = ['GetCursorPos', 'WindowFromPoint', 'IsWindow', 'GetWindowThreadProcessId', 'GetKeyboardLayout']
SESSION_TICK = ['GetGUIThreadInfo', 'GetWindowThreadProcessId', 'GetKeyboardLayout']
# Every call a tick makes in either scope, the cursor installs and the scope
# query; traced from the program's own image only, so that nothing Wine does
# on the program's thread in between counts.
TRACED = ['user32.' + name for name in sorted(set(POINTER_TICK + SESSION_TICK))] + \
    ['user32.SetSystemCursor', 'user32.SystemParametersInfoA']
TRACED_FROM = ['OruQuelt.exe']
TICK_CALLS = set(POINTER_TICK + SESSION_TICK)

SCOPE_LIBRARY = 'session_scope.dll'
SCOPE_LIBRARY_FOLDER = 'C:\\ScopeTest'


def scope_queries(program):
    """The SystemParametersInfoA calls (RelayCall) that asked the input scope."""
    return [c for c in program.relay('user32.SystemParametersInfoA') if c.number(0) == SPI_GETTHREADLOCALINPUTSETTINGS]


def ticks_after(program, line=-1):
    """The traced calls (RelayCall) of every poll tick that has ended, a list
    per tick, in order; only the ticks that began after the trace's line LINE
    (an event's line: it stays what it is when the trace is read again, while
    the event read again is another, its return value come in since)."""
    ticks, current = [], None
    for e in program.events():
        if e.line <= line:
            continue
        if is_poll_tick(e, program):
            if current is not None:
                ticks.append(current)
            current = []
        elif current is not None and isinstance(e, rig.RelayCall):
            current.append(e)
    return ticks


def tick_calls(tick):
    """The calls of a tick that read the pointer, the focus and the layout."""
    return [c for c in tick if c.function in TICK_CALLS]


def names(tick):
    return [c.function for c in tick_calls(tick)]


def installs_in(tick):
    return len([c for c in tick if c.function == 'SetSystemCursor'])


def start_notepad(wine):
    """Wine's Notepad, a window of another process; returns its top-level hwnd."""
    wine.run_background('notepad.exe')
    return wine.probe('wait', 'class:Notepad', 20000).handle()


def start_caret_target(wine):
    """The tests' window with no caret, at 200, 150, in a process of its own; returns its hwnd."""
    target = wine.run_background(rig.test_program('caret_target.exe'), 'none')
    return int(target.wait_line('window'), 16)


def bring_to_front(test, wine, hwnd):
    """Makes HWND the foreground window; returns the foreground thread's focus window.
    Wine moves the foreground only once the X server has answered, so it is asked again."""
    moved = rig.wait_until(lambda: wine.probe('foreground', '0x%x' % hwnd, check=False).rc == 0, timeout=10)
    test.assertTrue(moved, 'the window 0x%x did not come to the front' % hwnd)
    now = wine.probe('guithread')
    test.assertEqual(int(now.value('active'), 16), hwnd, 'the foreground thread has that window active')
    focus = int(now.value('focus'), 16)
    test.assertNotEqual(focus, 0, 'and a focus window')
    return focus


def point_outside(rects, area):
    """A point near a corner of AREA ([left, top, right, bottom]) that none of RECTS covers."""
    left, top, right, bottom = area
    for x, y in ((right - 10, bottom - 10), (left + 10, bottom - 10), (right - 10, top + 10), (left + 10, top + 10)):
        if not any(r[0] <= x < r[2] and r[1] <= y < r[3] for r in rects):
            return x, y
    raise rig.RigError('every corner of %r is covered by %r' % (area, rects))


class WindowScope(rig.TestCase):
    """Wine's answer, that of every Windows before 8: the query fails."""

    def test_asked_once_before_the_first_tick_then_only_on_its_own_setting_change(self):
        wine = self.prefix()
        app = wine.install()
        program = wine.start(app, relay=TRACED, relay_from=TRACED_FROM)
        wait_ticks(self, program, 10)

        queries = scope_queries(program)
        self.assertEqual(len(queries), 1, 'asked once at start: %r' % queries)
        self.assertEqual(queries[0].retval, 0, 'Wine fails the query')
        first_tick = poll_ticks(program)[0]
        self.assertLess(queries[0].line, first_tick.line, 'asked before the first tick')
        ticks = ticks_after(program)
        self.assertGreaterEqual(len(ticks), 9)
        for tick in ticks:
            self.assertEqual(names(tick), POINTER_TICK, 'a window-scope tick reads the window under the pointer')

        # Settings change messages: (wParam, whether the scope is asked again).
        for wparam, asks in [(SPI_SETWORKAREA, False), (SPI_SETCURSORS, False), (0, False),
                             (SPI_SETTHREADLOCALINPUTSETTINGS, True), (SPI_SETWORKAREA, False)]:
            with self.subTest(wparam='0x%x' % wparam):
                before = len(scope_queries(program))
                program.send(WM_SETTINGCHANGE, wparam, 0)
                wait_ticks(self, program, 3)
                queries = scope_queries(program)
                self.assertEqual(len(queries) - before, 1 if asks else 0,
                                 'queries after WM_SETTINGCHANGE %#x: %r' % (wparam, queries[before:]))
                if asks:
                    self.assertEqual(queries[-1].retval, 0)
                    later = ticks_after(program, queries[-1].line)
                    self.assertGreaterEqual(len(later), 2)
                    for tick in later:
                        self.assertEqual(names(tick), POINTER_TICK, 'still the window under the pointer')
        self.assertEqual(program.close(), 0)


class SessionScope(rig.TestCase):
    """One language for the session, answered by the planted library."""

    def test_ticks_read_the_foreground_focus_and_never_the_pointer(self):
        wine = self.prefix()
        app = wine.install()
        library_dir = wine.unix_path(SCOPE_LIBRARY_FOLDER)
        os.makedirs(library_dir, exist_ok=True)
        shutil.copy(rig.test_library(SCOPE_LIBRARY), library_dir)
        first = start_notepad(wine)
        second = start_caret_target(wine)
        windows = [wine.rect('0x%x' % first), wine.rect('0x%x' % second)]
        elsewhere = point_outside(windows, [0, 0, self.display.width, self.display.height])
        over_first = point_outside(windows[1:], windows[0])

        program = wine.start(app, relay=TRACED, relay_from=TRACED_FROM)
        first_focus = bring_to_front(self, wine, first)
        wine.probe('cursorpos', *elsewhere)
        under_pointer = wine.probe('point', *elsewhere).handle()
        wait_ticks(self, program, 5)

        # Loaded, the library changes nothing until the program asks again.
        hooked = wine.probe('hook', 'main', SCOPE_LIBRARY_FOLDER + '\\' + SCOPE_LIBRARY, 10000)
        self.assertIn(SCOPE_LIBRARY, hooked.value('hooked').lower())
        loaded = program.events()[-1].line
        wait_ticks(self, program, 4)
        for tick in ticks_after(program, loaded):
            self.assertEqual(names(tick), POINTER_TICK, 'the scope read at start still holds')
            self.assertEqual(tick_calls(tick)[3].number(0), under_pointer, 'the window under the pointer is read')

        program.send(WM_SETTINGCHANGE, SPI_SETTHREADLOCALINPUTSETTINGS, 0)
        queries = scope_queries(program)
        self.assertEqual(len(queries), 2, 'asked at start and on the change: %r' % queries)
        self.assertEqual(queries[1].retval, 1, 'the planted answer: the query succeeds')
        asked = queries[1]
        wait_ticks(self, program, 6)
        ticks = ticks_after(program, asked.line)
        self.assertGreaterEqual(len(ticks), 5)
        for tick in ticks:
            self.assert_reads_focus(tick, first_focus)
        per_tick = [installs_in(tick) for tick in ticks]
        self.assertEqual(per_tick[0], 1, 'another thread is read: one install')
        self.assertEqual(set(per_tick[1:]), {0}, 'a steady session tick installs nothing: %r' % per_tick)

        # Another program's window in front, the pointer over Notepad:
        # the focus of the one in front is read.
        second_focus = bring_to_front(self, wine, second)
        self.assertNotEqual(second_focus, first_focus)
        wine.probe('cursorpos', *over_first)
        owners = {w['hwnd']: w['pid'] for w in wine.windows()}
        self.assertEqual(wine.probe('point', *over_first).number('pid'), owners[first],
                         'the pointer is over Notepad')
        moved = program.events()[-1].line
        wait_ticks(self, program, 4)
        later = ticks_after(program, moved)
        self.assertGreaterEqual(len(later), 3)
        for tick in later:
            self.assert_reads_focus(tick, second_focus)
        self.assertEqual([installs_in(tick) for tick in later][1:], [0] * (len(later) - 1), 'steady again')
        self.assertEqual(program.close(), 0)

    def assert_reads_focus(self, tick, focus):
        """A session tick: the foreground thread's focus FOCUS, its thread, that thread's layout."""
        self.assertEqual(names(tick), SESSION_TICK, 'a session tick asks the foreground thread, not the pointer')
        info, owner, layout = tick_calls(tick)
        self.assertEqual(info.number(0), 0, 'GetGUIThreadInfo of the foreground thread')
        self.assertEqual(owner.number(0), focus, "the foreground's focus window is read")
        self.assertEqual(layout.number(0), owner.retval, "the layout of the focus window's thread")


if __name__ == '__main__':
    rig.main()
