#!/usr/bin/env python3
"""The tray menu's default item (drawn bold) under a language file: Enable is
the default in every language, whether or not the file's MenuTray section
names it, and the file's other texts, the submenus and the marks stay.

As in test_tray_menu.py the menu is read from Wine's +menu trace, which marks
the default item with "default" in its state, and it is closed before the
program is asked to end.
"""
import time

import rig
from wine_trace import drawn_popups

VK_ESCAPE = 0x1B
OPTIONS_POSITION, LANGUAGE_POSITION = 6, 7

# Name, language file (None: English, no file), expected texts by identifier
# (a popup by its position) with the indicator on and no hot key.
CASES = [
    ('english', None,
     {rig.IDM_ENABLE: 'Disable', rig.IDM_EXIT: 'E&xit', OPTIONS_POSITION: 'Options'}),
    ('names-enable',
     b'[Strings]\r\n8=Switch off\r\n'
     b'[MenuTray]\r\nID40001=Switch on\r\nID40004=&Quit\r\nSUB6=Settings\r\n',
     {rig.IDM_ENABLE: 'Switch off', rig.IDM_EXIT: '&Quit', OPTIONS_POSITION: 'Settings'}),
    ('leaves-enable-out',
     b'[MenuTray]\r\nID40004=&Quit\r\nSUB6=Settings\r\nSUB7=Tongue\r\n',
     {rig.IDM_ENABLE: 'Disable', rig.IDM_EXIT: '&Quit', OPTIONS_POSITION: 'Settings',
      LANGUAGE_POSITION: 'Tongue'}),
]


class DefaultItem(rig.TestCase):
    screen = '800x600'

    def wait_tray_popup(self, program, start, timeout=15):
        deadline = time.monotonic() + timeout
        while True:
            popups = drawn_popups(program.trace_text()[start:])
            if popups and any(item.id == rig.IDM_ENABLE for item in popups[0]):
                time.sleep(0.3)   # let the drawing finish
                return drawn_popups(program.trace_text()[start:])[0]
            if time.monotonic() > deadline:
                self.fail('the tray popup was not drawn within %d s' % timeout)
            time.sleep(0.2)

    def test_enable_is_the_default_item_in_every_language(self):
        wine = self.prefix(version='winxp', desktop=True)
        for name, lang, expected in CASES:
            with self.subTest(case=name):
                app = wine.install('C:\\Default-' + name)
                lang_file = ''
                if lang is not None:
                    with open(app.unix_path('test.lng'), 'wb') as f:
                        f.write(lang)
                    lang_file = app.folder + '\\test.lng'
                app.write_ini('[WindowsXP]\r\nFlags=3\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\n'
                              'LangFile=%s\r\n' % lang_file)
                program = wine.start(app, channels=('menu',))
                try:
                    wine.probe('cursorpos', 400, 330)
                    program.post(rig.WM_TRAY_CALLBACK, 1, rig.WM_RBUTTONUP)
                    wine.probe('wait', 'menu', 10000)
                    tray = self.wait_tray_popup(program, 0)
                finally:
                    wine.probe('keys', 'menu', VK_ESCAPE, check=False)
                    wine.probe('gone', 'menu', 5000, check=False)
                    program.command(rig.IDM_EXIT)
                    self.assertEqual(0, program.wait_exit())

                defaults = [(item.id, item.text) for item in tray if 'default' in item.states]
                self.assertEqual([(rig.IDM_ENABLE, expected[rig.IDM_ENABLE])], defaults,
                                 'the one default item; drawn: %r' % tray)
                for key, text in expected.items():
                    if key < 100:
                        item = tray[key]
                        self.assertTrue(item.popup, 'position %d still opens its submenu: %r' % (key, item))
                    else:
                        item = [i for i in tray if i.id == key][0]
                    self.assertEqual(text, item.text, 'item %d' % key)
                self.assertFalse([i for i in tray if i.id != 0 and i.states & {'check', 'grey'}],
                                 'no marks on the tray popup\'s items')


if __name__ == '__main__':
    rig.main()
