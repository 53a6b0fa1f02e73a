#!/usr/bin/env python3
"""Builds Oru Quelt's cursors and icons from the text pictures in src/res/pictures.

  mkpictures.py --out DIR         writes DIR/cursor_<id>.cur and DIR/icon_<id>.ico
  mkpictures.py --sheet FILE.png [--made DIR]
                                  renders every picture into one contact sheet;
                                  with DIR, also the pictures the program made at
                                  run time (tools/cursor_dump writes them there):
                                  marked cursors, made tags and the plates of the
                                  picture beside the text cursor

A picture file holds comment lines (starting with '#'), a "palette:" block of
lines "<char> RRGGBB [name]" ('.' is always transparent), and a "pixels:" block
of N lines of N characters: 32 for the files without a size in their name, N for
those whose name ends in _N.txt. Rows and columns count from 0 at the top left.

Cursors: every cursor file holds three images, 32, 48 and 64 pixels, the 32
first. At each size the I-beam of that size (ibeam.txt, ibeam_48.txt,
ibeam_64.txt) is drawn over the cursor's own drawing of that size
(cursor_101_ru_symbol.txt, ..._48.txt, ..._64.txt), which must leave the
I-beam's box empty and use only the colours of its cursor's palette. Letter-tag cursors are written at 1 bit per pixel, flag cursors
at 4 bits per pixel with the standard 16-colour palette.

Icons: every icon file holds five images, 32, 16, 20, 24 and 48 pixels, the 32
first. Icon 105 at 32, 20, 24 and 48 is its picture of that size, written at 8
bits per pixel; icon 110 at those sizes is icon 105 of the same size reduced to
the standard palette with icon_110_disabled[_N].txt drawn over it, at 4 bits per
pixel. The 16-pixel image of each is its 32-pixel image halved by a box filter,
as the shell showed the 32-pixel icon in the tray before there was a 16-pixel
one, written at 8 bits per pixel.
"""
import argparse
import os
import struct
import sys
import zlib

PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'res', 'pictures')
SIZE = 32

# The standard 16-colour Windows palette, in its usual order.
STANDARD = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]
MONO = [0x000000, 0xFFFFFF]

# Per language: tag, letter-tag cursor id, flag cursor id.
LANGUAGES = [
    ('En', 102, 104), ('Ru', 101, 103), ('Ua', 115, 114), ('Be', 117, 116),
    ('Fr', 119, 118), ('Ge', 121, 120), ('RO', 123, 122), ('Pl', 125, 124),
    ('LV', 127, 126), ('EL', 131, 130), ('ET', 132, 129), ('BG', 134, 133),
    ('HE', 136, 135), ('HI', 137, 138), ('SP', 140, 139), ('HU', 142, 141),
]
ICON_ENABLED, ICON_DISABLED = 105, 110

# The sizes of the images in each file, in file order: the 32-pixel image comes
# first, so that a load that asks for no size in particular gets it, as before
# there were others. The hotspot of each cursor size lies on the I-beam's white
# column, halfway down: (3,7) at 32, scaled.
CURSOR_SIZES = (32, 48, 64)
CURSOR_HOTSPOTS = {32: (3, 7), 48: (4, 11), 64: (6, 14)}
# The I-beam of each size: first row, last row, first column, last column.
IBEAM_BOXES = {32: (1, 13, 1, 6), 48: (2, 20, 1, 9), 64: (1, 27, 2, 12)}
ICON_SIZES = (32, 16, 20, 24, 48)


class PictureError(Exception):
    pass


def read_picture(name, size=SIZE, folder=PICTURES, width=None):
    """Returns the picture in file `name` (in `folder`) as `size` rows of `size` pixels (of `width`
    pixels, where given): None or 0xRRGGBB."""
    width = size if width is None else width
    path = os.path.join(folder, name)
    with open(path, encoding='ascii') as f:
        lines = f.read().split('\n')
    palette = {'.': None}
    rows = []
    block = None
    for number, line in enumerate(lines, 1):
        where = '%s:%d' % (name, number)
        if block == 'pixels':
            if len(rows) < size:
                if len(line) != width:
                    raise PictureError('%s: a pixel row must have %d characters' % (where, width))
                for ch in line:
                    if ch not in palette:
                        raise PictureError('%s: %r is not in the palette' % (where, ch))
                rows.append([palette[ch] for ch in line])
            elif line.strip():
                raise PictureError('%s: more than %d pixel rows' % (where, size))
            continue
        text = line.strip()
        if not text or text.startswith('#'):
            continue
        if text in ('palette:', 'pixels:'):
            block = text[:-1]
        elif block == 'palette':
            fields = text.split()
            if len(fields[0]) != 1 or fields[0] == '.' or len(fields) < 2:
                raise PictureError('%s: expected "<char> RRGGBB [name]"' % where)
            try:
                palette[fields[0]] = int(fields[1], 16)
            except ValueError:
                raise PictureError('%s: bad colour %r' % (where, fields[1]))
        else:
            raise PictureError('%s: unexpected line' % where)
    if len(rows) != size:
        raise PictureError('%s: expected %d pixel rows, found %d' % (name, size, len(rows)))
    return rows


def overlay(below, above):
    return [[a if a is not None else b for a, b in zip(ra, rb)] for ra, rb in zip(above, below)]


def nearest_standard(colour):
    def distance(c):
        return sum((((colour >> s) & 255) - ((c >> s) & 255)) ** 2 for s in (16, 8, 0))
    return min(STANDARD, key=distance)


def picture_file(cursor_id):
    for tag, symbol, flag in LANGUAGES:
        if cursor_id in (symbol, flag):
            kind = 'symbol' if cursor_id == symbol else 'flag'
            return 'cursor_%d_%s_%s.txt' % (cursor_id, tag.lower(), kind)
    raise KeyError(cursor_id)


def bitmap(pixels, palette):
    """BITMAPINFOHEADER, palette, XOR bitmap and AND mask of one square image.
    Each row of either bitmap is padded to a multiple of four bytes."""
    size = len(pixels)
    bpp = {2: 1, 16: 4, 256: 8}[len(palette)]
    stride = (size * bpp + 31) // 32 * 4
    mask_stride = (size + 31) // 32 * 4
    xor_rows, and_rows = [], []
    for row in reversed(pixels):  # bottom-up
        bits = mask = 0
        for colour in row:
            index = 0 if colour is None else palette.index(colour)
            bits = (bits << bpp) | index
            mask = (mask << 1) | (colour is None)
        xor_rows.append((bits << (8 * stride - size * bpp)).to_bytes(stride, 'big'))
        and_rows.append((mask << (8 * mask_stride - size)).to_bytes(mask_stride, 'big'))
    image = b''.join(xor_rows) + b''.join(and_rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, bpp, 0, len(image), 0, 0, 0, 0)
    quads = b''.join(struct.pack('<BBBB', c & 255, (c >> 8) & 255, c >> 16, 0) for c in palette)
    return header + quads + image, bpp


def cursor_group_file(images):
    """A .cur file of several images: (pixels, palette, hotspot) each, in order."""
    entries, datas = [], []
    offset = 6 + 16 * len(images)
    for pixels, palette, hotspot in images:
        data, _ = bitmap(pixels, palette)
        size = len(pixels)
        entries.append(struct.pack('<BBBBHHII', size % 256, size % 256, len(palette), 0,
                                   hotspot[0], hotspot[1], len(data), offset))
        datas.append(data)
        offset += len(data)
    return struct.pack('<HHH', 0, 2, len(images)) + b''.join(entries) + b''.join(datas)


def icon_group_file(images):
    """An .ico file of several images: (pixels, palette) each, in order."""
    entries, datas = [], []
    offset = 6 + 16 * len(images)
    for pixels, palette in images:
        data, bpp = bitmap(pixels, palette)
        size = len(pixels)
        entries.append(struct.pack('<BBBBHHII', size % 256, size % 256, len(palette) % 256, 0,
                                   1, bpp, len(data), offset))
        datas.append(data)
        offset += len(data)
    return struct.pack('<HHH', 0, 1, len(images)) + b''.join(entries) + b''.join(datas)


def sized_name(name, size):
    """The file of a picture at a size other than 32: cursor_101_ru_symbol_48.txt."""
    return name if size == SIZE else name[:-len('.txt')] + '_%d.txt' % size


def check_cursor_colours(name, pixels, palette):
    for y, row in enumerate(pixels):
        for x, colour in enumerate(row):
            if colour is not None and colour not in palette:
                raise PictureError('%s: colour %06X at (%d,%d) is not allowed in this cursor'
                                   % (name, colour, x, y))


def cursor_pixels(cursor_id, size):
    """The cursor's pixels at one of CURSOR_SIZES, and its palette (MONO or STANDARD)."""
    drawing = picture_file(cursor_id)
    name = sized_name(drawing, size)
    picture = read_picture(name, size)
    top, bottom, left, right = IBEAM_BOXES[size]
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if picture[y][x] is not None:
                raise PictureError('%s: pixel (%d,%d) lies in the I-beam' % (name, x, y))
    pixels = overlay(picture, read_picture(sized_name('ibeam.txt', size), size))
    palette = MONO if drawing.endswith('_symbol.txt') else STANDARD
    check_cursor_colours(name, pixels, palette)
    return pixels, palette


def cursor_images(cursor_id):
    """(pixels, palette, hotspot) of the cursor at every size, in file order."""
    return [cursor_pixels(cursor_id, size) + (CURSOR_HOTSPOTS[size],) for size in CURSOR_SIZES]


def own_palette(pixels, name):
    """The standard colours followed by the picture's others, 256 entries."""
    palette = list(STANDARD)
    for row in pixels:
        for colour in row:
            if colour is not None and colour not in palette:
                palette.append(colour)
    if len(palette) > 256:
        raise PictureError('%s: more than 256 colours' % name)
    return palette + [0] * (256 - len(palette))


def icon_pixels(icon_id, size):
    """The icon's pixels at one of ICON_SIZES, and its palette (256 entries for
    105, STANDARD for 110). The 16-pixel image is the 32-pixel one halved."""
    if size == SIZE // 2:
        half = shrink(icon_pixels(icon_id, SIZE)[0])
        return half, own_palette(half, 'icon %d at 16 pixels' % icon_id)
    name = sized_name('icon_105_enabled.txt', size)
    emblem = read_picture(name, size)
    if icon_id == ICON_ENABLED:
        return emblem, own_palette(emblem, name)
    sign = sized_name('icon_110_disabled.txt', size)
    reduced = [[None if c is None else nearest_standard(c) for c in row] for row in emblem]
    pixels = overlay(reduced, read_picture(sign, size))
    for row in pixels:
        for colour in row:
            if colour is not None and colour not in STANDARD:
                raise PictureError('%s: colour %06X is not standard' % (sign, colour))
    return pixels, STANDARD


def icon_images(icon_id):
    """(pixels, palette) of the icon at every size, in file order."""
    return [icon_pixels(icon_id, size) for size in ICON_SIZES]


def cursor_ids():
    return sorted(i for _, symbol, flag in LANGUAGES for i in (symbol, flag))


def write_files(out):
    os.makedirs(out, exist_ok=True)
    outputs = [('cursor_%d.cur' % i, cursor_group_file(cursor_images(i))) for i in cursor_ids()]
    outputs += [('icon_%d.ico' % i, icon_group_file(icon_images(i))) for i in (ICON_ENABLED, ICON_DISABLED)]
    for name, data in outputs:
        with open(os.path.join(out, name), 'wb') as f:
            f.write(data)


# ---- contact sheet -----------------------------------------------------------

DIGITS = ['111101101101111', '010110010010111', '111001111100111', '111001111001111',
          '101101111001001', '111100111001111', '111100111101111', '111001001010010',
          '111101111101111', '111101111001111']  # 3x5 each, row by row
BACKGROUNDS = [0xF0F0F0, 0x202020]


def shrink(pixels):
    """Halves a picture the way a shell scales a 32x32 icon to 16x16 (box filter)."""
    half = []
    for y in range(0, len(pixels), 2):
        row = []
        for x in range(0, len(pixels[0]), 2):
            block = [pixels[y + dy][x + dx] for dy in (0, 1) for dx in (0, 1)]
            solid = [c for c in block if c is not None]
            if len(solid) < 2:
                row.append(None)
            else:
                row.append(sum(sum((c >> s) & 255 for c in solid) // len(solid) << s
                               for s in (16, 8, 0)))
        half.append(row)
    return half


def sheet_items():
    """(label, [pixels at each size]) for every cursor, paired by language, then the icons."""
    items = []
    for _, symbol, flag in LANGUAGES:
        for cursor in (symbol, flag):
            items.append((cursor, [cursor_pixels(cursor, n)[0] for n in CURSOR_SIZES]))
    for icon in (ICON_ENABLED, ICON_DISABLED):
        items.append((icon, [icon_pixels(icon, n)[0] for n in sorted(ICON_SIZES)]))
    return items


def plate_shape(name, folder):
    """(width, height) of a plate file: its pixel rows, however wide and many."""
    with open(os.path.join(folder, name), encoding='ascii') as f:
        lines = f.read().split('\n')
    rows = [line for line in lines[lines.index('pixels:') + 1:] if line.strip()]
    return len(rows[0]), len(rows)


def made_items(folder):
    """(label, [pixels at each size]) of the pictures the program made at run
    time, as tools/cursor_dump saved them (NAME_SIZE.txt): the 32 cursors with
    the Caps Lock mark in the order of sheet_items(), then the made tags by
    language identifier, then the marked made tags, then the plates of the
    picture beside the text cursor (labelled by their cursor), each plain and
    then with the mark."""
    names = [n for n in os.listdir(folder) if n.endswith('.txt')]

    def sizes_of(stem):
        found = sorted(int(n[len(stem) + 1:-4]) for n in names
                       if n.startswith(stem + '_') and n[len(stem) + 1:-4].isdigit())
        pictures = []
        for n in found:
            name = '%s_%d.txt' % (stem, n)
            if stem.startswith('plate'):
                width, height = plate_shape(name, folder)
                pictures.append(read_picture(name, height, folder, width))
            else:
                pictures.append(read_picture(name, n, folder))
        return pictures

    items = []
    for _, symbol, flag in LANGUAGES:
        for cursor_id in (symbol, flag):
            items.append((cursor_id, sizes_of('caps_%d' % cursor_id)))
    for prefix in ('made_', 'madecaps_'):
        stems = sorted({n[:-4].rsplit('_', 1)[0] for n in names if n.startswith(prefix)},
                       key=lambda s: int(s[len(prefix):]))
        for stem in stems:
            items.append((int(stem[len(prefix):]), sizes_of(stem)))
    plates = sorted({int(n[:-4].split('_')[1]) for n in names if n.startswith(('plate_', 'platecaps_'))})
    for cursor_id in plates:
        for stem in ('plate_%d' % cursor_id, 'platecaps_%d' % cursor_id):
            items.append((cursor_id, sizes_of(stem)))
    return [item for item in items if item[1]]


def render_sheet(path, columns=4, scale=2, made=None):
    """Every picture at every size, magnified `scale` times with its actual size
    below it, each labelled with its resource number (a plate with its cursor's);
    on a light and a dark ground."""
    items = sheet_items() + (made_items(made) if made else [])
    gap = 8
    largest = max(len(p) for _, sizes in items for p in sizes)
    cell_w = max(sum(len(p[0]) * scale for p in sizes) + gap * (len(sizes) - 1) for _, sizes in items) + 2 * gap
    cell_h = largest * scale + gap + largest + gap + 10 + 2 * gap
    rows = (len(items) + columns - 1) // columns
    panel_w, panel_h = columns * cell_w + 2 * gap, rows * cell_h + 2 * gap
    width, height = panel_w * len(BACKGROUNDS), panel_h
    canvas = [bytearray(width * 3) for _ in range(height)]

    def put(x, y, colour):
        canvas[y][3 * x:3 * x + 3] = bytes(((colour >> 16) & 255, (colour >> 8) & 255, colour & 255))

    def fill(x0, y0, w, h, colour):
        line = bytes(((colour >> 16) & 255, (colour >> 8) & 255, colour & 255)) * w
        for y in range(y0, y0 + h):
            canvas[y][3 * x0:3 * (x0 + w)] = line

    def draw(x0, y0, pixels, scale):
        for y, row in enumerate(pixels):
            for x, colour in enumerate(row):
                if colour is not None:
                    fill(x0 + x * scale, y0 + y * scale, scale, scale, colour)

    for p, background in enumerate(BACKGROUNDS):
        ink = 0x000000 if background > 0x808080 else 0xFFFFFF
        fill(p * panel_w, 0, panel_w, panel_h, background)
        for n, (label, sizes) in enumerate(items):
            x = p * panel_w + 2 * gap + (n % columns) * cell_w
            y0 = 2 * gap + (n // columns) * cell_h
            for pixels in sizes:
                size = len(pixels)
                draw(x, y0 + (largest - size) * scale, pixels, scale)           # magnified, bottoms aligned
                draw(x, y0 + largest * scale + gap + (largest - size), pixels, 1)  # actual size
                x += len(pixels[0]) * scale + gap
            x = p * panel_w + 2 * gap + (n % columns) * cell_w
            for k, digit in enumerate(str(label)):
                glyph = [[ink if bit == '1' else None for bit in DIGITS[int(digit)][r:r + 3]]
                         for r in range(0, 15, 3)]
                draw(x + k * 8, y0 + largest * scale + gap + largest + gap, glyph, 2)
    write_png(path, width, height, canvas)


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
    raw = b''.join(b'\0' + bytes(row) for row in rows)
    png = (b'\x89PNG\r\n\x1a\n'
           + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
           + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(png)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument('--out', metavar='DIR', help='write the .cur and .ico files into DIR')
    group.add_argument('--sheet', metavar='FILE', help='render the contact sheet into FILE (PNG)')
    parser.add_argument('--made', metavar='DIR', help='with --sheet: the pictures made at run time')
    args = parser.parse_args(argv)
    try:
        if args.out:
            write_files(args.out)
        else:
            render_sheet(args.sheet, made=args.made)
    except (PictureError, OSError) as e:
        print('mkpictures: %s' % e, file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
