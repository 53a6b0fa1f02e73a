#!/usr/bin/env python3
"""The indicator across languages, as the running program drives it: which
cursor resource it installs for the layout under the pointer in each display
mode, the other kind after a mode switch while the pointer rests, and an IME
layout (a non-zero high word) that is none of the sixteen languages.

Under Wine every thread's layout follows the program's locale, so the locale
chooses the layout of the window under the pointer (the desktop window)."""
import rig
from indicator_trace import (OCR_IBEAM, calls_per_tick, installs, is_restore, later_restores, loaded_resources,
                             wait_ticks)

TRACED = ['user32.LoadImageA', 'user32.SetSystemCursor', 'user32.SystemParametersInfoA']

# Locale, the layout Wine gives the program under it, the flag cursor and the
# letter-tag cursor of its language.
LANGUAGES = [
    ('C.UTF-8',     '0x04090409', 104, 102),   # English (United States)
    ('de_DE.UTF-8', '0x04070407', 120, 121),   # German
    ('uk_UA.UTF-8', '0x04220422', 114, 115),   # Ukrainian
    ('he_IL.UTF-8', '0x040d040d', 135, 136),   # Hebrew
    ('ru_RU.UTF-8', '0x04190419', 103, 101),   # Russian
]


class Languages(rig.TestCase):
    def test_each_language_gets_its_flag_then_its_tag_after_a_mode_switch(self):
        wine = self.prefix()
        for locale, layout, flag, symbol in LANGUAGES:
            with self.subTest(locale=locale):
                self.assertEqual(wine.probe('layout', locale=locale).value('layout'), layout)
                app = wine.install('C:\\Lang-%s' % locale.split('.')[0])
                program = wine.start(app, locale=locale, relay=TRACED)
                wait_ticks(self, program, 5)
                self.assertEqual(loaded_resources(program), [flag], 'default mode: flags')
                self.assertEqual([c.number(1) for c in installs(program)], [OCR_IBEAM],
                                 'one install while nothing changes')

                # The mode switches while the pointer rests on the same window.
                program.command(rig.IDM_AS_SYMBOLS)
                switched = rig.wait_until(lambda: len(installs(program)) >= 2, timeout=10)
                self.assertTrue(switched, 'no install after the switch; trace in %s' % program.trace_path)
                self.assertEqual(loaded_resources(program), [flag, symbol])
                wait_ticks(self, program, 5)
                self.assertEqual(len(installs(program)), 2, 'again one install per change')

                # Back to flags: the kept flag cursor, not loaded a second time.
                program.command(rig.IDM_AS_FLAGS)
                self.assertTrue(rig.wait_until(lambda: len(installs(program)) >= 3, timeout=10))
                self.assertEqual(loaded_resources(program), [flag, symbol], 'each cursor is loaded once')
                self.assertEqual(later_restores(program), [], 'no restore while the layout is recognised')
                self.assertEqual(program.close(), 0)


class ImeLayout(rig.TestCase):
    def test_japanese_ime_layout_is_unrecognised(self):
        # Japanese (0x0411), not one of the sixteen: Wine 8 gives it behind an input method
        # (0xE0010411), Wine 10 as the plain keyboard (0x04110411).
        locale = 'ja_JP.UTF-8'
        wine = self.prefix()
        self.assertIn(wine.probe('layout', locale=locale).value('layout'), ('0xe0010411', '0x04110411'))
        app = wine.install()
        program = wine.start(app, locale=locale, relay=TRACED)
        wait_ticks(self, program, 10)
        per_tick = calls_per_tick(program, is_restore)
        self.assertGreaterEqual(len(per_tick), 9)
        self.assertEqual(set(per_tick), {1}, 'restores per tick: %r' % per_tick)
        self.assertEqual(installs(program), [], 'no cursor installed')
        self.assertEqual(loaded_resources(program), [], 'no cursor loaded')
        self.assertEqual(program.close(), 0)


if __name__ == '__main__':
    rig.main()
