#!/usr/bin/env python3
"""The user's cursors given back by runs that did not end normally: every
start reloads them once before its first poll tick (repairing what an earlier
run left behind), and an unhandled exception reloads them before the process
ends. The exception is made from outside: the probe starts a thread in the
running program at address 0, which faults at its first instruction."""
import rig
from indicator_trace import OCR_IBEAM, SPI_SETCURSORS, is_poll_tick, restores

TRACED = ['user32.SetSystemCursor', 'user32.SystemParametersInfoA']
LOCALE = 'ru_RU.UTF-8'   # a recognised layout: the program's cursor is installed


class StartRestore(rig.TestCase):
    def test_every_start_gives_the_cursors_back_before_its_first_tick(self):
        wine = self.prefix(locale=LOCALE, desktop=True)
        # Indicator on (it ticks) and off (it never does): the restore comes either way.
        for flags in (3, 2):
            with self.subTest(flags=flags):
                app = wine.install('C:\\Start-%d' % flags)
                app.write_ini('Flags=%d\nHotKeyModifier=0\nHotKeyKey=123\nLangFile=\n' % flags)
                program = wine.start(app, relay=TRACED)
                if flags & 1:
                    self.assertTrue(rig.wait_until(lambda: program.relay('user32.SetSystemCursor'), timeout=15),
                                    'no cursor installed; trace in %s' % program.trace_path)
                else:
                    wine.probe('sleep', 1000)
                ticks = [e.line for e in program.events() if is_poll_tick(e, program)]
                found = restores(program)
                self.assertEqual([tuple(c.number(i) for i in range(4)) for c in found],
                                 [(SPI_SETCURSORS, 0, 0, 0)], 'one restore at start')
                if ticks:
                    self.assertLess(found[0].line, ticks[0], 'the restore comes before the first tick')
                    self.assertLess(found[0].line, program.relay('user32.SetSystemCursor')[0].line)
                self.assertEqual(program.close(), 0)
                self.assertEqual(len(restores(program)), 2, 'and one at the exit')


class Fault(rig.TestCase):
    def test_an_unhandled_exception_gives_the_cursors_back_before_the_end(self):
        wine = self.prefix(locale=LOCALE, desktop=True)
        # The end of a faulting process must not depend on Wine's debugger
        # (winedbg --auto, also started when no debugger is named), which ends
        # it with the exception's code, or with 0 when it loses a race under
        # load. A debugger that cannot start leaves the end to the system:
        # the process is ended with the exception's code.
        wine.set_reg('HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug', 'Debugger',
                     'C:\\no-such-debugger.exe %ld %ld')
        app = wine.install()
        program = wine.start(app, relay=TRACED)
        installed = rig.wait_until(lambda: program.relay('user32.SetSystemCursor'), timeout=15)
        self.assertEqual([c.number(1) for c in installed], [OCR_IBEAM], 'the program\'s cursor is in place')
        before = len(restores(program))

        thread = int(wine.probe('fault', 'main', 0).value('thread'))
        code = program.wait_exit(30)

        after = restores(program)[before:]
        self.assertEqual([(c.tid, tuple(c.number(i) for i in range(4))) for c in after],
                         [(thread, (SPI_SETCURSORS, 0, 0, 0))], 'one restore, in the faulting thread')
        self.assertNotEqual(0, code, 'the process ended as a crash, not as a normal exit')
        self.assertFalse(app.ini_exists(), 'a crash saves nothing')


if __name__ == '__main__':
    rig.main()
