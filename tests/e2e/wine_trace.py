"""Reading Wine's trace texts: the strings of debugstr_w and debugstr_a, the
string arguments of the relay trace, and the tray menu as Wine's +menu channel
draws it.

Wine prints a wide string (debugstr_w) with \\n, \\r, \\t, \\" and \\\\ escaped
and every other character outside printable ASCII as \\XXXX (four hex digits:
"Hot Keys\\2026"); a byte string (debugstr_a) the same way but with \\xXX for
each such byte ("\\xc2\\xfb"). Standard library and rig only.
"""
import re

import rig

# shell32 converts each text of a tray record (Shell_NotifyIconA) with
# MultiByteToWideChar into a buffer of that field's size in characters, so the
# size names the field.
FIELD_BY_SIZE = {0x80: 'tip', 0x100: 'info', 0x40: 'title'}

_RELAY_STRING = re.compile(r'^[0-9a-f]+ "(?P<text>(?:[^"\\]|\\.)*)"$')
_POPUP_HEADER = re.compile(r'draw_popup_menu hmenu (0x[0-9a-f]+|[0-9A-F]{8}) Style')
_MENU_ITEM = re.compile(r'draw_menu_item \{ (.*?)\s*\}\s*$')
_ITEM_TEXT = re.compile(r'Text=L"((?:[^"\\]|\\.)*)"')
_HEX4 = re.compile(r'[0-9a-fA-F]{4}')
_WIDE_ESCAPES = {'n': '\n', 'r': '\r', 't': '\t'}
# Wine writes the flag names of an item's type and state one after the other,
# with nothing between them ("checkhi": checked and highlighted).
_TYPE_NAMES = re.compile(r'barbrk|brk|sep|own|bit|pop|radio|rorder|sys|right')
_STATE_NAMES = re.compile(r'grey|default|dis|check|hi|usebit|mouse')


def wide_text(text):
    r"""A debugstr_w text without its quotes ("Hot Keys\2026", "a\tb") back to str."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            n = text[i + 1]
            if n in _WIDE_ESCAPES:
                out.append(_WIDE_ESCAPES[n])
                i += 2
                continue
            if _HEX4.match(text, i + 1):
                out.append(chr(int(text[i + 1:i + 5], 16)))
                i += 5
                continue
            out.append(n)
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out)


def ansi_text(text, encoding='cp1252'):
    r"""A debugstr_a text without its quotes ("\xc2\xfb", "a\nb") back to str,
    its bytes decoded from ENCODING (the code page of the traced program)."""
    return rig.unquote('"%s"' % text, encoding)


def relay_string(argument, encoding='cp1252'):
    r"""The text of a relay trace string argument ('0061ef80 "a\nb"') as str;
    None where the argument is no string."""
    match = _RELAY_STRING.match(argument)
    return ansi_text(match.group('text'), encoding) if match else None


class DrawnItem:
    """One menu item as +menu prints it: "{ ID=0x9c42, fType=radio,
    State=check, Text=L"As Flags" }". A popup item's ID is its submenu handle
    (or its position in a menu built again at run time); separators have ID 0."""

    def __init__(self, fields):
        text = _ITEM_TEXT.search(fields)
        self.text = wide_text(text.group(1)) if text else ''
        head = fields[:text.start()] if text else fields
        values = dict(part.split('=', 1) for part in head.split(', ') if '=' in part)
        self.id = int(values.get('ID', '0'), 16)
        self.submenu = values.get('Sub')
        self.types = set(_TYPE_NAMES.findall(values.get('fType', '')))
        self.states = set(_STATE_NAMES.findall(values.get('State', '')))

    @property
    def popup(self):
        """Whether the item opens a submenu."""
        return 'pop' in self.types

    @property
    def marked(self):
        """Whether the item shows a radio mark."""
        return 'radio' in self.types and 'check' in self.states

    def __repr__(self):
        return '<%#x %r %s %s>' % (self.id, self.text, sorted(self.types), sorted(self.states))


def drawn_popups(trace):
    """The popups of a +menu trace, in the order first drawn: for each the
    items [DrawnItem, ...] of its latest whole drawing. A whole drawing follows
    the popup's header line; a moving selection then redraws single items
    without a header, and such an item (an identifier other than 0 seen again)
    takes the place of its earlier entry."""
    popups, order, current, items = {}, [], None, []
    for line in trace.splitlines():
        header = _POPUP_HEADER.search(line)
        if header:
            if current is not None and items:
                popups[current] = items
            current, items = int(header.group(1), 16), []
            if current not in order:
                order.append(current)
            continue
        item = _MENU_ITEM.search(line)
        if item and current is not None:
            drawn = DrawnItem(item.group(1))
            same = [index for index, old in enumerate(items) if drawn.id and old.id == drawn.id]
            if same:
                items[same[0]] = drawn
            else:
                items.append(drawn)
    if current is not None and items:
        popups[current] = items
    return [popups[handle] for handle in order if handle in popups]
