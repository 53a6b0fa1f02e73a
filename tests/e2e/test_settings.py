#!/usr/bin/env python3
"""The settings file as the running program parses it and writes it back: the
integer values as it reads them (leading sign, trailing text, texts longer than
a 32-bit number needs, numbers beyond 32 bits), and a program folder so deep
that the settings path would not fit, where nothing is written at all."""
import os

import rig

# File text of the WindowsXP section -> what the program writes back at exit.
# Keys already in the file keep their places; missing ones are appended.
VALUES = [
    ('Flags=-1\nHotKeyModifier=+2\nHotKeyKey=000000000000000000000120\nLangFile=\n',
     [('Flags', '-1'), ('HotKeyModifier', '2'), ('HotKeyKey', '120'), ('LangFile', '')]),
    ('Flags=6abc\nHotKeyModifier=abc\nHotKeyKey=99999999999\n',
     [('Flags', '6'), ('HotKeyModifier', '0'), ('HotKeyKey', '2147483647'), ('LangFile', '')]),
    ('HotKeyKey=-4294967296\nFlags=0x10\nHotKeyModifier=\n',
     [('HotKeyKey', '-2147483648'), ('Flags', '0'), ('HotKeyModifier', '0'), ('LangFile', '')]),
]


class Values(rig.TestCase):
    def test_integers_are_read_as_parsed_and_written_back_in_order(self):
        wine = self.prefix()
        wine.set_version('winxp')
        for number, (text, written) in enumerate(VALUES, 1):
            with self.subTest(text=text):
                app = wine.install('C:\\Values-%d' % number)
                app.write_ini('[WindowsXP]\n' + text)
                program = wine.start(app)
                self.assertEqual(program.close(), 0)
                self.assertEqual(app.ini_sections(), {'WindowsXP': written},
                                 'file after the run:\n%s' % app.ini_text())


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


# Length of the program directory with its backslashes ('C:\\' + name + '\\'),
# the name the program file has there, and whether the settings path (the
# directory and 'OruQuelt.ini', 12 characters) fits in the 259 characters of a
# path. Under its own name the program's path is just as long as the settings
# path; a shorter name lets the program run from where the settings path
# would not fit.
DEPTHS = [
    (247, 'OruQuelt.exe', True),
    (248, 'OruQuelt.exe', False),
    (247, 'Q.exe', True),
    (248, 'Q.exe', False),
    (252, 'Q.exe', False),
]


class DeepFolder(rig.TestCase):
    def test_a_settings_path_that_would_not_fit_is_never_written(self):
        wine = self.prefix()
        for length, exe, fits in DEPTHS:
            with self.subTest(length=length, exe=exe):
                name = 'd%d-%s-' % (length, exe[0])
                name += 'x' * (length - 4 - len(name))
                folder = 'C:\\' + name
                self.assertEqual(len(folder) + 1, length)
                app = wine.install(folder)
                if exe != rig.EXE_NAME:
                    os.rename(app.unix_path(rig.EXE_NAME), app.unix_path(exe))
                    app.exe = folder + '\\' + exe
                before = files_under(wine.drive_c)
                program = wine.start(app)
                self.assertEqual(program.close(), 0)
                created = sorted(f for f in files_under(wine.drive_c) - before
                                 if 'oruquelt' in f.lower() or f.lower().endswith('.ini'))
                if fits:
                    self.assertEqual(created, [os.path.join(name, 'OruQuelt.ini')])
                    self.assertEqual([k for k, _ in app.ini_sections()['']],
                                     ['Flags', 'HotKeyModifier', 'HotKeyKey', 'LangFile'])
                else:
                    self.assertEqual(created, [], 'no settings file anywhere, cut or not')


if __name__ == '__main__':
    rig.main()
