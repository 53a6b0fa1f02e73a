#!/usr/bin/env python3
"""A comctl32.dll planted beside the program, as in a folder of downloads: the
program's dialogs take the common controls from the system folder and never
load the planted library. The planted one (tests/e2e/planted/comctl32.c)
writes comctl32-loaded.txt beside itself when any process loads it.

Wine maps its own comctl32 for every load unless native libraries are
preferred, so the program runs with WINEDLLOVERRIDES=comctl32=n,b; a load of
the bare name by a probe copied beside it shows that the planted library is
found there then."""
import os
import shutil

import rig

OVERRIDES = {'WINEDLLOVERRIDES': rig.DLL_OVERRIDES + ';comctl32=n,b'}
MARKER = 'comctl32-loaded.txt'
HOTKEYS, ABOUT = 'dialog:Hot Keys', 'dialog:About Oru Quelt'


class PlantedCommonControls(rig.TestCase):
    def test_the_dialogs_work_and_the_planted_library_is_never_loaded(self):
        wine = self.prefix(version='winxp', desktop=True)
        app = wine.install()
        shutil.copy(rig.test_library('comctl32.dll'), app.unix_path('comctl32.dll'))
        marker = app.unix_path(MARKER)
        program = wine.start(app, env=OVERRIDES)
        pid = int(wine.probe('info', 'main').value('pid'))

        # Hot Keys: the hot key control is a class of the common controls.
        program.command(rig.IDM_HOTKEYS)
        opened = wine.probe('wait', HOTKEYS, 10000, check=False).rc == 0
        self.assertFalse(os.path.exists(marker), 'the program loaded the planted comctl32.dll')
        self.assertTrue(opened, 'the Hot Keys dialog did not open')
        classes = [rig.unquote(w[w.index('class') + 1]) for w in wine.probe('texts', HOTKEYS).words('control')]
        self.assertIn('msctls_hotkey32', classes)
        wine.probe('post', HOTKEYS, rig.WM_COMMAND, 2, 0)
        wine.probe('gone', HOTKEYS, 5000)

        # About: its links have a tooltip, another class of the common controls.
        program.command(rig.IDM_ABOUT)
        wine.probe('wait', ABOUT, 10000)
        self.assertTrue([w for w in wine.windows() if w['class'] == 'tooltips_class32' and w['pid'] == pid],
                        'the About dialog has no tooltip')
        wine.probe('post', ABOUT, rig.WM_COMMAND, 2, 0)
        wine.probe('gone', ABOUT, 5000)

        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())
        self.assertFalse(os.path.exists(marker), 'the program loaded the planted comctl32.dll')

        # The control: a load of the bare name from that folder finds the planted one.
        probe = app.folder + '\\oru_probe.exe'
        shutil.copy(rig.probe_exe(), app.unix_path('oru_probe.exe'))
        loaded = wine.wine([probe, 'load', 'comctl32.dll'], env=OVERRIDES, check=False)
        self.assertTrue(os.path.exists(marker), 'the planted library was not found by its bare name: %r'
                        % loaded.stdout)
        with open(marker) as f:
            self.assertTrue(f.read().lower().endswith('oru_probe.exe'))


if __name__ == '__main__':
    rig.main()
