#!/usr/bin/env python3
"""The global hot key and the Hot Keys dialog of the running program.

The hot key is pressed for real (xdotool, on a Wine desktop that has the
focus); which combinations the program holds shows from outside, since the
probe cannot register a combination that another program holds (error 1409).
The dialog is opened by the Hot Keys command and driven through its controls
with the hot key control's own messages; the report of a combination that
is taken is the program's message box, read with WM_GETTEXT.

(The silent start with a taken hot key and WM_HOTKEY identifiers other than
the program's own are in test_spine_dispatch.py.)
"""
import rig

VK_F11, VK_F12 = 0x7A, 0x7B
MOD_ALT, MOD_CONTROL, MOD_SHIFT = 1, 2, 4
HOTKEYF_SHIFT, HOTKEYF_CONTROL, HOTKEYF_ALT = 1, 2, 4
HKM_SETHOTKEY, HKM_GETHOTKEY = 0x0401, 0x0402
BM_GETCHECK, BM_SETCHECK = 0x00F0, 0x00F1
IDOK, IDCANCEL = 1, 2
IDC_HOTKEY, IDC_HOTKEY_ENABLE = 1001, 1002
ERROR_HOTKEY_ALREADY_REGISTERED = 1409
DIALOG = 'dialog:Hot Keys'
BOX = 'dialog:Oru Quelt'
FAILED_TEMPLATE = 'Cant set hot key [%s].\nMay be, another applications already used this hot key.'


def ini(flags, modifiers=0, key=VK_F12, lang_file=''):
    return 'Flags=%d\nHotKeyModifier=%d\nHotKeyKey=%d\nLangFile=%s\n' % (flags, modifiers, key, lang_file)


class HotKeyCase(rig.TestCase):
    screen = '800x600'
    relay = ('user32.RegisterHotKey', 'user32.UnregisterHotKey', 'user32.MessageBeep', 'user32.MessageBoxA')

    def start(self, settings, lang=None):
        wine = self.prefix(desktop=True)
        app = wine.install()
        if lang is not None:
            with open(app.unix_path('test.lng'), 'wb') as f:
                f.write(lang)
            settings = settings.replace('LangFile=\n', 'LangFile=%s\\test.lng\n' % app.folder)
        app.write_ini(settings)
        program = wine.start(app, relay=self.relay, relay_from=('OruQuelt.exe',))
        return wine, app, program

    def held(self, wine, modifiers, key):
        """Whether someone holds the combination: the probe cannot take it."""
        result = wine.probe('tryhotkey', modifiers, key, check=False)
        if result.value('registered') == '1':
            return False
        self.assertIn('error %d' % ERROR_HOTKEY_ALREADY_REGISTERED, ' '.join(result.lines),
                      'the probe was refused for another reason')
        return True

    def registrations(self, program):
        return [(c.number(1), c.number(2), c.number(3), c.retval) for c in program.relay('user32.RegisterHotKey')]

    def settings(self, app):
        return dict(app.ini_sections()[''])

    def open_dialog(self, wine, program):
        program.command(rig.IDM_HOTKEYS)
        wine.probe('wait', DIALOG, 10000)

    def control_value(self, wine):
        return wine.probe('send', DIALOG + '@%d' % IDC_HOTKEY, HKM_GETHOTKEY, 0, 0).number('result')

    def set_controls(self, wine, value, checked):
        wine.probe('send', DIALOG + '@%d' % IDC_HOTKEY, HKM_SETHOTKEY, value, 0, ';',
                   'send', DIALOG + '@%d' % IDC_HOTKEY_ENABLE, BM_SETCHECK, 1 if checked else 0, 0)

    def press(self, wine, button):
        wine.probe('post', DIALOG, rig.WM_COMMAND, button, 0)
        wine.probe('gone', DIALOG, 5000)

    def wait_saved(self, app, flags):
        # Read while the program writes it, the file may not hold the section yet.
        rig.wait_until(lambda: dict(app.ini_sections().get('', [])).get('Flags') == str(flags), timeout=10)
        return self.settings(app)


class HotKeyAtStart(HotKeyCase):
    def test_wanted_hot_key_is_held_and_a_key_press_switches_the_indicator(self):
        wine, app, program = self.start(ini(7))
        rig.wait_until(lambda: self.registrations(program), timeout=5)
        self.assertEqual([(rig.HOTKEY_ID, 0, VK_F12, 1)], self.registrations(program))
        self.assertTrue(self.held(wine, 0, VK_F12), 'F12 is the program\'s while it runs')

        # A real key press: Enable is toggled off and the settings are saved.
        self.display.xdotool('key', 'F12')
        self.assertEqual('6', self.wait_saved(app, 6)['Flags'], 'the indicator went off and was saved')
        self.display.xdotool('key', 'F12')
        self.assertEqual('7', self.wait_saved(app, 7)['Flags'], 'and on again')

        self.assertEqual(0, program.close())
        self.assertFalse(self.held(wine, 0, VK_F12), 'the exit lets F12 go')

    def test_unwanted_hot_key_is_not_registered(self):
        wine, app, program = self.start(ini(3))
        wine.probe('sleep', 1000)
        self.assertEqual([], self.registrations(program))
        self.assertFalse(self.held(wine, 0, VK_F12))
        self.assertEqual(0, program.close())


class HotKeysDialog(HotKeyCase):
    def test_ok_stores_the_combination_registers_it_and_saves(self):
        wine, app, program = self.start(ini(3))
        self.open_dialog(wine, program)
        self.assertEqual(VK_F12, self.control_value(wine), 'the stored F12 without modifiers')
        self.assertEqual(0, wine.probe('send', DIALOG + '@%d' % IDC_HOTKEY_ENABLE, BM_GETCHECK, 0, 0).number('result'))

        # The dialog is the template's, in the middle of the desktop.
        texts = {int(w[0]): (rig.unquote(w[w.index('class') + 1]), rig.unquote(w[-1]))
                 for w in wine.probe('texts', DIALOG).words('control')}
        self.assertEqual({IDC_HOTKEY: 'msctls_hotkey32', IDC_HOTKEY_ENABLE: 'Button', IDOK: 'Button',
                          IDCANCEL: 'Button', 65535: 'Static'},
                         {k: v[0] for k, v in texts.items()})
        self.assertEqual(('Enable the hot key', 'OK', '&Cancel', 'Hot Key (Enable/Disable Oru Quelt)'),
                         (texts[IDC_HOTKEY_ENABLE][1], texts[IDOK][1], texts[IDCANCEL][1], texts[65535][1]))
        left, top, right, bottom = [int(n) for n in wine.probe('info', DIALOG).value('rect').split()[:4]]
        self.assertEqual((self.display.width // 2 - (right - left) // 2,
                          self.display.height // 2 - (bottom - top) // 2), (left, top), 'centred')

        self.set_controls(wine, ((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 8) | VK_F11, True)
        self.press(wine, IDOK)
        self.assertEqual({'Flags': '7', 'HotKeyModifier': str(MOD_CONTROL | MOD_SHIFT), 'HotKeyKey': str(VK_F11)},
                         {k: v for k, v in self.wait_saved(app, 7).items() if k != 'LangFile'})
        self.assertEqual([(rig.HOTKEY_ID, MOD_CONTROL | MOD_SHIFT, VK_F11, 1)], self.registrations(program))
        self.assertTrue(self.held(wine, MOD_CONTROL | MOD_SHIFT, VK_F11))
        self.assertFalse(self.held(wine, 0, VK_F12))

        # The new combination pressed for real switches the indicator (not
        # Control+Alt+F11 here: the X server's keymap takes that for a switch
        # of virtual terminal).
        self.display.xdotool('key', 'ctrl+shift+F11')
        self.assertEqual('6', self.wait_saved(app, 6)['Flags'])
        self.assertEqual([], program.relay('user32.MessageBoxA'))
        self.assertEqual(0, program.close())

    def test_cancel_keeps_the_settings_but_registers_again_and_saves(self):
        wine, app, program = self.start(ini(7, MOD_SHIFT, VK_F11))
        rig.wait_until(lambda: self.registrations(program), timeout=5)
        self.open_dialog(wine, program)
        self.assertFalse(self.held(wine, MOD_SHIFT, VK_F11), 'out of force while the dialog is open')
        self.assertEqual((HOTKEYF_SHIFT << 8) | VK_F11, self.control_value(wine))

        self.set_controls(wine, (HOTKEYF_ALT << 8) | VK_F12, False)
        self.press(wine, IDCANCEL)
        saved = self.wait_saved(app, 7)
        self.assertEqual((str(MOD_SHIFT), str(VK_F11)), (saved['HotKeyModifier'], saved['HotKeyKey']))
        self.assertEqual([(rig.HOTKEY_ID, MOD_SHIFT, VK_F11, 1)] * 2, self.registrations(program))
        self.assertTrue(self.held(wine, MOD_SHIFT, VK_F11), 'in force again after Cancel')
        self.assertEqual(0, program.close())

    def test_ok_with_the_box_unticked_leaves_the_hot_key_out_of_force(self):
        wine, app, program = self.start(ini(7))
        rig.wait_until(lambda: self.registrations(program), timeout=5)
        self.open_dialog(wine, program)
        self.set_controls(wine, VK_F12, False)
        self.press(wine, IDOK)
        self.assertEqual('3', self.wait_saved(app, 3)['Flags'])
        self.assertEqual(1, len(self.registrations(program)), 'no registration after the dialog')
        self.assertFalse(self.held(wine, 0, VK_F12))
        self.assertEqual(0, program.close())


class TakenAfterDialog(HotKeyCase):
    def report(self, wine, program):
        """The message box's text, and the beep before it; dismisses the box."""
        wine.probe('wait', BOX, 10000)
        texts = {int(w[0]): rig.unquote(w[-1]) for w in wine.probe('texts', BOX).words('control')}
        text = texts.get(65535)
        self.assertTrue(program.running, 'the program runs on under its message box')
        beeps = [c.number(0) for c in program.relay('user32.MessageBeep')]
        wine.probe('post', BOX, rig.WM_COMMAND, IDOK, 0)
        wine.probe('gone', BOX, 5000)
        return text, beeps

    def test_a_combination_held_by_another_program_is_reported(self):
        wine, app, program = self.start(ini(3, MOD_CONTROL | MOD_ALT, VK_F12))
        holder = wine.probe_background('hotkey', MOD_CONTROL | MOD_ALT, VK_F12, 120)
        self.assertEqual('1', holder.wait_line('registered'))

        self.open_dialog(wine, program)
        self.assertEqual(((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_F12, self.control_value(wine))
        self.set_controls(wine, ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8) | VK_F12, True)
        self.press(wine, IDOK)

        text, beeps = self.report(wine, program)
        self.assertEqual(FAILED_TEMPLATE % 'Control+Alt+F12', text)
        self.assertEqual([0xFFFFFFFF], beeps, 'one simple beep')
        calls = program.relay('user32.MessageBoxA')
        self.assertEqual(1, len(calls))
        self.assertEqual(0x40020, calls[0].number(3), 'OK, question icon, topmost')
        self.assertEqual(program.hwnd, calls[0].number(0), 'owned by the main window')

        # The wish and the combination are kept and saved; the program runs on.
        saved = self.wait_saved(app, 7)
        self.assertEqual((str(MOD_CONTROL | MOD_ALT), str(VK_F12)), (saved['HotKeyModifier'], saved['HotKeyKey']))
        holder.stop()
        self.assertFalse(self.held(wine, MOD_CONTROL | MOD_ALT, VK_F12), 'the program holds nothing')
        self.assertEqual(0, program.close())

    def test_a_translated_template_is_shown_as_text_never_used_as_a_format(self):
        template = b'%n%n%n%n%s [%s] %d %x %p %S %%s %'
        lang = b'[General]\r\nLANGUAGE=Hostile\r\n[Strings]\r\n6=' + template + b'\r\n'
        wine, app, program = self.start(ini(3, MOD_SHIFT, VK_F12), lang=lang)
        holder = wine.probe_background('hotkey', MOD_SHIFT, VK_F12, 120)
        self.assertEqual('1', holder.wait_line('registered'))

        self.open_dialog(wine, program)
        self.set_controls(wine, (HOTKEYF_SHIFT << 8) | VK_F12, True)
        self.press(wine, IDOK)
        text, _ = self.report(wine, program)
        self.assertEqual('%n%n%n%nShift+F12 [%s] %d %x %p %S %%s %', text)
        holder.stop()
        self.assertEqual(0, program.close())


if __name__ == '__main__':
    rig.main()
