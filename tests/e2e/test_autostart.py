#!/usr/bin/env python3
"""Start with Windows as the running program keeps it: the "Oru Quelt" value
under the per-user Run key, written on the first run, and removed and written
again by the menu command; the path is in quotes when its folder has a space.
The menu command is posted to the main window (WM_COMMAND 40005), as the
tray menu sends it.
"""
import os

import rig


class StartWithWindows(rig.TestCase):
    def run_value(self, wine):
        return wine.reg_query(rig.RUN_KEY, rig.RUN_VALUE)

    def toggle(self, wine, program, before):
        """Posts the menu command and waits until the value is no longer before."""
        program.command(rig.IDM_AUTOSTART)
        rig.wait_until(lambda: self.run_value(wine) != before, timeout=10)
        return self.run_value(wine)

    def test_first_run_writes_the_value_and_the_menu_command_removes_and_writes_it(self):
        wine = self.prefix(desktop=True)
        for folder in (rig.DEFAULT_FOLDER, rig.SPACED_FOLDER):
            with self.subTest(folder=folder):
                wine.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)
                app = wine.install(folder)
                expected = rig.run_command(app)
                program = wine.start(app)
                self.assertEqual(expected, self.run_value(wine), 'the first run turns it on')

                self.assertIsNone(self.toggle(wine, program, expected), 'the command turns it off')
                self.assertEqual(expected, self.toggle(wine, program, None), 'and on again')

                # A value naming another copy reads as off: the command writes this path.
                other = 'C:\\Elsewhere\\OruQuelt.exe'
                wine.set_reg(rig.RUN_KEY, rig.RUN_VALUE, other)
                self.assertEqual(expected, self.toggle(wine, program, other))
                self.assertEqual(0, program.close())

                # With the settings file present, a later run leaves the value as it is.
                self.assertTrue(app.ini_exists())
                wine.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)
                program = wine.start(app)
                wine.probe('sleep', 1000)
                self.assertIsNone(self.run_value(wine), 'no settings file only on the first run')
                self.assertEqual(0, program.close())
                self.assertIsNone(self.run_value(wine))

    def test_a_start_without_a_settings_path_leaves_the_value_alone(self):
        # A folder so deep (248 characters with its backslashes) that the
        # settings path would not fit, with a short program name that still does.
        wine = self.prefix(desktop=True)
        for before in (None, 'C:\\Elsewhere\\OruQuelt.exe'):
            with self.subTest(before=before):
                name = 'deep-%d-' % (before is None)
                folder = 'C:\\' + name + 'x' * (248 - 4 - len(name))
                app = wine.install(folder)
                os.rename(app.unix_path(rig.EXE_NAME), app.unix_path('Q.exe'))
                app.exe = folder + '\\Q.exe'
                if before is None:
                    wine.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)
                else:
                    wine.set_reg(rig.RUN_KEY, rig.RUN_VALUE, before)
                program = wine.start(app)
                wine.probe('sleep', 1000)
                self.assertEqual(before, self.run_value(wine), 'not a first run')
                self.assertEqual(0, program.close())
                self.assertFalse(app.ini_exists())
                self.assertEqual(before, self.run_value(wine))

    def test_a_plain_path_from_an_earlier_version_reads_as_on(self):
        # The command reads the value first: a value it counts as this program
        # is deleted, anything else is overwritten.
        wine = self.prefix(desktop=True)
        app = wine.install(rig.SPACED_FOLDER)
        app.write_ini('Flags=3\nHotKeyModifier=0\nHotKeyKey=123\nLangFile=\n')
        cases = [
            ('plain path', app.exe, None),
            ('quoted path, other case', '"%s"' % app.exe.upper(), None),
            ('quoted path with arguments', '"%s" /min' % app.exe, rig.run_command(app)),
        ]
        program = wine.start(app)
        for what, value, after in cases:
            with self.subTest(what):
                wine.set_reg(rig.RUN_KEY, rig.RUN_VALUE, value)
                self.assertEqual(value, self.run_value(wine), 'the value as set')
                self.assertEqual(after, self.toggle(wine, program, value))
        self.assertEqual(0, program.close())

    def test_a_change_the_registry_refuses_gives_the_simple_beep(self):
        # Without the Run key the key cannot be opened for the change.
        wine = self.prefix(desktop=True)
        app = wine.install()
        app.write_ini('Flags=3\nHotKeyModifier=0\nHotKeyKey=123\nLangFile=\n')
        wine.delete_reg(rig.RUN_KEY)
        program = wine.start(app, relay=('user32.MessageBeep', 'advapi32.RegSetValueExA'),
                             relay_from=('OruQuelt.exe',))
        program.command(rig.IDM_AUTOSTART)
        beeps = rig.wait_until(lambda: program.relay('user32.MessageBeep'), timeout=10)
        self.assertEqual([0xFFFFFFFF], [c.number(0) for c in beeps])
        self.assertEqual([], program.relay('advapi32.RegSetValueExA'))
        self.assertTrue(program.running)
        self.assertEqual(0, program.close())
        self.assertIsNone(self.run_value(wine), 'the Run key is not made')


if __name__ == '__main__':
    rig.main()
