#!/usr/bin/env python3
"""The picture beside the text cursor at the display scales of 100, 150 and
200 per cent (LogPixels 96, 144 and 192, set before the prefix's first Wine
process): drawn from the cursors' 32-, 48- and 64-pixel images, it grows with
them, and stays beside Notepad's caret, whose font grows too.

The shared steps (Notepad in front with text typed, the picture window read
from outside) are those of test_text_cursor.py."""
import rig
from test_text_cursor import Typing

DESKTOP = 'HKCU\\Control Panel\\Desktop'


class DisplayScale(Typing):
    def test_larger_at_each_larger_scale(self):
        sizes = []
        for dpi in (96, 144, 192):
            with self.subTest(dpi=dpi):
                wine = self.prefix(desktop=True, locale='ru_RU.UTF-8')
                wine.set_reg(DESKTOP, 'LogPixels', dpi, 'REG_DWORD')
                window, edit, caret = self.notepad(wine)
                _, program = self.start(wine)
                found = self.wait_beside(wine, caret, 'at %d dpi' % dpi)
                sizes.append((found['rect'][2] - found['rect'][0], found['rect'][3] - found['rect'][1]))
                self.assertEqual(program.close(), 0)
                wine.close()
        width, height = sizes[0]
        self.assertTrue(8 <= width <= 32 and 8 <= height <= 32, 'at 96 dpi %dx%d' % sizes[0])
        for smaller, larger in zip(sizes, sizes[1:]):
            self.assertTrue(larger[0] > smaller[0] and larger[1] > smaller[1], 'sizes at 96, 144, 192: %r' % sizes)


if __name__ == '__main__':
    rig.main()
