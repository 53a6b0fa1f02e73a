#!/usr/bin/env python3
"""The Language popup of the running program, with the shipped language files
beside it, on a Wine desktop with a taskbar, in a Russian locale (so that the
program's ANSI code page is 1251, that of russian.lng).

The menu lives in the program's process, where no other process can read it:
Wine's +menu channel prints every item it draws (identifier, marks, text),
which is what these tests look at. The tray tip shows in the relay trace as
the conversion shell32 makes of it inside Shell_NotifyIconA. The menu is
always closed before the program is asked to end (Wine loses the quit message
of a program whose tray menu is still open).
"""
import os
import re

import rig
from tray_popup import TrayPopups
from wine_trace import ansi_text

LOCALE = 'ru_RU.UTF-8'
_TIP = re.compile(r'MultiByteToWideChar\([^"]*"(Oru Quelt - (?:[^"\\]|\\.)*)"')


def language_file_values(path, section):
    """{key: value} of one section of a shipped language file (code page 1251)."""
    values, current = {}, None
    with open(path, 'rb') as f:
        for raw in f.read().decode('cp1251').splitlines():
            line = raw.strip()
            if line.startswith('[') and line.endswith(']'):
                current = line[1:-1].strip().lower()
            elif current == section.lower() and '=' in line and not line.startswith(';'):
                key, _, value = line.partition('=')
                values[key.strip().upper()] = value.strip()
    return values


class LanguageMenu(TrayPopups, rig.TestCase):
    screen = '800x600'

    def start_program(self):
        wine = self.prefix(version='winxp', desktop=True, locale=LOCALE)
        app = wine.install()
        app.write_ini('[WindowsXP]\r\nFlags=3\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\nLangFile=\r\n')
        program = wine.start(app, channels=('menu',), relay=('kernel32.MultiByteToWideChar',),
                             relay_from=('shell32',))
        return wine, app, program

    def tips(self, program):
        return [ansi_text(m.group(1), rig.ansi_code_page(LOCALE)) for m in _TIP.finditer(program.trace_text())]

    def test_choosing_a_file_translates_menu_and_tip_and_is_saved(self):
        wine, app, program = self.start_program()
        stage = rig.stage_dir()
        files = sorted(name for name in os.listdir(stage) if name.lower().endswith('.lng'))
        self.assertIn('russian.lng', files)
        before = app.ini_bytes()

        # Every shipped file after "English", named after its file, none current.
        tray, language = self.open_language_popup(wine, program)
        self.assertEqual((rig.IDM_LANG_DEFAULT, 'English', True),
                         (language[0].id, language[0].text, language[0].marked), language)
        self.assertEqual(sorted(name[:-4].capitalize() for name in files),
                         sorted(item.text for item in language[1:]))
        self.assertEqual(list(range(rig.IDM_LANG_FIRST, rig.IDM_LANG_FIRST + len(files))),
                         [item.id for item in language[1:]])
        self.assertFalse(any(item.marked for item in language[1:]), language)

        # Choose Russian with the keyboard: Down from "English" to its item, Enter.
        position = [item.text for item in language].index('Russian')
        self.choose_language_item(wine, language, 'Russian')
        self.assertEqual(before, app.ini_bytes(), 'a language choice alone writes nothing')

        # At the next opening the menu speaks Russian and marks the file.
        menu_texts = language_file_values(os.path.join(stage, 'russian.lng'), 'MenuTray')
        strings = language_file_values(os.path.join(stage, 'russian.lng'), 'Strings')
        general = language_file_values(os.path.join(stage, 'russian.lng'), 'General')
        tray, language = self.open_language_popup(wine, program)
        drawn = {item.id: item.text for item in tray}
        for command in (rig.IDM_ABOUT, rig.IDM_WEBSITE, rig.IDM_SUPPORT, rig.IDM_EXIT):
            self.assertEqual(menu_texts['ID%d' % command], drawn[command], 'item %d' % command)
        self.assertEqual(strings['8'], drawn[rig.IDM_ENABLE], 'Enable item while on: string 8')
        russian = [item for item in language if item.id == language[position].id][0]
        self.assertEqual(general['LANGUAGE'], russian.text, 'the current file is named by its LANGUAGE')
        self.assertEqual([russian.id], [item.id for item in language if item.marked], language)
        # The open menu, cropped, into the artifacts (and docs/ for the README).
        self.cropped_screenshot('tray-menu-translated', wine.visible_rects('#32768'))
        self.close_menu(wine, 2)

        # The tip speaks Russian when it is next rebuilt; Enable also saves the choice.
        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_ENABLE))
        tip = rig.wait_until(lambda: self.tips(program)[-1:], timeout=10)
        self.assertEqual('Oru Quelt - %s\n%s' % (strings['3'], rig.resource_text('ORU_SITE_HOST')), tip[0])
        self.assertEqual('C:\\OruQuelt\\russian.lng', dict(app.ini_sections()['WindowsXP'])['LangFile'])

        # "English" (taken by the language menu: the command's result is 1) empties it at exit.
        self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_LANG_DEFAULT))
        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())
        self.assertEqual('', dict(app.ini_sections()['WindowsXP'])['LangFile'])


if __name__ == '__main__':
    rig.main()
