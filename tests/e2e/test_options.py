#!/usr/bin/env python3
"""The two option switches as the running program drives them: Other
Languages (a tag made for a keyboard language outside the sixteen) and Caps
Lock (a mark on the cursor while Caps Lock is on); both made at the size the
cursors are drawn at for the display scale; their check marks in the Options
popup and their keys in the settings file.

Under Wine every thread's layout follows the program's locale, so the locale
chooses the language of the window under the pointer. Caps Lock is pressed
for real: keybd_event from the probe, another process of the same prefix,
switches the toggle bit that the program's GetKeyState sees (an xdotool key
press does not, without a focused Wine window). What a made or marked cursor
looks like cannot be read from outside the program's process; the unit tests
read those pixels, and the contact sheet shows them."""
import rig
from indicator_trace import (OCR_IBEAM, calls_per_tick, installs, is_restore, later_restores, loaded_resources,
                             poll_ticks, restores, wait_ticks)
from wine_trace import drawn_popups

TRACED = ['user32.LoadImageA', 'user32.SetSystemCursor', 'user32.SystemParametersInfoA',
          'user32.CreateIconFromResourceEx', 'user32.GetKeyState']
VK_ESCAPE, VK_RIGHT, VK_DOWN = 0x1B, 0x27, 0x28

# Locale and the layouts Wine gives the program under it: languages outside
# the sixteen. Japanese comes behind an input method under Wine 8
# (0xE0010411), as the plain keyboard under Wine 10 (0x04110411).
OTHER_LANGUAGES = [
    ('it_IT.UTF-8', ('0x04100410',)),
    ('pt_BR.UTF-8', ('0x04160416',)),
    ('tr_TR.UTF-8', ('0x041f041f',)),
    ('ja_JP.UTF-8', ('0xe0010411', '0x04110411')),
]


def settings_text(other_languages, caps_lock, flags=3):
    return ('[WindowsXP]\r\nFlags=%d\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\nLangFile=\r\n'
            'OtherLanguages=%s\r\nCapsLock=%s\r\n' % (flags, other_languages, caps_lock))


def made_cursors(program):
    return program.relay('user32.CreateIconFromResourceEx')


def key_state_calls(program):
    return [c for c in program.relay('user32.GetKeyState') if c.number(0) == 0x14]  # VK_CAPITAL


class OtherLanguages(rig.TestCase):
    def test_off_gives_the_users_cursors_back_on_installs_a_made_tag(self):
        wine = self.prefix(version='winxp')
        for locale, layouts in OTHER_LANGUAGES:
            with self.subTest(locale=locale):
                self.assertIn(wine.probe('layout', locale=locale).value('layout'), layouts)
                for switch in ('0', '1'):
                    app = wine.install('C:\\Other-%s-%s' % (locale.split('.')[0], switch))
                    app.write_ini(settings_text(switch, '0'))
                    program = wine.start(app, locale=locale, relay=TRACED)
                    wait_ticks(self, program, 8)
                    if switch == '0':
                        per_tick = calls_per_tick(program, is_restore)
                        self.assertEqual(set(per_tick), {1}, 'off: a restore on every tick: %r' % per_tick)
                        self.assertEqual(installs(program), [])
                    else:
                        self.assertEqual([c.number(1) for c in installs(program)], [OCR_IBEAM],
                                         'on: one install, then none while nothing changes')
                        self.assertEqual(len(made_cursors(program)), 1, 'the tag is made once')
                        self.assertEqual(later_restores(program), [])
                    self.assertEqual(loaded_resources(program), [], 'no flag or letter-tag cursor loaded')
                    self.assertEqual(key_state_calls(program), [], 'Caps Lock off: the key is never asked')
                    self.assertEqual(program.close(), 0)
                    saved = dict(app.ini_sections()['WindowsXP'])
                    self.assertEqual((saved['OtherLanguages'], saved['CapsLock']), (switch, '0'))

    def test_switching_on_while_running_installs_at_the_next_tick(self):
        locale = 'it_IT.UTF-8'
        wine = self.prefix(version='winxp')
        app = wine.install()
        app.write_ini(settings_text('0', '0'))
        program = wine.start(app, locale=locale, relay=TRACED)
        wait_ticks(self, program, 3)
        self.assertEqual(installs(program), [])
        program.command(rig.IDM_OTHER_LANGUAGES)
        self.assertTrue(rig.wait_until(lambda: len(installs(program)) >= 1, timeout=10),
                        'no install after switching on; trace in %s' % program.trace_path)
        program.command(rig.IDM_OTHER_LANGUAGES)
        before = len(restores(program))
        self.assertTrue(rig.wait_until(lambda: len(restores(program)) > before, timeout=10),
                        'no restore after switching off')
        program.command(rig.IDM_OTHER_LANGUAGES)
        self.assertTrue(rig.wait_until(lambda: len(installs(program)) >= 2, timeout=10))
        self.assertEqual(len(made_cursors(program)), 1, 'the kept tag, not a new one')
        self.assertEqual(program.close(), 0)
        self.assertEqual(dict(app.ini_sections()['WindowsXP'])['OtherLanguages'], '1', 'saved at exit')


class CapsLock(rig.TestCase):
    def test_pressing_caps_lock_changes_the_cursor_over_the_same_window(self):
        wine = self.prefix(version='winxp')
        app = wine.install()
        app.write_ini(settings_text('0', '1'))
        program = wine.start(app, relay=TRACED)
        wait_ticks(self, program, 3)
        self.assertEqual(len(installs(program)), 1, 'Caps Lock off: the plain flag')
        self.assertEqual(loaded_resources(program), [104])

        pressed = wine.probe('capslock').number('capslock')
        self.assertEqual(pressed, 1, 'the probe sees Caps Lock on after its press')
        self.assertTrue(rig.wait_until(lambda: len(installs(program)) >= 2, timeout=10),
                        'no install after Caps Lock went on; trace in %s' % program.trace_path)
        answered = [c for c in key_state_calls(program) if c.retval is not None]
        self.assertEqual(answered[-1].retval & 1, 1, 'the program sees the toggle bit')
        self.assertEqual(len(made_cursors(program)), 1, 'the marked flag is made')
        wait_ticks(self, program, 5)
        self.assertEqual(len(installs(program)), 2, 'one install per change')
        per_tick = calls_per_tick(program, lambda c: c.function == 'GetKeyState' and c.number(0) == 0x14)
        self.assertEqual(set(per_tick), {1}, 'the key is asked once a tick: %r' % per_tick)

        self.assertEqual(wine.probe('capslock').number('capslock'), 0)
        self.assertTrue(rig.wait_until(lambda: len(installs(program)) >= 3, timeout=10),
                        'no install after Caps Lock went off')
        self.assertEqual(wine.probe('capslock').number('capslock'), 1)
        self.assertTrue(rig.wait_until(lambda: len(installs(program)) >= 4, timeout=10))
        self.assertEqual(len(made_cursors(program)), 1, 'the marked flag is kept, not made again')
        self.assertEqual(loaded_resources(program), [104], 'the plain flag is loaded once')
        self.assertEqual(later_restores(program), [])
        wine.probe('capslock')  # leave the prefix's Caps Lock off
        self.assertEqual(program.close(), 0)
        self.assertEqual(dict(app.ini_sections()['WindowsXP'])['CapsLock'], '1')

    def test_with_the_option_off_the_key_is_never_asked(self):
        wine = self.prefix(version='winxp')
        app = wine.install()
        app.write_ini(settings_text('1', '0'))
        program = wine.start(app, relay=TRACED)
        wait_ticks(self, program, 3)
        self.assertEqual(wine.probe('capslock').number('capslock'), 1)
        wait_ticks(self, program, 5)
        self.assertEqual(wine.probe('capslock').number('capslock'), 0)
        wait_ticks(self, program, 3)
        self.assertEqual(len(installs(program)), 1, 'Caps Lock makes no difference')
        self.assertEqual(key_state_calls(program), [])
        self.assertEqual(made_cursors(program), [], 'English needs no made tag')
        self.assertEqual(program.close(), 0)


class DisplayScale(rig.TestCase):
    def test_tags_and_marks_are_made_at_the_size_the_cursors_are_drawn(self):
        # LogPixels 144 and 192: Wine's cursor width 48 and 64, the sizes the
        # program draws its cursors at (see test_display_scale.py).
        for dpi, size in ((144, 48), (192, 64)):
            with self.subTest(dpi=dpi):
                wine = self.prefix(version='winxp')
                wine.set_reg('HKCU\\Control Panel\\Desktop', 'LogPixels', dpi, 'REG_DWORD')
                app = wine.install()
                app.write_ini(settings_text('1', '1'))
                program = wine.start(app, locale='tr_TR.UTF-8', relay=TRACED)
                wait_ticks(self, program, 3)
                self.assertEqual(wine.probe('capslock').number('capslock'), 1)
                self.assertTrue(rig.wait_until(lambda: len(installs(program)) >= 2, timeout=10),
                                'no install after Caps Lock went on; trace in %s' % program.trace_path)
                wine.probe('capslock')
                # The plain tag, then the marked one, each made once at the size.
                made = [(c.number(4), c.number(5)) for c in made_cursors(program)]
                self.assertEqual(made, [(size, size), (size, size)], 'CreateIconFromResourceEx sizes')
                self.assertEqual(program.close(), 0)


class Menu(rig.TestCase):
    screen = '800x600'

    def open_options(self, wine, program):
        wine.probe('cursorpos', 400, 330)
        program.post(rig.WM_TRAY_CALLBACK, 1, rig.WM_RBUTTONUP)
        wine.probe('wait', 'menu', 10000)
        wine.probe('keys', 'menu', *([VK_DOWN] * 5 + [VK_RIGHT]))

    def drawn_options(self, program, popups_before):
        def options():
            popups = drawn_popups(program.trace_text())
            return popups[popups_before + 1] if len(popups) > popups_before + 1 else None
        self.assertTrue(rig.wait_until(lambda: options() is not None and len(options()) == 10, timeout=15),
                        'the Options popup was not drawn; trace in %s' % program.trace_path)
        return {item.id: item for item in options()}

    def close_menu(self, wine):
        for _ in range(2):
            wine.probe('keys', 'menu', VK_ESCAPE, check=False)
            rig.wait_until(lambda: False, timeout=0.3)
        wine.probe('gone', 'menu', 5000)

    def test_check_marks_follow_the_switches_and_the_keys_are_saved(self):
        wine = self.prefix(version='winxp', desktop=True)
        app = wine.install()
        app.write_ini(settings_text('1', '0'))
        program = wine.start(app, channels=('menu',))

        self.open_options(wine, program)
        options = self.drawn_options(program, 0)
        self.assertIn('check', options[rig.IDM_OTHER_LANGUAGES].states)
        self.assertNotIn('radio', options[rig.IDM_OTHER_LANGUAGES].types, 'a check mark, not a radio mark')
        self.assertNotIn('check', options[rig.IDM_CAPS_LOCK].states)
        self.assertEqual(('Other Languages', 'Caps Lock'),
                         (options[rig.IDM_OTHER_LANGUAGES].text, options[rig.IDM_CAPS_LOCK].text))
        self.close_menu(wine)

        # Both switched by their commands: the marks follow at the next opening.
        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_OTHER_LANGUAGES))
        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_CAPS_LOCK))
        self.assertEqual(dict(app.ini_sections()['WindowsXP'])['CapsLock'], '0', 'a switch alone writes nothing')
        popups_before = len(drawn_popups(program.trace_text()))
        self.open_options(wine, program)
        options = self.drawn_options(program, popups_before)
        self.assertNotIn('check', options[rig.IDM_OTHER_LANGUAGES].states)
        self.assertIn('check', options[rig.IDM_CAPS_LOCK].states)
        self.assertNotIn('radio', options[rig.IDM_CAPS_LOCK].types)
        self.close_menu(wine)

        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())
        saved = app.ini_sections()['WindowsXP']
        self.assertEqual([('OtherLanguages', '0'), ('CapsLock', '1')], saved[-2:], 'saved at exit, 1 or 0')

    def test_at_the_text_cursor_is_a_check_item_saved_as_its_key(self):
        wine = self.prefix(version='winxp', desktop=True)
        app = wine.install()
        app.write_ini(settings_text('0', '0'))
        program = wine.start(app, channels=('menu',))

        # Off at first and not greyed: Wine has GetGUIThreadInfo.
        self.open_options(wine, program)
        options = self.drawn_options(program, 0)
        item = options[rig.IDM_TEXT_CURSOR]
        self.assertEqual('At the Text Cursor', item.text)
        self.assertNotIn('check', item.states)
        self.assertNotIn('grey', item.states)
        self.close_menu(wine)

        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_TEXT_CURSOR))
        self.assertNotIn('TextCursor', dict(app.ini_sections()['WindowsXP']), 'a switch alone writes nothing')
        popups_before = len(drawn_popups(program.trace_text()))
        self.open_options(wine, program)
        item = self.drawn_options(program, popups_before)[rig.IDM_TEXT_CURSOR]
        self.assertIn('check', item.states)
        self.assertNotIn('radio', item.types, 'a check mark, not a radio mark')
        self.close_menu(wine)

        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())
        saved = app.ini_sections()['WindowsXP']
        self.assertEqual([('OtherLanguages', '0'), ('CapsLock', '0'), ('TextCursor', '1')], saved[-3:],
                         'saved at exit; the other two keep their 0')

if __name__ == '__main__':
    rig.main()
