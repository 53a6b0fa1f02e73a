#!/usr/bin/env python3
"""The settings file as the running program reads and writes it: one section per
Windows version, the defaults on a first run, other sections left alone, and
start with Windows turned on only while no settings file exists yet."""
import rig

DEFAULTS = [('Flags', '3'), ('HotKeyModifier', '0'), ('HotKeyKey', '123'), ('LangFile', '')]

# Wine's name for the version -> the section the program keeps its settings in.
# None is Wine's default (Windows 7), whose section has the empty name.
SECTIONS = [
    (None, ''),
    ('win95', 'Windows95'),
    ('win98', 'Windows98'),
    ('winme', 'WindowsME'),
    ('nt40', 'WindowsNT'),
    ('win2k', 'Windows2000'),
    ('winxp', 'WindowsXP'),
    ('win2003', 'WindowsVista'),
    ('vista', ''),
    ('win10', ''),
]


def folder_for(version):
    return 'C:\\Run-%s' % (version or 'default')


class FirstRun(rig.TestCase):
    def test_defaults_are_written_at_exit_in_the_running_versions_section(self):
        wine = self.prefix(desktop=True)
        for version, section in SECTIONS:
            with self.subTest(version=version or 'default', section=section):
                wine.set_version(version)
                app = wine.install(folder_for(version))
                program = wine.start(app)
                self.assertFalse(app.ini_exists(), 'the settings file is only written at the exit')
                self.assertEqual(program.close(), 0)
                self.assertEqual(app.ini_sections(), {section: DEFAULTS},
                                 'file written under %s:\n%s' % (version or 'default', app.ini_text()))
                if section == '':
                    self.assertNotIn('[', app.ini_text(), 'the empty section name has no header')

    def test_start_with_windows_is_turned_on_only_on_the_first_run(self):
        wine = self.prefix(desktop=True)
        for folder in (rig.DEFAULT_FOLDER, rig.SPACED_FOLDER):
            with self.subTest(folder=folder):
                wine.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)
                app = wine.install(folder)
                program = wine.start(app)
                # A path with a blank is stored in quotes (rig.run_command).
                self.assertEqual(wine.reg_query(rig.RUN_KEY, rig.RUN_VALUE), rig.run_command(app),
                                 'the first run names the program file under the Run key')
                self.assertEqual(program.close(), 0)

                # The user turns it off; the next run has a settings file and leaves it off.
                wine.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)
                program = wine.start(app)
                self.assertEqual(program.close(), 0)
                self.assertIsNone(wine.reg_query(rig.RUN_KEY, rig.RUN_VALUE))


# A file that another version of Windows wrote: the running version has no
# section in it, so the program runs with the defaults, does not turn start
# with Windows on (the file exists), and keeps the other section as it was.
OTHER_VERSION_FILES = [
    ('winxp', 'WindowsXP',
     '[Windows98]\nFlags=4\nHotKeyModifier=6\nHotKeyKey=65\nLangFile=C:\\OruQuelt\\russian.lng\n',
     'Windows98'),
    ('win98', 'Windows98',
     'Flags=0\nHotKeyModifier=2\nHotKeyKey=70\nLangFile=\n',
     ''),
    (None, '',
     '[WindowsXP]\nFlags=1\nHotKeyModifier=1\nHotKeyKey=120\nLangFile=C:\\Lang\\german.lng\n',
     'WindowsXP'),
]


class OtherVersionsSection(rig.TestCase):
    def test_a_file_of_another_version_gives_the_defaults_and_keeps_that_section(self):
        wine = self.prefix(desktop=True)
        for version, section, text, other in OTHER_VERSION_FILES:
            with self.subTest(version=version or 'default', other=other):
                wine.set_version(version)
                wine.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)
                app = wine.install(folder_for(version))
                app.write_ini(text)
                kept = app.ini_sections()[other]
                program = wine.start(app)
                self.assertIsNone(wine.reg_query(rig.RUN_KEY, rig.RUN_VALUE),
                                  'a settings file exists, so this is not a first run')
                self.assertEqual(program.close(), 0)
                sections = app.ini_sections()
                self.assertEqual(sections.get(section), DEFAULTS, 'file after the run:\n%s' % app.ini_text())
                self.assertEqual(sections.get(other), kept, 'file after the run:\n%s' % app.ini_text())
                self.assertEqual(set(sections), {section, other})


if __name__ == '__main__':
    rig.main()
