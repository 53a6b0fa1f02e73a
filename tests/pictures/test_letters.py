#!/usr/bin/env python3
"""Checks the sources of the pictures the program composes at run time: the
letters of the made tags (src/res/pictures/letters_N.txt) and the Caps Lock mark
(src/res/pictures/capslock_N.txt), and that tools/mkletters.py refuses broken ones.

    python3 tests/pictures/test_letters.py
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
PICTURES = os.path.join(ROOT, 'src', 'res', 'pictures')
TOOL = os.path.join(ROOT, 'tools', 'mkletters.py')
sys.path.insert(0, os.path.join(ROOT, 'tools'))
import mkletters  # noqa: E402

SIZE = 32
SIZES = (32, 48, 64)
IBEAM_BOXES = {32: (1, 1, 6, 13), 48: (1, 2, 9, 20), 64: (2, 1, 12, 27)}   # left, top, right, bottom
LETTERS = [chr(c) for c in range(ord('A'), ord('Z') + 1)] + [chr(c) for c in range(ord('a'), ord('z') + 1)]


def run_tool(folder):
    out = os.path.join(folder, 'out.h')
    result = subprocess.run([sys.executable, TOOL, '--out', out, '--pictures', folder],
                            capture_output=True, text=True)
    return result, out


class Sources(unittest.TestCase):
    def setUp(self):
        self.place, self.height, self.letters = mkletters.read_letters(SIZE)
        self.mark = mkletters.read_mark(SIZE, self.place)

    # The drawn sizes: rows of the capitals, rows of the smalls at least, columns
    # at most, the strokes' width, the letters whose thin strokes are narrower,
    # and where the built-in tags put their letters (columns of the first and
    # the second, top row).
    STYLES = {
        32: dict(height=9, smalls=7, columns=7, stroke=2, thin='MWmwVv', places=(9, 17, 15)),
        48: dict(height=13, smalls=10, columns=11, stroke=3, thin='MWmw', places=(13, 24, 22)),
        64: dict(height=17, smalls=13, columns=14, stroke=4, thin='MWmw', places=(18, 33, 29)),
    }

    def test_every_capital_and_small_in_the_style_of_the_built_in_tags(self):
        for size, style in self.STYLES.items():
            _, height, letters = mkletters.read_letters(size)
            self.assertEqual(sorted(letters), sorted(LETTERS))
            self.assertEqual(height, style['height'], 'capitals and ascenders as high as in the built-in tags')
            for letter, rows in letters.items():
                ink_rows = [i for i, row in enumerate(rows) if '@' in row]
                with self.subTest(size=size, letter=letter):
                    self.assertEqual(ink_rows[-1], height - 1, 'every letter stands on the bottom row')
                    if letter.isupper():
                        self.assertEqual(ink_rows[0], 0, 'capitals are as high as the letters')
                    else:
                        self.assertGreaterEqual(len(ink_rows), style['smalls'], 'smalls are high enough')
                    self.assertLessEqual(len(rows[0]), style['columns'], 'not too wide')
                    # Strokes of the size's width: no run of black in a row is
                    # narrower (the thin strokes of M, W, m, w excepted).
                    if letter not in style['thin']:
                        for row in rows:
                            for run in row.replace('.', ' ').split():
                                self.assertGreaterEqual(len(run), style['stroke'],
                                                        '%s: a stroke too thin in %r' % (letter, row))

    def test_the_built_in_tags_letters_are_the_same_drawings(self):
        # The tags drawn in the cursor sources, at each drawn size.
        tags = {'cursor_102_en_symbol': 'En', 'cursor_101_ru_symbol': 'Ru',
                'cursor_115_ua_symbol': 'Ua', 'cursor_117_be_symbol': 'Be',
                'cursor_119_fr_symbol': 'Fr', 'cursor_121_ge_symbol': 'Ge',
                'cursor_125_pl_symbol': 'Pl'}
        for size, style in self.STYLES.items():
            _, height, letters = mkletters.read_letters(size)
            first, second, top = style['places']
            for stem, tag in tags.items():
                name = stem + ('.txt' if size == 32 else '_%d.txt' % size)
                with open(os.path.join(PICTURES, name), encoding='ascii') as f:
                    lines = f.read().split('\n')
                pixels = lines[lines.index('pixels:') + 1:][:size]
                for letter, left in ((tag[0], first), (tag[1], second)):
                    drawn = letters[letter]
                    seen = [''.join('@' if pixels[y][x] == '@' else '.' for x in range(left, left + len(drawn[0])))
                            for y in range(top, top + height)]
                    self.assertEqual(seen, drawn, '%s in %s' % (letter, name))

    def test_the_mark_is_outlined_and_hides_nothing(self):
        for size in SIZES:
            place, _, _ = mkletters.read_letters(size)
            mark = mkletters.read_mark(size, place)
            black = {(x, y) for x, y, white in mark if not white}
            white = {(x, y) for x, y, white in mark if white}
            with self.subTest(size=size):
                self.assertGreaterEqual(len(black), 30 * (size // 32) ** 2, 'big enough to read at actual size')
                for x, y in black:
                    for dx in (-1, 0, 1):
                        for dy in (-1, 0, 1):
                            self.assertIn((x + dx, y + dy), black | white,
                                          'black pixel (%d,%d) has no white outline towards (%d,%d)'
                                          % (x, y, x + dx, y + dy))
                left, top, right, bottom = IBEAM_BOXES[size]
                for x, y in black | white:
                    self.assertFalse(left <= x <= right and top <= y <= bottom,
                                     'pixel (%d,%d) on the I-beam' % (x, y))
                    self.assertFalse(place['box_left'] <= x <= place['box_right'] and
                                     place['box_top'] <= y <= place['box_bottom'],
                                     'pixel (%d,%d) on the tag or flag' % (x, y))

    def test_the_64_pixel_letters_and_mark_are_drawn_for_their_size_not_doubled(self):
        # Where the program draws them into a 64-pixel cursor, at least a tenth of
        # the pixels drawn by either differ from the 32-pixel ones doubled.
        def share_differing(drawn, doubled):
            return len(drawn ^ doubled) / len(drawn | doubled)

        def doubled(pixels):
            return {(2 * x + dx, 2 * y + dy) + tuple(rest) for x, y, *rest in pixels for dx in (0, 1) for dy in (0, 1)}

        def placed(place, rows):
            return {(place['left'] + x, place['top'] + y) for y, row in enumerate(rows)
                    for x, ch in enumerate(row) if ch == '@'}

        place, _, letters = mkletters.read_letters(64)
        # The tag's box is still the 32-pixel one doubled: the label at 200 %
        # is cut from it.
        self.assertEqual({k: 2 * self.place[k] for k in ('box_left', 'box_top')},
                         {k: place[k] for k in ('box_left', 'box_top')})
        for letter in LETTERS:
            with self.subTest(letter=letter):
                share = share_differing(placed(place, letters[letter]),
                                        doubled(placed(self.place, self.letters[letter])))
                self.assertGreaterEqual(share, 0.1, '%.0f %% of the drawn pixels differ' % (100 * share))
        share = share_differing(set(mkletters.read_mark(64, place)), doubled(self.mark))
        self.assertGreaterEqual(share, 0.1, 'the mark: %.0f %% of the drawn pixels differ' % (100 * share))

    def test_the_tool_writes_every_size_it_finds(self):
        with tempfile.TemporaryDirectory() as folder:
            for size in SIZES:
                for name in ('letters_%d.txt' % size, 'capslock_%d.txt' % size):
                    shutil.copy(os.path.join(PICTURES, name), folder)
            result, out = run_tool(folder)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(out) as f:
                text = f.read()
            for size in SIZES:
                self.assertIn('static const TagLetter TagLetters%d[TAG_LETTER_COUNT]' % size, text)
                self.assertIn('&TagPictures%d,' % size, text)
            self.assertEqual(text.count("    { '"), 52 * len(SIZES))


class BrokenSources(unittest.TestCase):
    def broken(self, change, message):
        with tempfile.TemporaryDirectory() as folder:
            for name in ('letters_32.txt', 'capslock_32.txt'):
                shutil.copy(os.path.join(PICTURES, name), folder)
            change(folder)
            result, _ = run_tool(folder)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn(message, result.stderr)

    @staticmethod
    def edit(folder, name, old, new, count=1):
        path = os.path.join(folder, name)
        with open(path, encoding='ascii') as f:
            text = f.read()
        assert old in text, old
        with open(path, 'w', encoding='ascii') as f:
            f.write(text.replace(old, new, count))

    def test_broken_sources_are_refused(self):
        cases = [
            (lambda f: self.edit(f, 'letters_32.txt', 'letter Q\n', 'letter q\n'), 'comes twice'),
            (lambda f: self.edit(f, 'letters_32.txt', 'letter Q\n', 'letter 9\n'), 'no letter'),
            (lambda f: self.edit(f, 'letters_32.txt', 'letter A\n.@@@@.\n', 'letter A\n.@@@@..\n'),
             'one width'),
            (lambda f: self.edit(f, 'letters_32.txt', 'letter A\n.@@@@.\n', 'letter A\n.@@@@x\n'), "only '@'"),
            (lambda f: self.edit(f, 'letters_32.txt', 'left 9', 'left 12'), 'does not fit'),
            (lambda f: self.edit(f, 'letters_32.txt', 'top 15', 'top 17'), 'does not fit'),
            (lambda f: self.edit(f, 'letters_32.txt', 'outline 1', 'outline 2'), 'does not fit'),
            (lambda f: self.edit(f, 'letters_32.txt', 'tag: box', 'tag: boxes'), 'expected "tag:'),
            (lambda f: os.remove(os.path.join(f, 'capslock_32.txt')), 'capslock_32.txt'),
            (lambda f: shutil.copy(os.path.join(f, 'letters_32.txt'), os.path.join(f, 'letters_64.txt')),
             'the size does not match the file name'),
            (lambda f: self.edit(f, 'capslock_32.txt', '\n' + '.' * 32 + '\n' * 1,
                                 '\n' + '.' * 10 + '@' + '.' * 21 + '\n', 14), 'on the tag or flag'),
        ]
        for change, message in cases:
            with self.subTest(message=message):
                self.broken(change, message)


if __name__ == '__main__':
    unittest.main()
