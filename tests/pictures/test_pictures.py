#!/usr/bin/env python3
"""Checks the cursor and icon files that tools/mkpictures.py writes.

The files are parsed as Windows reads them (icon directory, BITMAPINFOHEADER,
palette, XOR bitmap, AND mask, for each image of a file); the text sources are
never looked at. The 32-pixel images are compared with the files kept in
fixtures/ from before there were other sizes.
"""
import collections
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
TOOL = os.path.join(ROOT, 'tools', 'mkpictures.py')

COLOURS = {
    'black': 0x000000, 'maroon': 0x800000, 'green': 0x008000, 'olive': 0x808000,
    'navy': 0x000080, 'purple': 0x800080, 'teal': 0x008080, 'silver': 0xC0C0C0,
    'gray': 0x808080, 'red': 0xFF0000, 'lime': 0x00FF00, 'yellow': 0xFFFF00,
    'blue': 0x0000FF, 'fuchsia': 0xFF00FF, 'aqua': 0x00FFFF, 'white': 0xFFFFFF,
}
STANDARD = list(COLOURS.values())  # the standard 16-colour palette in its order
BLACK, WHITE, RED = 0x000000, 0xFFFFFF, 0xFF0000

# tag: (letter-tag cursor, flag cursor)
CURSORS = {
    'En': (102, 104), 'Ru': (101, 103), 'Ua': (115, 114), 'Be': (117, 116),
    'Fr': (119, 118), 'Ge': (121, 120), 'RO': (123, 122), 'Pl': (125, 124),
    'LV': (127, 126), 'EL': (131, 130), 'ET': (132, 129), 'BG': (134, 133),
    'HE': (136, 135), 'HI': (137, 138), 'SP': (140, 139), 'HU': (142, 141),
}
SYMBOLS = sorted(s for s, _ in CURSORS.values())
FLAGS = sorted(f for _, f in CURSORS.values())

# Image sizes in file order (the 32 first), and each cursor size's hotspot.
CURSOR_SIZES = (32, 48, 64)
HOTSPOTS = {32: (3, 7), 48: (4, 11), 64: (6, 14)}
ICON_SIZES = (32, 16, 20, 24, 48)
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fixtures')
# The drawn icon sizes, each with how far in from its border the red ring of the
# disabled icon must show at the top, bottom, left and right (rows or columns 0
# to this one, and as many from the other side).
ICON_RING_EDGES = {32: 3, 20: 2, 24: 3, 48: 6}

# Each cursor size as drawn. At 32 pixels: the I-beam in rows 1-13, columns 1-6
# (K black, W white, . transparent); the tags within rows 13-24 and columns 7-25;
# every flag 16 x 11 in a black frame whose top-left corner is (7,13), within rows
# 13-25 and columns 7-24; capitals 7 to 11 rows high.
IBEAM_32 = ['KKWKKK'] + ['..WK..'] * 11 + ['KKWKKK']

# At 48 pixels: the I-beam in rows 2-20, columns 1-9, its white column 4 beside a
# black one two pixels wide, serifs two rows high. The tags lie within rows 20-37
# and columns 10-38; each flag in its own proportions, in a black frame whose
# top-left corner is (10,20), within rows 20-39 and columns 10-38.
IBEAM_48 = ['KKKWKKKKK'] * 2 + ['...WKK...'] * 15 + ['KKKWKKKKK'] * 2

# At 64 pixels: the I-beam in rows 1-27, columns 2-12, its white column 6 beside a
# black one two pixels wide as at 48, serifs two rows high. The tags lie within
# rows 26-47 and columns 14-51; each flag in its own proportions, in a black frame
# whose top-left corner is (14,26), within rows 26-51 and columns 14-51.
IBEAM_64 = ['KKKKWKKKKKK'] * 2 + ['....WKK....'] * 23 + ['KKKKWKKKKKK'] * 2

# Length over height of each country's flag.
FLAG_PROPORTIONS = {
    104: 19 / 10, 103: 3 / 2, 114: 3 / 2, 116: 2, 118: 3 / 2, 120: 5 / 3, 122: 3 / 2, 124: 8 / 5,
    126: 2, 130: 3 / 2, 129: 11 / 7, 133: 5 / 3, 135: 11 / 8, 138: 3 / 2, 139: 3 / 2, 141: 2,
}
# Samples that only the 48- and 64-pixel flags are large enough to carry (same
# coordinates as FLAG_SAMPLES: a 16 x 11 grid laid over the flag).
FLAG_SAMPLES_48 = {
    104: [(8, 1, 'white'), (8, 2, 'red')],            # stripes under the canton's height
    124: [(8, 4, 'white'), (8, 6, 'red')],            # two equal halves
    139: [(14, 3, 'yellow'), (14, 7, 'yellow'), (14, 9, 'red')],   # 1:2:1
}

# Where each flag must show which colours, in flag coordinates (x 0-15, y 0-10):
# enough to tell every flag from the others and from its neighbours in the table.
FLAG_SAMPLES = {
    104: [(1, 0, 'navy'), (15, 0, 'red'), (15, 1, 'white'), (8, 10, 'red')],
    103: [(8, 0, 'white'), (8, 5, 'blue'), (8, 10, 'red')],
    114: [(8, 1, 'blue'), (8, 9, 'yellow')],
    116: [(12, 1, 'red'), (12, 9, 'green'), (0, 0, 'white'), (1, 0, 'red')],
    118: [(1, 5, 'blue'), (8, 5, 'white'), (14, 5, 'red')],
    120: [(8, 0, 'black'), (8, 5, 'red'), (8, 10, 'yellow')],
    122: [(1, 5, 'blue'), (8, 5, 'yellow'), (14, 5, 'red')],
    124: [(8, 1, 'white'), (8, 9, 'red')],
    126: [(8, 1, 'maroon'), (8, 5, 'white'), (8, 9, 'maroon')],
    130: [(15, 0, 'blue'), (15, 1, 'white'), (2, 2, 'white'), (0, 0, 'blue'), (8, 10, 'blue')],
    129: [(8, 0, 'blue'), (8, 5, 'black'), (8, 10, 'white')],
    133: [(8, 0, 'white'), (8, 5, 'green'), (8, 10, 'red')],
    135: [(0, 0, 'white'), (8, 1, 'blue'), (7, 4, 'blue'), (1, 5, 'white'), (8, 9, 'blue')],
    138: [(1, 0, ('red', 'yellow')), (1, 5, 'white'), (7, 4, 'navy'), (8, 10, 'green')],
    139: [(8, 0, 'red'), (14, 5, 'yellow'), (8, 10, 'red')],
    141: [(8, 0, 'red'), (8, 5, 'white'), (8, 10, 'green')],
}

# The drawn sizes, each with its image's place in the file, its I-beam, areas, the
# flags' corner, the flags' length and height inside the frame where every flag
# has the same (None: each its own proportions), the samples that only the larger
# flags carry, the tags' letter heights and the strokes' width at the letters' foot.
Sized = collections.namedtuple('Sized', 'index ibeam ibeam_rows ibeam_cols symbol_area flag_area corner '
                                        'flag extra_samples heights stroke')
SIZED = {
    32: Sized(0, IBEAM_32, range(1, 14), range(1, 7), (range(13, 25), range(7, 26)),
              (range(13, 26), range(7, 25)), (7, 13), (16, 11), {}, (7, 11), 2),
    48: Sized(1, IBEAM_48, range(2, 21), range(1, 10), (range(20, 38), range(10, 39)),
              (range(20, 40), range(10, 39)), (10, 20), None, FLAG_SAMPLES_48, (10, 16), 3),
    64: Sized(2, IBEAM_64, range(1, 28), range(2, 13), (range(26, 48), range(14, 52)),
              (range(26, 52), range(14, 52)), (14, 26), None, FLAG_SAMPLES_48, (13, 21), 4),
}


def column_runs(columns):
    """Runs of consecutive numbers in a sorted list: [range, ...]."""
    runs, start = [], None
    for a, b in zip(columns, columns[1:] + [None]):
        start = a if start is None else start
        if b != a + 1:
            runs.append(range(start, a + 1))
            start = None
    return runs


def flag_size(pic, corner):
    """Length and height of the flag inside its frame: the black frame's top row
    and left column run from its top-left corner to its other corners."""
    left, top = corner
    right = left
    while right + 1 < pic.width and pic.colour(right + 1, top) == BLACK:
        right += 1
    bottom = top
    while bottom + 1 < pic.width and pic.colour(left, bottom + 1) == BLACK:
        bottom += 1
    return right - left - 1, bottom - top - 1


def doubled(pixels):
    """The picture at twice its size, every pixel a 2x2 block."""
    return [[c for c in row for _ in (0, 1)] for row in pixels for _ in (0, 1)]


def share_differing(pixels, others):
    """Of the pixels drawn in either picture, the share whose colour differs."""
    drawn = differing = 0
    for row, other in zip(pixels, others):
        for a, b in zip(row, other):
            if a is not None or b is not None:
                drawn += 1
                differing += a != b
    return differing / drawn


def box_halved(pixels):
    """Each 2x2 block as one pixel: transparent when fewer than two of its pixels
    show, else the mean of those that do, channel by channel, rounded down."""
    half = []
    for y in range(0, len(pixels), 2):
        row = []
        for x in range(0, len(pixels), 2):
            shown = [c for c in (pixels[y][x], pixels[y][x + 1], pixels[y + 1][x], pixels[y + 1][x + 1])
                     if c is not None]
            if len(shown) < 2:
                row.append(None)
            else:
                row.append(sum((sum(c >> s & 255 for c in shown) // len(shown)) << s for s in (0, 8, 16)))
        half.append(row)
    return half


class Picture:
    """One image of a .cur or .ico file: directory fields, header and pixels."""

    def __init__(self, path, index=0):
        with open(path, 'rb') as f:
            data = f.read()
        self.size = len(data)
        self.reserved, self.type, self.count = struct.unpack_from('<HHH', data, 0)
        entry = 6 + 16 * index
        self.entry = data[entry:entry + 16]
        (self.width, self.height, self.colour_count, self.entry_reserved, self.field1,
         self.field2, self.bytes, self.offset) = struct.unpack_from('<BBBBHHII', data, entry)
        self.data = data[self.offset:self.offset + self.bytes]
        (self.header_size, self.bi_width, self.bi_height, self.planes, self.bpp,
         self.compression, _, _, _, clr_used, _) = struct.unpack_from('<IiiHHIIiiII', data, self.offset)
        self.palette_size = clr_used or (1 << self.bpp)
        at = self.offset + self.header_size
        self.palette = [b | g << 8 | r << 16 for b, g, r, _ in
                        struct.iter_unpack('<BBBB', data[at:at + 4 * self.palette_size])]
        at += 4 * self.palette_size
        rows = self.bi_height // 2
        stride = (self.bi_width * self.bpp + 31) // 32 * 4
        mask_stride = (self.bi_width + 31) // 32 * 4
        xor = data[at:at + stride * rows]
        mask = data[at + stride * rows:at + (stride + mask_stride) * rows]
        self.end = at + (stride + mask_stride) * rows
        self.masks, self.indexes = [], []
        for y in range(rows):
            r = rows - 1 - y  # bottom-up
            bits = int.from_bytes(xor[r * stride:(r + 1) * stride], 'big')
            mbits = int.from_bytes(mask[r * mask_stride:(r + 1) * mask_stride], 'big')
            total, mtotal = stride * 8, mask_stride * 8
            self.indexes.append([(bits >> (total - (x + 1) * self.bpp)) & ((1 << self.bpp) - 1)
                                 for x in range(self.bi_width)])
            self.masks.append([(mbits >> (mtotal - 1 - x)) & 1 for x in range(self.bi_width)])

    def colour(self, x, y):
        """The colour that the pixel puts on the screen, None where transparent."""
        return None if self.masks[y][x] else self.palette[self.indexes[y][x]]

    def opaque(self):
        n = self.bi_width
        return {(x, y) for y in range(n) for x in range(n) if not self.masks[y][x]}

    def pixels(self):
        n = self.bi_width
        return [[self.colour(x, y) for x in range(n)] for y in range(n)]


def images(path):
    """Every image of a .cur or .ico file, in file order."""
    count = struct.unpack_from('<HHH', open(path, 'rb').read(), 0)[2]
    return [Picture(path, i) for i in range(count)]


def run_tool(*args, tool=TOOL):
    return subprocess.run([sys.executable, tool] + list(args), capture_output=True, text=True)


class GeneratedPictures(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix='pictures-')
        result = run_tool('--out', cls.dir)
        if result.returncode != 0:
            raise RuntimeError('mkpictures failed: ' + result.stderr)
        cls.names = sorted(os.listdir(cls.dir))
        cls.cursors = {i: Picture(os.path.join(cls.dir, 'cursor_%d.cur' % i)) for i in SYMBOLS + FLAGS}
        cls.icons = {i: Picture(os.path.join(cls.dir, 'icon_%d.ico' % i)) for i in (105, 110)}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def assertWellFormed(self, path, type_, sizes):
        """The file's images have these sizes, in this order, one after the other."""
        pics = images(path)
        self.assertEqual([p.width for p in pics], list(sizes))
        offset = 6 + 16 * len(sizes)
        for pic, size in zip(pics, sizes):
            with self.subTest(size=size):
                self.assertEqual((pic.reserved, pic.type, pic.count), (0, type_, len(sizes)))
                self.assertEqual((pic.width, pic.height, pic.entry_reserved), (size, size, 0))
                self.assertEqual(pic.offset, offset, 'images follow the directory and each other')
                self.assertEqual(pic.end, pic.offset + pic.bytes, 'header, palette, XOR and AND fill the image')
                self.assertEqual((pic.header_size, pic.bi_width, pic.bi_height), (40, size, 2 * size))
                self.assertEqual((pic.planes, pic.compression), (1, 0))
                offset += pic.bytes
        self.assertEqual(offset, pics[0].size, 'the last image ends the file')
        return pics

    def test_writes_exactly_the_32_cursors_and_2_icons(self):
        expected = sorted(['cursor_%d.cur' % i for i in SYMBOLS + FLAGS] + ['icon_105.ico', 'icon_110.ico'])
        self.assertEqual(self.names, expected)

    def test_cursor_files_hold_32_48_and_64_pixel_images_with_their_hotspots(self):
        for i in self.cursors:
            with self.subTest(cursor=i):
                pics = self.assertWellFormed(self.path('cursor_%d.cur' % i), 2, CURSOR_SIZES)
                self.assertEqual([(p.field1, p.field2) for p in pics], [HOTSPOTS[n] for n in CURSOR_SIZES])

    def sized(self):
        """(size, its Sized, {cursor: its Picture at that size}) for 32, 48 and 64."""
        for size, sized in SIZED.items():
            yield size, sized, {i: Picture(self.path('cursor_%d.cur' % i), sized.index) for i in SYMBOLS + FLAGS}

    def test_symbol_cursors_are_1bpp_and_flag_cursors_4bpp_with_the_standard_palette(self):
        for size, _, pics in self.sized():
            for i, pic in pics.items():
                with self.subTest(size=size, cursor=i):
                    if i in SYMBOLS:
                        self.assertEqual((pic.bpp, pic.colour_count, pic.palette), (1, 2, [BLACK, WHITE]))
                    else:
                        self.assertEqual((pic.bpp, pic.colour_count, pic.palette), (4, 16, STANDARD))

    def test_ibeam_is_the_same_in_every_cursor_with_the_hotspot_on_white(self):
        code = {'K': BLACK, 'W': WHITE, '.': None}
        for size, sized, pics in self.sized():
            expected = [[code[c] for c in row] for row in sized.ibeam]
            hotspot = HOTSPOTS[size]
            for i, pic in pics.items():
                with self.subTest(size=size, cursor=i):
                    drawn = [[pic.colour(x, y) for x in sized.ibeam_cols] for y in sized.ibeam_rows]
                    self.assertEqual(drawn, expected)
                    self.assertEqual(pic.colour(*hotspot), WHITE, 'the hotspot lies on the white column')
                    self.assertEqual(hotspot[1] - sized.ibeam_rows[0], sized.ibeam_rows[-1] - hotspot[1],
                                     'the hotspot is halfway down')

    def test_nothing_is_drawn_outside_the_allowed_areas(self):
        for size, sized, pics in self.sized():
            ibeam = {(x, y) for y in sized.ibeam_rows for x in sized.ibeam_cols}
            for i, pic in pics.items():
                rows, cols = sized.symbol_area if i in SYMBOLS else sized.flag_area
                with self.subTest(size=size, cursor=i):
                    self.assertEqual(sorted(pic.opaque() - ibeam - {(x, y) for y in rows for x in cols}), [])

    def test_flags_fill_a_rectangle_16x11_at_32_and_of_their_own_proportions_above_inside_a_black_frame(self):
        for size, sized, pics in self.sized():
            ibeam = {(x, y) for y in sized.ibeam_rows for x in sized.ibeam_cols}
            for i in FLAGS:
                pic = pics[i]
                with self.subTest(size=size, cursor=i):
                    w, h = flag_size(pic, sized.corner)
                    if sized.flag:
                        self.assertEqual((w, h), sized.flag)
                    else:
                        ratio = w / h
                        self.assertLess(abs(ratio / FLAG_PROPORTIONS[i] - 1), 0.06,
                                        '%d x %d for a flag of %.3f' % (w, h, FLAG_PROPORTIONS[i]))
                    left, top = sized.corner
                    frame = [(x, y) for y in (top, top + h + 1) for x in range(left, left + w + 2)]
                    frame += [(x, y) for x in (left, left + w + 1) for y in range(top, top + h + 2)]
                    self.assertEqual({pic.colour(x, y) for x, y in frame}, {BLACK})
                    within = [(x, y) for y in (top + 1, top + h) for x in range(left + 1, left + w + 1)]
                    within += [(x, y) for x in (left + 1, left + w) for y in range(top + 1, top + h + 1)]
                    self.assertNotEqual({pic.colour(x, y) for x, y in within}, {BLACK}, 'a frame one pixel wide')
                    holes = [(x, y) for y in range(top + 1, top + h + 1) for x in range(left + 1, left + w + 1)
                             if pic.colour(x, y) is None]
                    self.assertEqual(holes, [])
                    inside = {(x, y) for y in range(top, top + h + 2) for x in range(left, left + w + 2)}
                    self.assertEqual(sorted(pic.opaque() - inside - ibeam), [], 'nothing beside the flag')

    def test_each_flag_shows_its_country_colours(self):
        for size, sized, pics in self.sized():
            for i, samples in FLAG_SAMPLES.items():
                pic = pics[i]
                w, h = flag_size(pic, sized.corner)
                left, top = sized.corner
                for x, y, names in samples + sized.extra_samples.get(i, []):
                    names = names if isinstance(names, tuple) else (names,)
                    # the same place of the flag, as a fraction of its length and height
                    px, py = left + 1 + int((x + 0.5) / 16 * w), top + 1 + int((y + 0.5) / 11 * h)
                    with self.subTest(size=size, cursor=i, x=x, y=y):
                        self.assertIn(pic.colour(px, py), [COLOURS[n] for n in names])

    def test_tags_are_two_black_letters_outlined_in_white(self):
        for size, sized, pics in self.sized():
            rows, cols = sized.symbol_area
            low, high = sized.heights
            for i in SYMBOLS:
                pic = pics[i]
                black = {(x, y) for y in rows for x in cols if pic.colour(x, y) == BLACK}
                white = {(x, y) for y in rows for x in cols if pic.colour(x, y) == WHITE}
                with self.subTest(size=size, cursor=i):
                    near = {(x + dx, y + dy) for x, y in black for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
                    self.assertEqual(sorted(near - black - white), [], 'outline has gaps')
                    self.assertEqual(sorted(white - near), [], 'white pixels away from the letters')
                    letters = column_runs(sorted({x for x, _ in black}))
                    self.assertEqual(len(letters), 2, 'two letters side by side')
                    for letter in letters:
                        ys = [y for x, y in black if x in letter]
                        self.assertTrue(low <= max(ys) - min(ys) + 1 <= high, 'letter height')
                        self.assertGreaterEqual(min(len(r) for r in column_runs(sorted(
                            x for x, y in black if x in letter and y == max(ys)))), sized.stroke,
                            'strokes %d pixels wide' % sized.stroke)

    def test_every_cursor_differs_from_the_others(self):
        for size, _, pics in self.sized():
            seen = {}
            for i, pic in pics.items():
                key = tuple(map(tuple, pic.pixels()))
                self.assertNotIn(key, seen, 'cursor %d repeats cursor %s at %d' % (i, seen.get(key), size))
                seen[key] = i

    def test_icons_hold_32_16_20_24_and_48_pixel_images_the_32_at_8bpp_and_4bpp(self):
        for i, bpp, count in ((105, 8, 0), (110, 4, 16)):
            with self.subTest(icon=i):
                pics = self.assertWellFormed(self.path('icon_%d.ico' % i), 1, ICON_SIZES)
                for pic in pics:
                    depth = 8 if pic.width == 16 else bpp
                    self.assertEqual((pic.field1, pic.field2), (1, depth), 'planes and bit count')
                    self.assertEqual((pic.bpp, pic.colour_count), (depth, 16 if depth == 4 else 0))
        self.assertEqual(self.icons[105].palette_size, 256)
        self.assertEqual(self.icons[110].palette, STANDARD)

    def test_32_pixel_images_equal_the_kept_files(self):
        names = ['cursor_%d.cur' % i for i in SYMBOLS + FLAGS] + ['icon_105.ico', 'icon_110.ico']
        for name in names:
            with self.subTest(file=name):
                kept, made = Picture(os.path.join(FIXTURES, name)), Picture(self.path(name))
                self.assertEqual(kept.count, 1)
                self.assertEqual(made.entry[:12], kept.entry[:12], 'directory entry apart from the offset')
                self.assertEqual(made.data, kept.data, 'header, palette and bitmaps')

    def test_64_pixel_cursors_are_drawn_for_their_size_not_doubled(self):
        # At least a tenth of the pixels drawn in either differ from the 32-pixel
        # image with every pixel doubled.
        for i in SYMBOLS + FLAGS:
            small, large = (Picture(self.path('cursor_%d.cur' % i), k) for k in (0, 2))
            with self.subTest(cursor=i):
                self.assertEqual((large.bpp, large.palette), (small.bpp, small.palette))
                share = share_differing(large.pixels(), doubled(small.pixels()))
                self.assertGreaterEqual(share, 0.1, '%.0f %% of the drawn pixels differ' % (100 * share))

    def test_no_image_of_any_size_inverts_the_screen(self):
        names = ['cursor_%d.cur' % i for i in SYMBOLS + FLAGS] + ['icon_105.ico', 'icon_110.ico']
        for name in names:
            for pic in images(self.path(name)):
                with self.subTest(file=name, size=pic.width):
                    n = pic.width
                    inverting = [(x, y) for y in range(n) for x in range(n)
                                 if pic.masks[y][x] and pic.palette[pic.indexes[y][x]] != BLACK]
                    self.assertEqual(inverting, [])

    def test_64_pixel_ibeam_is_twice_as_tall_as_the_32_with_lines_as_thin_as_the_48(self):
        def measure(size):
            """The white column's height, the black stem's width beside it and the
            serifs' height, from cursor 102's image of that size."""
            pic = Picture(self.path('cursor_102.cur'), CURSOR_SIZES.index(size))
            x, y = HOTSPOTS[size]
            column = [r for r in range(size) if pic.colour(x, r) == WHITE]
            stem = sum(1 for c in range(x + 1, size) if pic.colour(c, y) == BLACK)
            serif = sum(1 for r in column if pic.colour(x + stem + 1, r) == BLACK) // 2
            return len(column), stem, serif
        (height32, _, _), (_, stem48, serif48), (height64, stem64, serif64) = map(measure, CURSOR_SIZES)
        self.assertGreaterEqual(height64, 2 * height32, 'the stem')
        self.assertIn(stem64, (stem48, stem48 + 1), 'the black line beside the white one')
        self.assertIn(serif64, (serif48, serif48 + 1), 'the serifs')

    def test_16_pixel_icons_are_the_32_pixel_ones_as_the_tray_showed_them(self):
        for i in (105, 110):
            kept = Picture(os.path.join(FIXTURES, 'icon_%d.ico' % i))
            made = Picture(self.path('icon_%d.ico' % i), ICON_SIZES.index(16))
            with self.subTest(icon=i):
                self.assertEqual(made.pixels(), box_halved(kept.pixels()))

    def test_icons_show_the_emblem_and_the_disabled_one_under_a_red_sign(self):
        for size, edge in ICON_RING_EDGES.items():
            k = ICON_SIZES.index(size)
            emblem, disabled = Picture(self.path('icon_105.ico'), k), Picture(self.path('icon_110.ico'), k)
            with self.subTest(size=size):
                self.assertEqual(emblem.palette[:16], STANDARD)
                opaque = emblem.opaque()
                self.assertGreater(len(opaque), size * size * 0.8, 'the keycap fills the icon')
                colours = {emblem.colour(x, y) for x, y in opaque}
                self.assertTrue({BLACK, WHITE, 0x2040E0} <= colours, 'outline, key top and the blue letter')
                self.assertEqual(disabled.palette, STANDARD)
                for x, y in opaque | disabled.opaque():
                    a, b = emblem.colour(x, y), disabled.colour(x, y)
                    if b == RED:
                        continue
                    self.assertEqual(a is None, b is None, (x, y))
                    self.assertTrue(all(abs((a >> s & 255) - (b >> s & 255)) <= 64 for s in (0, 8, 16)),
                                    '%06X became %06X at %r' % (a, b, (x, y)))
                middle = size // 2
                for xs, ys in ((range(middle - 1, middle + 1), range(0, edge + 1)),
                               (range(middle - 1, middle + 1), range(size - 1 - edge, size)),
                               (range(0, edge + 1), range(middle - 1, middle + 1)),
                               (range(size - 1 - edge, size), range(middle - 1, middle + 1)),
                               (range(middle - 1, middle + 1), range(middle - 1, middle + 1))):
                    self.assertIn(RED, [disabled.colour(x, y) for x in xs for y in ys], (xs, ys))
                quarter = size // 4
                self.assertNotIn(RED, [disabled.colour(x, y) for x, y in
                                       ((quarter, size - 1 - quarter), (size - 1 - quarter, quarter))],
                                 'the bar runs from top left to bottom right')

    def test_windres_accepts_every_file(self):
        windres = shutil.which('i686-w64-mingw32-windres')
        if not windres:
            self.skipTest('i686-w64-mingw32-windres not installed')
        lines = ['%d CURSOR "cursor_%d.cur"' % (i, i) for i in SYMBOLS + FLAGS]
        lines += ['105 ICON "icon_105.ico"', '110 ICON "icon_110.ico"']
        rc = os.path.join(self.dir, 'pictures.rc')
        with open(rc, 'w') as f:
            f.write('\n'.join(lines) + '\n')
        result = subprocess.run([windres, '-I', self.dir, '-O', 'coff', rc, os.path.join(self.dir, 'pictures.o')],
                                capture_output=True, text=True)
        os.remove(rc)
        self.assertEqual(result.returncode, 0, result.stderr)
        os.remove(os.path.join(self.dir, 'pictures.o'))

    def test_contact_sheet_is_a_png(self):
        path = os.path.join(self.dir, 'sheet.png')
        result = run_tool('--sheet', path)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(path, 'rb') as f:
            data = f.read()
        os.remove(path)
        self.assertEqual(data[:8], b'\x89PNG\r\n\x1a\n')
        width, height, depth, colour = struct.unpack('>IIBB', data[16:26])
        idat = b''
        at = 8
        while at < len(data):
            length, kind = struct.unpack('>I4s', data[at:at + 8])
            if kind == b'IDAT':
                idat += data[at + 8:at + 8 + length]
            at += 12 + length
        self.assertEqual((depth, colour), (8, 2))
        self.assertEqual(len(zlib.decompress(idat)), height * (1 + 3 * width))


def change_row(text, row, change):
    """The picture text with pixel row `row` replaced by change(row)."""
    lines = text.split('\n')
    at = lines.index('pixels:') + 1 + row
    lines[at] = change(lines[at])
    return '\n'.join(lines)


class BrokenSources(unittest.TestCase):
    """The generator refuses pictures that it cannot write as the rules say."""

    def generate_with(self, name, change):
        with tempfile.TemporaryDirectory(prefix='pictures-src-') as tree:
            os.mkdir(os.path.join(tree, 'tools'))
            shutil.copy(TOOL, os.path.join(tree, 'tools'))
            pictures = os.path.join(tree, 'src', 'res', 'pictures')
            shutil.copytree(os.path.join(ROOT, 'src', 'res', 'pictures'), pictures)
            with open(os.path.join(pictures, name)) as f:
                text = f.read()
            with open(os.path.join(pictures, name), 'w') as f:
                f.write(change(text))
            return run_tool('--out', os.path.join(tree, 'out'), tool=os.path.join(tree, 'tools', 'mkpictures.py'))

    def test_broken_pictures_of_every_size_are_refused(self):
        cases = [
            ('a pixel row one character short', 'cursor_101_ru_symbol.txt',
             lambda t: change_row(t, 5, lambda r: r[:31])),
            ('a row missing', 'cursor_102_en_symbol.txt', lambda t: change_row(t, 31, lambda r: '')),
            ('a character not in the palette', 'cursor_103_ru_flag.txt',
             lambda t: change_row(t, 20, lambda r: r[:10] + 'Z' + r[11:])),
            ('a colour that a monochrome cursor cannot hold', 'cursor_101_ru_symbol.txt',
             lambda t: t.replace('FFFFFF', 'FF0000')),
            ('a flag colour outside the standard palette', 'cursor_103_ru_flag.txt',
             lambda t: t.replace('0000FF', '0000FE')),
            ('a pixel drawn on the I-beam', 'cursor_104_en_flag.txt',
             lambda t: change_row(t, 5, lambda r: r[:2] + 'K' + r[3:])),
            ('a non-standard colour in the prohibition sign', 'icon_110_disabled.txt',
             lambda t: t.replace('FF0000', 'EE0000')),
            ('a 48-pixel row of 32 characters', 'cursor_101_ru_symbol_48.txt',
             lambda t: change_row(t, 30, lambda r: r[:32])),
            ('a 48-pixel cursor with only 32 rows', 'cursor_103_ru_flag_48.txt',
             lambda t: '\n'.join(t.split('\n')[:t.split('\n').index('pixels:') + 33])),
            ('a pixel drawn on the 48-pixel I-beam', 'cursor_104_en_flag_48.txt',
             lambda t: change_row(t, 19, lambda r: r[:8] + 'K' + r[9:])),
            ('a colour that a monochrome 48-pixel cursor cannot hold', 'cursor_102_en_symbol_48.txt',
             lambda t: t.replace('FFFFFF', '00FF00')),
            ('a pixel drawn on the 64-pixel I-beam', 'cursor_104_en_flag_64.txt',
             lambda t: change_row(t, 27, lambda r: r[:10] + 'K' + r[11:])),
            ('a colour that a monochrome 64-pixel cursor cannot hold', 'cursor_102_en_symbol_64.txt',
             lambda t: t.replace('FFFFFF', '00FF00')),
            ('a 48-pixel flag colour outside the standard palette', 'cursor_103_ru_flag_48.txt',
             lambda t: t.replace('0000FF', '0000FE')),
            ('a 64-pixel flag colour outside the standard palette', 'cursor_103_ru_flag_64.txt',
             lambda t: t.replace('0000FF', '0000FE')),
            ('a 64-pixel cursor with only 48 rows', 'cursor_139_sp_flag_64.txt',
             lambda t: '\n'.join(t.split('\n')[:t.split('\n').index('pixels:') + 49])),
            ('a non-standard colour in the 24-pixel prohibition sign', 'icon_110_disabled_24.txt',
             lambda t: t.replace('FF0000', 'EE0000')),
            ('a non-standard colour in the 48-pixel prohibition sign', 'icon_110_disabled_48.txt',
             lambda t: t.replace('FF0000', 'EE0000')),
        ]
        for what, name, change in cases:
            with self.subTest(case=what):
                result = self.generate_with(name, change)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(name, result.stderr)

if __name__ == '__main__':
    unittest.main()
