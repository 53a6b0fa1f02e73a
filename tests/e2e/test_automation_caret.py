#!/usr/bin/env python3
"""Beside a window that tells its caret only to UI Automation, what Wine can
show: the fallback. Wine 8 has no UI Automation client (neither class can be
made); Wine 10 makes the client, but its focused element is the desktop and
its pattern calls are not implemented. So under both the label stays
hidden beside the automation target (tests/e2e/automation_target), nothing
crashes or stalls, the caret thread asks as often as it did before this way
was added, and the client object is made at most once while the focus stays
(the relay trace of the program's own CoCreateInstance calls). The caret's
rectangle itself is checked on Windows (tests/windows/automation_caret.ps1).

The target leaves OBJID_CARET to DefWindowProc, for which Wine has no
object: every question of the caret thread sends it one WM_GETOBJECT for
OBJID_CARET, which it prints, so its lines count the questions."""
import re
import time

import rig
from indicator_trace import wait_ticks
from test_caret_thread import AT_ONCE, IDLE, IDLE_QUESTIONS, WM_COME_FORWARD, WM_MOVE_CARET
from test_text_cursor import Typing, settings_text, shown

# Wine 8 forwards ole32's CoCreateInstance to combase's.
CREATE = ['ole32.CoCreateInstance', 'combase.CoCreateInstance']
TRACED = ['user32.SystemParametersInfoA'] + CREATE
WM_GETOBJECT = 0x003D
UIA_ROOT_OBJECT_ID = -25
CARET = (20, 30, 2, 18)      # the target's caret in its client area
TICK = 100                   # ms between two poll ticks
# A call of CoCreateInstance and the address it returns to; the program's own
# calls return into its image (mingw's default base, well under a megabyte).
CREATE_CALL = re.compile(r':Call (?:ole32|combase)\.CoCreateInstance\(.*\) ret=([0-9a-f]+)$')
IMAGE = (0x00400000, 0x00500000)


class AutomationTarget:
    """An automation target started in the prefix, and what it has printed."""

    def __init__(self, wine, *args):
        self.output = wine.run_background(rig.test_program('automation_target.exe'), *args)
        self.handle = self.output.wait_line('window')

    def queries(self, what='OBJID_CARET'):
        """The times of its WM_GETOBJECT lines for OBJID_CARET or 'root' (UiaRootObjectId)."""
        return [int(line.split()[-1]) for line in self.output.lines
                if line.startswith('query %s ' % what)]

    def running(self):
        return self.output.process.poll() is None


class Fallback(Typing):
    def start_traced(self, wine):
        app = wine.install()
        app.write_ini(settings_text())
        return wine.start(app, relay=TRACED, relay_from=['OruQuelt.exe'])

    @staticmethod
    def clients_made(program):
        """The program's own CoCreateInstance calls (Wine 10's UI Automation makes its own
        inside each question), as the trace's lines."""
        made = []
        for line in program.trace_text().splitlines():
            match = CREATE_CALL.search(line)
            if match and IMAGE[0] <= int(match.group(1), 16) < IMAGE[1]:
                made.append(line)
        return made

    def send_command(self, wine, command, why):
        result = wine.probe('send', 'main', rig.WM_COMMAND, command, 0, 5000, check=False)
        self.assertEqual(result.rc, 0, 'the command was not answered within 5 s %s: %r' % (why, result.lines))
        self.assertLessEqual(result.number('took'), AT_ONCE, 'the command took %d ms to be answered %s'
                             % (result.number('took'), why))

    def test_no_label_no_stall_and_one_client(self):
        wine = self.prefix(desktop=True)
        notepad, _, notepad_caret = self.notepad(wine)
        target = AutomationTarget(wine, *CARET)
        wine.probe('post', target.handle, WM_COME_FORWARD, 0, 0)
        program = self.start_traced(wine)
        wait_ticks(self, program, 10)
        asked = rig.wait_until(target.queries, timeout=10)
        self.assertTrue(asked, 'the caret thread never asked the target: %r' % target.output.lines[-4:])

        with self.subTest('no label beside the target'):
            self.assert_stays_hidden(wine, 'beside a caret only UI Automation knows, under Wine')

        with self.subTest('the question rate while nothing is typed'):
            since = int(wine.probe('tick').value('tick'))
            time.sleep(IDLE / 1000 + 0.3)
            idle = [t for t in target.queries() if since < t <= since + IDLE]
            self.assertLessEqual(len(idle), IDLE_QUESTIONS, 'with nothing typed for %d ms the caret thread asked '
                                 '%d times, expected at most %d' % (IDLE, len(idle), IDLE_QUESTIONS))
            self.assertGreaterEqual(len(idle), 2, 'with nothing typed for %d ms the caret thread asked %d times, '
                                    'expected one question each 500 ms' % (IDLE, len(idle)))

        with self.subTest('the question rate while typing'):
            text = 'abcdef'
            since = int(wine.probe('tick').value('tick'))
            count = len(target.queries())
            self.display.xdotool('type', '--delay', 400, text)
            time.sleep(1)
            until = int(wine.probe('tick').value('tick'))
            typed = target.queries()[count:]
            self.assertGreaterEqual(len(typed), len(text), 'typing %d characters made %d questions, expected one '
                                    'after each' % (len(text), len(typed)))
            self.assertLessEqual(len(typed), (until - since) // TICK + 2, 'typing for %d ms made %d questions, '
                                 'expected at most one a tick' % (until - since, len(typed)))
            self.assertIsNone(shown(wine), 'the label shows after typing into the target')

        with self.subTest('the main window answers at once'):
            self.send_command(wine, rig.IDM_AS_SYMBOLS, 'beside the target')
            self.send_command(wine, rig.IDM_AS_FLAGS, 'beside the target')

        with self.subTest('the client made once while the focus stays'):
            made = self.clients_made(program)
            # Wine 8: both classes tried once, and no client; Wine 10: the newer one made.
            self.assertIn(len(made), (1, 2), 'CoCreateInstance calls of the program while the focus stayed on '
                          'the target, over %d questions: %r; trace in %s'
                          % (len(target.queries()), made, program.trace_path))

        with self.subTest("beside Notepad's caret as before"):
            wine.probe('foreground', '0x%x' % notepad)
            self.wait_beside(wine, notepad_caret, "beside Notepad's caret after the target")

        with self.subTest('back to the target'):
            before = len(self.clients_made(program))
            wine.probe('post', target.handle, WM_MOVE_CARET, 8, 0, ';', 'post', target.handle, WM_COME_FORWARD, 0, 0)
            self.wait_hidden(wine, 'back beside the target')
            count = len(target.queries())
            self.assertTrue(rig.wait_until(lambda: len(target.queries()) > count + 1, timeout=5),
                            'the caret thread stopped asking the target')
            self.assertLessEqual(len(self.clients_made(program)), before + 1, 'clients made when the focus came '
                                 'back: %r' % self.clients_made(program)[before:])

        with self.subTest("the target's own provider calls"):
            # As a client's question would: the target looks up uiautomationcore's provider
            # functions and answers with its provider, and goes on running.
            result = wine.probe('send', target.handle, WM_GETOBJECT, 0, UIA_ROOT_OBJECT_ID, 5000, check=False)
            self.assertEqual(result.rc, 0, 'the target did not answer UiaRootObjectId: %r' % result.lines)
            self.assertTrue(rig.wait_until(lambda: target.queries('root'), timeout=5), 'no root query seen')
            time.sleep(0.5)
            self.assertTrue(target.running(), 'the target ended after answering UiaRootObjectId: %r'
                            % target.output.lines[-4:])

        self.assertTrue(target.running(), 'the target ended: %r' % target.output.lines[-4:])
        self.assertEqual(program.close(), 0)


if __name__ == '__main__':
    rig.main()
