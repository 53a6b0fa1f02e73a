#!/usr/bin/env python3
"""The program in folders whose names the ANSI code page spells oddly, on the
NT line (Windows XP) under a Western code page (1252, locale de_DE.UTF-8) and
a double-byte one (932, ja_JP.UTF-8).

An ANSI function spells a character the code page lacks as "?" (a Cyrillic
folder: C:\\acc\\?????\\, which names nothing) or as a look-alike (best fit:
C:\\acc\\Łódź\\ as C:\\acc\\Lódz\\, which may be another folder). The program
must name its own folder by a path that finds it: the long name where the
code page spells it, else the short name, else none at all, and then keep no
settings, write no Start with Windows value and say why.

Wine's short names of non-ASCII names depend on the Unix locale of the
process that asks, so every Wine helper here (winepath) runs under the
program's locale. Wine makes a short name for every name, so a volume without
short names cannot be shown; a folder so deep that even its short path is
longer than 259 characters stands for the program with no path.

The relay trace of every run shows the texts the program gives the file,
profile and registry functions itself (the calls whose return address lies
in OruQuelt.exe): none may hold a "?", nor the look-alike's folder.
"""
import os
import re
import shutil

import rig
from tray_popup import TrayPopups
from wine_trace import FIELD_BY_SIZE, ansi_text

WESTERN = 'de_DE.UTF-8'
JAPANESE = 'ja_JP.UTF-8'
CYRILLIC_FOLDER = 'C:\\acc\\Проба'
CYRILLIC_LANGUAGE_FILE = 'Немецкий.lng'      # a copy of german.lng
LOOK_ALIKE_FOLDER = 'C:\\acc\\Łódź'
DECOY_FOLDER = 'C:\\acc\\Lódz'              # what best fit makes of it in code page 1252
# 29 folders of 7 characters: a short path of 276 characters.
DEEP_FOLDER = 'C:\\' + '\\'.join('Проба%02d' % i for i in range(29))
NO_FOLDER_TEXT = ("Settings cannot be kept: the name of the program's folder holds letters that the "
                  "system's code page cannot spell. Move Oru Quelt to another folder.")
SECTION = '[WindowsXP]\r\nFlags=3\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\nLangFile=\r\n'

# Everything kernel32 and advapi32 export is traced; these are the calls
# that take a name of a file, a profile or a registry key or value.
TRACED = ('kernel32.*', 'advapi32.*')
NAMING_CALL = re.compile(r'File|Profile|^Reg|Directory|Path|LoadLibrary')
EXE_CODE = range(0x400000, 0x500000)      # OruQuelt.exe's image
_BALLOON = re.compile(r'Call KERNEL32\.MultiByteToWideChar\([0-9a-f]+,[0-9a-f]+,[0-9a-f]+ '
                      r'"(?P<text>(?:[^"\\]|\\.)*)",[0-9a-f]+,[0-9a-f]+,(?P<size>[0-9a-f]+)\) ret=')


def own_named_texts(program):
    """(function, text) of every string the program itself gave a naming call."""
    texts = []
    for call in program.relay():
        if call.ret in EXE_CODE and NAMING_CALL.search(call.function):
            for argument in call.args:
                quote = argument.find('"')
                if quote >= 0:
                    texts.append((call.function, argument[quote:]))
    return texts


class FolderNames(TrayPopups, rig.TestCase):
    def start(self, wine, app, **options):
        return wine.start(app, relay=TRACED, channels=('menu',), **options)

    def long_unix_path(self, wine, windows_path):
        """The file a Windows path names, as Wine resolves it under the program's locale."""
        result = wine.wine(['winepath', '-u', windows_path], locale=wine.locale)
        return os.path.realpath(result.stdout.decode('utf-8').strip())

    def assertNamesOnly(self, program, forbidden=('?',)):
        texts = own_named_texts(program)
        self.assertTrue(texts, 'no naming call traced')
        for function, text in texts:
            for word in forbidden:
                self.assertNotIn(word, text, '%s was given %s' % (function, text))

    def assertNames(self, wine, windows_path, unix_path):
        self.assertNotIn('?', windows_path)
        self.assertEqual(os.path.realpath(unix_path), self.long_unix_path(wine, windows_path), windows_path)

    def run_value(self, wine):
        return wine.reg_query(rig.RUN_KEY, rig.RUN_VALUE)

    def test_a_cyrillic_folder_keeps_its_settings_start_value_and_language_files(self):
        wine = self.prefix(version='winxp', desktop=True, locale=WESTERN)
        app = wine.install(CYRILLIC_FOLDER)
        shutil.copy(app.unix_path('german.lng'), app.unix_path(CYRILLIC_LANGUAGE_FILE))
        wine.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)

        # The first run: Start with Windows turned on with a path that starts this program.
        program = self.start(wine, app)
        value = rig.wait_until(lambda: self.run_value(wine), timeout=10)
        self.assertIsNotNone(value, 'the first run turns Start with Windows on')
        self.assertNames(wine, value, app.unix_path(rig.EXE_NAME))

        # The file named in Cyrillic is listed under its LANGUAGE, and chosen.
        tray, language = self.open_language_popup(wine, program)
        texts = [item.text for item in language]
        self.assertIn('Deutsch', texts)
        self.assertIn('German', texts)
        self.assertFalse([text for text in texts if '?' in text], texts)
        self.choose_language_item(wine, language, 'Deutsch')
        program.command(rig.IDM_CAPS_LOCK)
        self.assertEqual(0, program.close())
        self.assertNamesOnly(program)

        # The settings beside the program, the choice and the option in them.
        self.assertTrue(app.ini_exists(), 'no settings file beside the program')
        settings = dict(app.ini_sections()['WindowsXP'])
        self.assertEqual('1', settings.get('CapsLock'), settings)
        self.assertNames(wine, settings['LangFile'], app.unix_path(CYRILLIC_LANGUAGE_FILE))

        # A value an earlier version wrote, with the folder in "?", reads as off
        # and is replaced by the item; the option is kept across the restart.
        earlier = CYRILLIC_FOLDER.split('\\')
        earlier = '\\'.join(earlier[:-1] + ['?' * len(earlier[-1]), rig.EXE_NAME])
        wine.set_reg(rig.RUN_KEY, rig.RUN_VALUE, earlier)
        program = self.start(wine, app)
        tray, options = self.open_options_popup(wine, program)
        item = [item for item in options if item.id == rig.IDM_AUTOSTART][0]
        self.assertNotIn('check', item.states, item)
        self.assertNotIn('grey', item.states, item)
        self.close_menu(wine, 2)
        program.command(rig.IDM_AUTOSTART)
        self.assertEqual(value, rig.wait_until(lambda: self.run_value(wine) != earlier and self.run_value(wine),
                                               timeout=10))
        tray, language = self.open_language_popup(wine, program)
        self.assertEqual(['Deutsch'], [item.text for item in language if item.marked], language)
        self.close_menu(wine, 2)
        self.assertEqual(0, program.close())
        self.assertEqual('1', dict(app.ini_sections()['WindowsXP']).get('CapsLock'), 'the option was not kept')
        self.assertNamesOnly(program)

    def test_a_look_alike_folder_never_touches_the_folder_best_fit_names(self):
        wine = self.prefix(version='winxp', desktop=True, locale=WESTERN)
        app = wine.install(LOOK_ALIKE_FOLDER)
        decoy = wine.install(DECOY_FOLDER)
        decoy.write_ini('[WindowsXP]\r\nFlags=0\r\nHotKeyModifier=2\r\nHotKeyKey=120\r\n'
                        'LangFile=C:\\acc\\Lódz\\german.lng\r\nCapsLock=1\r\n')
        before = decoy.ini_bytes()
        wine.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)

        program = self.start(wine, app)
        value = rig.wait_until(lambda: self.run_value(wine), timeout=10)
        program.command(rig.IDM_OTHER_LANGUAGES)
        self.assertEqual(0, program.close())

        self.assertEqual(before, decoy.ini_bytes(), "the decoy's settings file changed")
        self.assertNames(wine, value, app.unix_path(rig.EXE_NAME))
        self.assertNotIn('Lódz', value)
        settings = dict(app.ini_sections()['WindowsXP'])
        self.assertEqual(('3', '0', '1', None), (settings['Flags'], settings['HotKeyModifier'],
                                                 settings.get('OtherLanguages'), settings.get('CapsLock')),
                         'the defaults and the option, not the decoy\'s settings: %r' % settings)
        self.assertNamesOnly(program, ('?', 'L\\xf3dz'))

    def test_a_folder_without_a_path_keeps_nothing_and_says_why(self):
        wine = self.prefix(version='winxp', desktop=True, locale=WESTERN)
        app = wine.install(DEEP_FOLDER)
        wine.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)

        program = self.start(wine, app)
        tray, options = self.open_options_popup(wine, program)
        item = [item for item in options if item.id == rig.IDM_AUTOSTART][0]
        self.assertIn('grey', item.states, item)
        self.assertNotIn('check', item.states, item)
        self.close_menu(wine, 2)
        program.command(rig.IDM_AUTOSTART)
        program.command(rig.IDM_CAPS_LOCK)
        program.command(rig.IDM_ENABLE)        # saves at once
        self.assertEqual(0, program.close())

        balloons = [ansi_text(m.group('text')) for m in _BALLOON.finditer(program.trace_text())
                    if FIELD_BY_SIZE.get(int(m.group('size'), 16)) == 'info' and m.group('text')]
        self.assertEqual([NO_FOLDER_TEXT], balloons)
        self.assertIsNone(self.run_value(wine))
        written = [os.path.join(folder, name) for folder, _, names in os.walk(wine.drive_c)
                   for name in names if name.lower() == rig.INI_NAME.lower()]
        self.assertEqual([], written)
        self.assertNamesOnly(program)

    def test_a_double_byte_language_file_is_listed_chosen_and_shown(self):
        # ドイツ語 ("German"): イ is 0x83 0x43, whose second byte is "C".
        wine = self.prefix(version='winxp', desktop=True, locale=JAPANESE)
        app = wine.install()
        app.write_ini(SECTION)
        with open(app.unix_path('ドイツ語.lng'), 'wb') as f:
            f.write('[MenuTray]\r\nID40004=終了\r\nID40008=バージョン情報\r\n[Strings]\r\n8=無効にする\r\n'
                    .encode('cp932'))

        program = self.start(wine, app)
        tray, language = self.open_language_popup(wine, program)
        self.assertIn('ドイツ語', [item.text for item in language])
        self.choose_language_item(wine, language, 'ドイツ語')
        tray, language = self.open_language_popup(wine, program)
        drawn = {item.id: item.text for item in tray}
        self.assertEqual(('終了', 'バージョン情報', '無効にする'),
                         (drawn[rig.IDM_EXIT], drawn[rig.IDM_ABOUT], drawn[rig.IDM_ENABLE]))
        self.assertEqual(['ドイツ語'], [item.text for item in language if item.marked], language)
        self.close_menu(wine, 2)
        self.assertEqual(0, program.close())
        self.assertEqual('C:\\OruQuelt\\ドイツ語.lng', dict(app.ini_sections('cp932')['WindowsXP'])['LangFile'])
        self.assertNamesOnly(program)


if __name__ == '__main__':
    rig.main()
