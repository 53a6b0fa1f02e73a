#!/usr/bin/env python3
"""Messages from outside that the main window turns into commands, and the
hot key that another program holds when this one starts."""
import rig
from indicator_trace import later_restores

VK_F12 = 0x7B
DEFAULTS = [('Flags', '3'), ('HotKeyModifier', '0'), ('HotKeyKey', '123'), ('LangFile', '')]


class HotKeyMessage(rig.TestCase):
    def test_only_the_programs_own_hot_key_identifier_switches_the_indicator(self):
        wine = self.prefix(desktop=True)
        app = wine.install()
        program = wine.start(app, relay=['user32.SystemParametersInfoA'])
        for identifier in (0, 2, 0xB0B):
            with self.subTest(identifier=identifier):
                program.send(rig.WM_HOTKEY, identifier, VK_F12 << 16)
                self.assertFalse(app.ini_exists(), 'no command ran, so nothing was saved')
                self.assertEqual(later_restores(program), [], 'only the restore at start')

        # Identifier 1 is the Enable command: the indicator goes off, the
        # cursors come back at once and the settings are saved.
        program.send(rig.WM_HOTKEY, rig.HOTKEY_ID, VK_F12 << 16)
        self.assertEqual(app.ini_sections(), {'': [('Flags', '2')] + DEFAULTS[1:]},
                         'file after the hot key:\n%s' % app.ini_text())
        self.assertEqual(len(later_restores(program)), 1)
        self.assertEqual(program.close(), 0)


class HotKeyTakenAtStart(rig.TestCase):
    def test_a_hot_key_held_by_another_program_fails_silently(self):
        wine = self.prefix(desktop=True)
        holder = wine.probe_background('hotkey', 0, VK_F12, 60)
        self.assertEqual(holder.wait_line('registered'), '1')
        app = wine.install()
        app.write_ini('Flags=7\nHotKeyModifier=0\nHotKeyKey=123\nLangFile=\n')
        program = wine.start(app, relay=['user32.RegisterHotKey', 'user32.MessageBoxA', 'user32.MessageBeep'])

        attempts = rig.wait_until(lambda: program.relay('user32.RegisterHotKey'), timeout=5)
        self.assertEqual([(c.number(1), c.number(2), c.number(3), c.retval) for c in attempts],
                         [(rig.HOTKEY_ID, 0, VK_F12, 0)], 'one registration, refused')
        wine.probe('sleep', 1000)
        self.assertEqual(wine.probe('count', '#32770').number('count'), 0, 'no message box')
        self.assertEqual(program.relay('user32.MessageBoxA') + program.relay('user32.MessageBeep'), [])
        self.assertTrue(program.running)

        # The program does not try again later: once the holder lets go the key is free.
        holder.stop()
        self.assertEqual(wine.probe('tryhotkey', 0, VK_F12).value('registered'), '1')
        self.assertEqual(len(program.relay('user32.RegisterHotKey')), 1)
        self.assertEqual(program.close(), 0)
        self.assertEqual(app.ini_sections()[''][0], ('Flags', '7'), 'the wish for the hot key is kept')


if __name__ == '__main__':
    rig.main()
