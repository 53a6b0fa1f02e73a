#!/usr/bin/env python3
"""One instance at a time, and the end of a Windows session: what a second
start and WM_ENDSESSION do to the running program, seen from outside."""
import rig

DEFAULTS = [('Flags', '3'), ('HotKeyModifier', '0'), ('HotKeyKey', '123'), ('LangFile', '')]

# Calls that a second instance must never make: it only finds the first
# instance's mutex and leaves.
UNTOUCHED = [
    'kernel32.CreateMutexA', 'kernel32.FindFirstFileA', 'kernel32.GetPrivateProfileStringA',
    'kernel32.GetPrivateProfileIntA', 'kernel32.WritePrivateProfileStringA', 'user32.RegisterClassA',
    'user32.CreateWindowExA', 'shell32.Shell_NotifyIconA', 'user32.SetSystemCursor',
    'user32.SystemParametersInfoA', 'advapi32.RegSetValueExA', 'user32.RegisterHotKey',
]


class SecondInstance(rig.TestCase):
    def test_a_second_instance_exits_with_1_and_leaves_the_first_alone(self):
        wine = self.prefix(desktop=True)
        app = wine.install()
        # Settings of the running (default) version, not the defaults: a
        # second instance that went on would load and rewrite them.
        app.write_ini('; written by hand\nFlags=1\nHotKeyModifier=0\nHotKeyKey=123\nLangFile=\n')
        other_copy = wine.install(rig.SPACED_FOLDER)
        first = wine.start(app)
        before = (app.ini_bytes(), app.stat_ini())

        starts = [
            ('same copy, no command line', app, ()),
            ('same copy, a command line', app, ('/exit', 'C:\\elsewhere\\OruQuelt.ini')),
            ('another copy of the program', other_copy, ()),
        ]
        for label, copy, args in starts:
            with self.subTest(label):
                second = wine.start(copy, args=args, wait=False, relay=['kernel32.OpenMutexA'] + UNTOUCHED)
                self.assertEqual(second.wait_exit(20), 1)
                opened = second.relay('kernel32.OpenMutexA')
                self.assertTrue(opened and opened[0].retval, 'the second instance found the mutex: %r' % opened)
                self.assertEqual([repr(c) for f in UNTOUCHED for c in second.relay(f)], [],
                                 'the second instance touched nothing')
                self.assertEqual(wine.probe('count', rig.MAIN_CLASS).number('count'), 1)
                self.assertEqual(wine.probe('find', 'main').handle(), first.hwnd)
                self.assertTrue(first.running)
                self.assertEqual(first.send(rig.WM_NULL), 0, 'the first instance still answers')
                self.assertEqual((app.ini_bytes(), app.stat_ini()), before, 'settings file untouched')
                self.assertFalse(other_copy.ini_exists())

        self.assertEqual(first.close(), 0)


class EndSession(rig.TestCase):
    def test_the_end_of_the_session_ends_the_program_and_saves(self):
        wine = self.prefix(desktop=True)
        for wparam, lparam in [(1, 0), (1, 0x40000001)]:
            with self.subTest(wparam=wparam, lparam='0x%08x' % lparam):
                app = wine.install('C:\\EndSession-%x' % lparam)
                program = wine.start(app)
                # A change held in memory only (the display mode) must reach the file.
                program.send(rig.WM_COMMAND, rig.IDM_AS_SYMBOLS, 0)
                self.assertFalse(app.ini_exists())
                self.assertEqual(program.send(rig.WM_ENDSESSION, wparam, lparam), 1)
                self.assertEqual(program.wait_exit(20), 0)
                self.assertEqual(app.ini_sections(), {'': [('Flags', '1')] + DEFAULTS[1:]},
                                 'file after the end of the session:\n%s' % app.ini_text())

    def test_a_cancelled_session_end_or_a_log_off_changes_nothing(self):
        wine = self.prefix(desktop=True)
        app = wine.install()
        program = wine.start(app)
        for wparam, lparam in [(0, 0), (1, rig.ENDSESSION_LOGOFF), (0, rig.ENDSESSION_LOGOFF), (1, 0xC0000001)]:
            with self.subTest(wparam=wparam, lparam='0x%08x' % lparam):
                self.assertEqual(program.send(rig.WM_ENDSESSION, wparam, lparam), 1)
                self.assertFalse(rig.wait_until(lambda: not program.running, timeout=1.5),
                                 'the program ended')
                self.assertEqual(wine.probe('find', 'main').handle(), program.hwnd)
                self.assertFalse(app.ini_exists(), 'nothing saved')
        self.assertEqual(program.close(), 0)
        self.assertEqual(app.ini_sections(), {'': DEFAULTS})


if __name__ == '__main__':
    rig.main()
