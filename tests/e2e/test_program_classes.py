#!/usr/bin/env python3
"""Windows told by their class, under Wine, beside test windows that
register other programs' classes (Wine's own console is of another class,
WineConsoleClass, and no browser runs here):

- beside a window of Chromium's class whose caret object gives no
  location, the program never makes its UI Automation client (the relay
  trace of its own CoCreateInstance calls), while beside a window of a
  plain class with the same caret object it does, as before;
- over a window of class "ConsoleWindowClass" with a system caret, the
  program reads the window's class and asks its IME window once when the
  pointer and the focus come to it, and never at the ticks while they stay
  (the relay trace of its own GetClassNameA and ImmGetDefaultIMEWnd calls).
  Wine's ImmGetDefaultIMEWnd of another process's window answers NULL, so
  the label takes the layout the old way and shows beside the caret; the
  IME window's thread itself is shown on Windows
  (tests/windows/program_classes.ps1)."""
import re
import time

import rig
from indicator_trace import wait_ticks
from test_automation_caret import CREATE, CREATE_CALL, IMAGE
from test_text_cursor import Typing, gui_thread, settings_text, shown

CLASS_CALL = re.compile(r':Call user32\.GetClassNameA\(([0-9a-f]+),.* ret=([0-9a-f]+)$')
IME_CALL = re.compile(r':Call imm32\.ImmGetDefaultIMEWnd\(([0-9a-f]+)\) ret=([0-9a-f]+)$')
CARET = (20, 30, 2, 18)         # the targets' caret in their client area
NO_LOCATION = (20, 30, 2, 0)    # a caret object whose location has no height
QUESTIONS = 4                   # the caret thread's questions to wait for


class ProgramClasses(Typing):
    def start_traced(self, wine, relay):
        app = wine.install()
        app.write_ini(settings_text())
        return wine.start(app, relay=relay, relay_from=['OruQuelt.exe'])

    @staticmethod
    def own_calls(program, pattern, window=None):
        """The calls of PATTERN made from the program's image, about WINDOW where given."""
        found = []
        for line in program.trace_text().splitlines():
            match = pattern.search(line)
            if not match or not IMAGE[0] <= int(match.groups()[-1], 16) < IMAGE[1]:
                continue
            if window is None or int(match.group(1), 16) == window:
                found.append(line)
        return found

    def target(self, wine, *args):
        """A caret target in front, the pointer over its client area; (its output, its window)."""
        output = wine.run_background(rig.test_program('caret_target.exe'), *args)
        handle = int(output.wait_line('window'), 16)
        self.come_forward(wine, output, handle)
        return output, handle

    def come_forward(self, wine, output, handle):
        client = [int(n) for n in output.wait_line('client').split()]
        wine.probe('foreground', '0x%x' % handle)
        self.display.xdotool('mousemove', client[0] + 100, client[1] + 100)
        self.assertTrue(rig.wait_until(lambda: gui_thread(wine)['focus'] == handle, timeout=10),
                        'the target did not take the focus: %r' % gui_thread(wine))

    def test_beside_chromium_the_accessible_caret_is_final(self):
        wine = self.prefix(desktop=True)
        # Each with a program of its own, started with the target in front: one that found no client
        # class (Wine 8) does not try again.
        for class_name, made in (('Chrome_WidgetWin_1', (0,)), (None, (1, 2))):
            with self.subTest(window_class=class_name or 'a plain class'):
                args = (('--class', class_name) if class_name else ()) + ('accessible',) + NO_LOCATION
                output, handle = self.target(wine, *args)
                program = self.start_traced(wine, CREATE)
                asked = rig.wait_until(lambda: sum(l.startswith('asked ') for l in output.lines) >= QUESTIONS,
                                       timeout=15)
                self.assertTrue(asked, 'the caret thread did not ask the caret object %d times: %r'
                                % (QUESTIONS, output.lines[-4:]))
                hidden = True
                for _ in range(3):
                    time.sleep(0.5)
                    hidden = hidden and shown(wine) is None
                clients = self.own_calls(program, CREATE_CALL)
                # Ended before the checks, so that the next case starts a program of its own.
                self.assertEqual(program.close(), 0)
                wine.probe('post', '0x%x' % handle, rig.WM_CLOSE, 0, 0)
                wine.probe('gone', '0x%x' % handle, 10000)
                self.assertTrue(hidden, 'the label showed beside a caret object with no location')
                # Wine 8: both client classes tried once, neither made; Wine 10: the newer made.
                self.assertIn(len(clients), made, 'the program made %d UI Automation clients beside a window of '
                              'class %s with no caret, expected %s: %r; trace in %s'
                              % (len(clients), class_name, made, clients, program.trace_path))

    def test_a_consoles_ime_window_asked_once_per_change(self):
        wine = self.prefix(desktop=True)
        notepad, _, notepad_caret = self.notepad(wine)
        output, console = self.target(wine, '--class', 'ConsoleWindowClass', 'system', *CARET)
        program = self.start_traced(wine, ['user32.GetClassNameA', 'imm32.ImmGetDefaultIMEWnd'])

        def asked():
            return (len(self.own_calls(program, CLASS_CALL, console)),
                    len(self.own_calls(program, IME_CALL, console)))

        caret = gui_thread(wine)['caret']
        self.assertIsNotNone(caret, 'the console window shows no system caret')
        with self.subTest('the pointer and the focus come to the console'):
            self.wait_beside(wine, caret, "beside the console window's system caret")
            wait_ticks(self, program, 5)
            self.assertEqual(asked(), (1, 1), '(class reads, IME window questions) about the console window; '
                             'trace in %s' % program.trace_path)
        with self.subTest('while they stay'):
            wait_ticks(self, program, 20)
            self.assertEqual(asked(), (1, 1), 'asked again while the pointer and the focus stayed; trace in %s'
                             % program.trace_path)
        with self.subTest('Notepad, then the console again'):
            wine.probe('foreground', '0x%x' % notepad)
            self.display.xdotool('mousemove', notepad_caret[0] + 40, notepad_caret[1] + 40)
            self.wait_beside(wine, notepad_caret, "beside Notepad's caret")
            wait_ticks(self, program, 5)
            self.assertEqual(asked(), (1, 1), 'asked about the console while it was neither under the pointer '
                             'nor the focus')
            self.come_forward(wine, output, console)
            self.wait_beside(wine, caret, "beside the console window's caret again")
            wait_ticks(self, program, 10)
            self.assertEqual(asked(), (2, 2), 'when the console came back; trace in %s' % program.trace_path)
        self.assertEqual(program.close(), 0)


if __name__ == '__main__':
    rig.main()
