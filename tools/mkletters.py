#!/usr/bin/env python3
"""Turns the letters of the made tags and the Caps Lock mark into C tables.

  mkletters.py --out FILE.h [--pictures DIR]
                                  writes the tables of every cursor size found in
                                  DIR (default src/res/pictures)

For each size N with a src/res/pictures/letters_N.txt (format described in that
file) there must be a src/res/pictures/capslock_N.txt, a picture in the format of
the cursor pictures (see mkpictures.py) whose black and white pixels are the
mark. The header defines, per size, the rows of the 52 letters (A to Z, then
a to z) one after the other as bits (the leftmost pixel in the highest bit
used) and each letter's width and first row, the mark as two masks per row of
its bounding box (black, white; the leftmost pixel in bit 0), and the table
TagPictureSizes of all sizes, smallest first; the types are those of
src/pictures/tag_pictures.h.
"""
import argparse
import glob
import os
import re
import sys

import mkpictures

PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'res', 'pictures')
LETTERS = [chr(c) for c in range(ord('A'), ord('Z') + 1)] + [chr(c) for c in range(ord('a'), ord('z') + 1)]
MAX_ROWS = 24    # TAG_LETTER_MAX_ROWS
MAX_WIDTH = 16   # the bits of one row


PLACE_FIELDS = ('box_left', 'box_top', 'box_right', 'box_bottom', 'left', 'top', 'advance', 'gap', 'outline')


class LetterError(Exception):
    pass


def read_letters(size, folder=PICTURES):
    """The place of the tag, the letters' height and the letters' rows."""
    name = 'letters_%d.txt' % size
    place, letters = parse_letters(name, size, folder)
    return place, check_letters(name, size, place, letters), letters


def parse_letters(name, size, folder):
    with open(os.path.join(folder, name), encoding='ascii') as f:
        lines = f.read().split('\n')
    place = None
    letters = {}
    current = None
    for number, line in enumerate(lines, 1):
        where = '%s:%d' % (name, number)
        text = line.strip()
        if not text or text.startswith('#'):
            current = None if not text else current
            continue
        if text.startswith('size:'):
            if int(text.split()[1]) != size:
                raise LetterError('%s: the size does not match the file name' % where)
        elif text.startswith('tag:'):
            fields = text.split()[1:]
            if (len(fields) != 15 or fields[0] != 'box' or
                    fields[5:15:2] != ['left', 'top', 'advance', 'gap', 'outline']):
                raise LetterError('%s: expected "tag: box L T R B left X top Y advance A gap G outline W"'
                                  % where)
            values = [int(v) for v in fields[1:5] + fields[6:15:2]]
            place = dict(zip(PLACE_FIELDS, values))
        elif text.startswith('letter '):
            letter = text[7:]
            if letter not in LETTERS or letter in letters:
                raise LetterError('%s: %r is no letter A-Z, a-z, or comes twice' % (where, letter))
            current = letters[letter] = []
        elif current is not None:
            if set(text) - set('@.'):
                raise LetterError("%s: a letter row holds only '@' and '.'" % where)
            current.append(text)
        else:
            raise LetterError('%s: unexpected line' % where)
    if place is None:
        raise LetterError('%s: no "tag:" line' % name)
    return place, letters


def check_letters(name, size, place, letters):
    """The letters' height, once every letter is there and the tag fits."""
    missing = [c for c in LETTERS if c not in letters]
    if missing:
        raise LetterError('%s: letters missing: %s' % (name, ''.join(missing)))
    heights = {len(rows) for rows in letters.values()}
    if len(heights) != 1:
        raise LetterError('%s: every letter must have the same number of rows' % name)
    height = heights.pop()
    if not 1 <= height <= MAX_ROWS:
        raise LetterError('%s: letters of %d rows (at most %d)' % (name, height, MAX_ROWS))
    widths = {}
    for letter, rows in letters.items():
        if len({len(r) for r in rows}) != 1 or not 1 <= len(rows[0]) <= MAX_WIDTH:
            raise LetterError('%s: the rows of %s must be of one width, 1 to %d' % (name, letter, MAX_WIDTH))
        widths[letter] = len(rows[0])
    # Any capital and any small must fit into the box with their outline.
    widest = max(widths.values())
    right = place['left'] + max(place['advance'], widest) + place['gap'] + widest - 1
    w = place['outline']
    if (w < 1 or place['left'] - w < place['box_left'] or right + w > place['box_right']
            or place['top'] - w < place['box_top'] or place['top'] + height - 1 + w > place['box_bottom']
            or place['box_right'] >= size or place['box_bottom'] >= size):
        raise LetterError('%s: the widest tag with its outline does not fit into the box' % name)
    return height


def read_mark(size, place, folder=PICTURES):
    """The mark's pixels: (x, y, white) for every black or white pixel."""
    name = 'capslock_%d.txt' % size
    pixels = []
    for y, row in enumerate(mkpictures.read_picture(name, size, folder)):
        for x, colour in enumerate(row):
            if colour is None:
                continue
            if colour not in (0x000000, 0xFFFFFF):
                raise LetterError('%s: colour %06X at (%d,%d): the mark is black and white' % (name, colour, x, y))
            if place['box_left'] <= x <= place['box_right'] and place['box_top'] <= y <= place['box_bottom']:
                raise LetterError('%s: pixel (%d,%d) lies on the tag or flag' % (name, x, y))
            pixels.append((x, y, 1 if colour == 0xFFFFFF else 0))
    return pixels


def header(sizes, folder=PICTURES):
    out = ['/* Generated by tools/mkletters.py from src/res/pictures/letters_N.txt and',
           '   capslock_N.txt: do not edit. */', '']
    for size in sizes:
        place, height, letters = read_letters(size, folder)
        mark = read_mark(size, place, folder)
        out.append('static const WORD TagRows%d[TAG_LETTER_COUNT * %d] = {' % (size, height))
        for letter in LETTERS:
            bits = ['0x%04X' % int(r.replace('@', '1').replace('.', '0'), 2) for r in letters[letter]]
            out.append('    %s,  /* %s */' % (', '.join(bits), letter))
        out.append('};')
        out.append('')
        out.append('static const TagLetter TagLetters%d[TAG_LETTER_COUNT] = {' % size)
        for n, letter in enumerate(LETTERS):
            out.append("    { '%s', %d, %d }," % (letter, len(letters[letter][0]), n * height))
        out.append('};')
        out.append('')
        left = min(x for x, _, _ in mark)
        top = min(y for _, y, _ in mark)
        width = max(x for x, _, _ in mark) - left + 1
        rows = max(y for _, y, _ in mark) - top + 1
        if width > 32:
            raise LetterError('capslock_%d.txt: the mark is wider than 32 pixels' % size)
        black = [0] * rows
        white = [0] * rows
        for x, y, is_white in mark:
            (white if is_white else black)[y - top] |= 1 << (x - left)
        for name, masks in (('Black', black), ('White', white)):
            out.append('static const DWORD CapsMark%s%d[%d] = {' % (name, size, rows))
            for i in range(0, rows, 6):
                out.append('    ' + ' '.join('0x%08X,' % m for m in masks[i:i + 6]))
            out.append('};')
        out.append('')
        out.append('static const TagPictures TagPictures%d = {' % size)
        out.append('    %d, { %d, %d, %d, %d }, %d, %d, %d, %d, %d, %d,' % (
            size, place['box_left'], place['box_top'], place['box_right'], place['box_bottom'],
            place['left'], place['top'], place['advance'], place['gap'], place['outline'], height))
        out.append('    TagLetters%d, TagRows%d, %d, %d, %d, CapsMarkBlack%d, CapsMarkWhite%d,' % (
            size, size, left, top, rows, size, size))
        out.append('};')
        out.append('')
    out.append('static const TagPictures *const TagPictureSizes[] = {')
    out.extend('    &TagPictures%d,' % size for size in sizes)
    out.append('};')
    return '\n'.join(out) + '\n'


def sizes_found(folder=PICTURES):
    found = set()
    for path in glob.glob(os.path.join(folder, 'letters_*.txt')):
        m = re.match(r'^letters_(\d+)\.txt$', os.path.basename(path))
        if m:
            found.add(int(m.group(1)))
    return sorted(found)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', metavar='FILE', required=True, help='the header to write')
    parser.add_argument('--pictures', metavar='DIR', default=PICTURES, help='the picture sources')
    args = parser.parse_args(argv)
    try:
        sizes = sizes_found(args.pictures)
        if not sizes:
            raise LetterError('no letters_N.txt in %s' % args.pictures)
        text = header(sizes, args.pictures)
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        with open(args.out, 'w', encoding='ascii', newline='\n') as f:
            f.write(text)
    except (LetterError, mkpictures.PictureError, OSError, ValueError) as e:
        print('mkletters: %s' % e, file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
