#!/usr/bin/env python3
"""The indicator as the running program drives it: which cursor it installs as
the system I-beam and how often, seen through Wine's relay trace.

Under Wine every thread's keyboard layout follows the process locale, so the
program's locale chooses the layout of whatever window lies under the pointer
(the desktop window here)."""
import rig
from indicator_trace import (OCR_IBEAM, SPI_SETCURSORS, calls_per_tick, cursor_loads, later_restores,
                             is_restore, loaded_resources, poll_ticks, restores)

TRACED = ['user32.LoadImageA', 'user32.CopyIcon', 'user32.SetSystemCursor', 'user32.SystemParametersInfoA']
IMAGE_CURSOR = 2
LR_SHARED = 0x8000


def run_ticks(test, program, count):
    """Lets the program's own poll timer tick COUNT times."""
    ticks = rig.wait_until(lambda: len(poll_ticks(program)) >= count, timeout=30)
    test.assertTrue(ticks, 'the poll timer did not tick %d times; trace in %s' % (count, program.trace_path))


# Windows version, settings file ('' for none), cursor resource wanted, and
# how many copies of the loaded cursor are made: the set keeps one copy, and
# on the NT line the system gets a fresh copy of that at each install.
RUSSIAN_CURSORS = [
    (None, '', 103, 2),
    ('win98', '', 103, 1),
    ('winxp', '[WindowsXP]\nFlags=1\n', 101, 2),
]


class RecognisedLayout(rig.TestCase):
    def test_the_russian_cursor_is_installed_once_while_nothing_changes(self):
        wine = self.prefix(locale='ru_RU.UTF-8', desktop=True)
        for version, ini, resource, copies in RUSSIAN_CURSORS:
            with self.subTest(version=version or 'default', resource=resource):
                wine.set_version(version)
                app = wine.install('C:\\Cursor-%d-%s' % (resource, version or 'default'))
                if ini:
                    app.write_ini(ini)
                program = wine.start(app, relay=TRACED)
                run_ticks(self, program, 30)

                loads = cursor_loads(program)
                self.assertEqual([(c.number(1), c.number(2), c.number(3), c.number(4), c.number(5)) for c in loads],
                                 [(resource, IMAGE_CURSOR, 0, 0, LR_SHARED)], 'cursor resources loaded: %r' % loads)
                installs = program.relay('user32.SetSystemCursor')
                self.assertEqual([c.number(1) for c in installs], [OCR_IBEAM], 'installs: %r' % installs)
                self.assertEqual(later_restores(program), [], 'no restore while the layout is recognised')
                self.assertEqual(calls_per_tick(program, lambda c: c.function == 'SetSystemCursor')[:1], [1],
                                 'the first tick installs the cursor')

                # The chain of handles: the loaded image, the set's own copy of
                # it, and on NT a fresh copy of that for the system to keep.
                chain = [c for c in program.relay('user32.CopyIcon')]
                self.assertEqual(len(chain), copies, 'copies: %r' % chain)
                handle = loads[0].retval
                for copy in chain:
                    self.assertEqual(copy.number(0), handle, 'copied from the previous handle: %r' % chain)
                    handle = copy.retval
                self.assertEqual(installs[0].number(0), handle, 'installed handle: %r %r' % (chain, installs))

                self.assertEqual(program.close(), 0)
                events = program.events()
                destroyed = [i for i, e in enumerate(events) if isinstance(e, rig.WindowMessage) and
                             e.message == 'WM_DESTROY' and e.hwnd == program.hwnd]
                after_loop = [i for i, e in enumerate(events) if isinstance(e, rig.RelayCall) and
                              is_restore(e)][1:]
                self.assertEqual([tuple(c.number(i) for i in range(4)) for c in later_restores(program)],
                                 [(SPI_SETCURSORS, 0, 0, 0)], 'one restore at the exit')
                self.assertGreater(after_loop[0], destroyed[0], 'the cursors are restored after the window is gone')
                self.assertEqual(len(program.relay('user32.SetSystemCursor')), 1)


class UnrecognisedLayout(rig.TestCase):
    def test_an_unrecognised_layout_restores_the_cursors_on_every_tick(self):
        # Portuguese (Brazil), 0x0416, is none of the sixteen languages.
        wine = self.prefix(locale='pt_BR.UTF-8', desktop=True)
        self.assertEqual(wine.probe('layout').value('layout'), '0x04160416')
        app = wine.install()
        program = wine.start(app, relay=TRACED)
        run_ticks(self, program, 30)

        per_tick = calls_per_tick(program, lambda c: c.function == 'SystemParametersInfoA')
        self.assertGreaterEqual(len(per_tick), 29)
        self.assertEqual(set(per_tick), {1}, 'restores per tick: %r' % per_tick)
        self.assertEqual({tuple(c.number(i) for i in range(4)) for c in restores(program)},
                         {(SPI_SETCURSORS, 0, 0, 0)})
        self.assertEqual(program.relay('user32.SetSystemCursor'), [], 'no cursor installed')
        self.assertEqual(cursor_loads(program), [], 'no cursor loaded')
        self.assertEqual(program.close(), 0)


class PollDispatch(rig.TestCase):
    def test_a_disabled_indicator_polls_only_when_a_timer_message_comes(self):
        wine = self.prefix(locale='ru_RU.UTF-8', desktop=True)
        app = wine.install()
        app.write_ini('Flags=2\nHotKeyModifier=0\nHotKeyKey=123\nLangFile=\n')
        program = wine.start(app, relay=TRACED)
        wine.probe('sleep', 1500)
        self.assertEqual(poll_ticks(program), [], 'no poll timer while the indicator is off')
        self.assertEqual(program.relay('user32.SetSystemCursor'), [])

        # The balloon timer's identifier only ends the balloon; any other runs one tick.
        self.assertEqual(program.send(rig.WM_TIMER, rig.TIMER_BALLOON, 0), 1)
        self.assertEqual(program.relay('user32.SetSystemCursor'), [], 'the balloon timer does not poll')
        self.assertEqual(program.send(rig.WM_TIMER, 99, 0), 0)
        self.assertEqual([c.number(1) for c in program.relay('user32.SetSystemCursor')], [OCR_IBEAM])
        self.assertEqual(loaded_resources(program), [103])
        self.assertEqual(program.send(rig.WM_TIMER, rig.TIMER_POLL, 0), 0)
        self.assertEqual(len(program.relay('user32.SetSystemCursor')), 1, 'same window, same layout: no change')
        self.assertEqual(len(poll_ticks(program)), 1, 'only the tick sent here')
        self.assertEqual(program.close(), 0)


if __name__ == '__main__':
    rig.main()
