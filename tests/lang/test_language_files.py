#!/usr/bin/env python3
"""Checks the interface language files (*.lng) that ship beside OruQuelt.exe.

    python3 tests/lang/test_language_files.py [LANGDIR]

LANGDIR defaults to the repository's lang/ directory.  Every file must be
plain INI text in its language's ANSI code page with CRLF line ends, read the
way Windows' profile reader (GetPrivateProfileStringA) reads it, and hold every
text the program looks up, each within the room the program gives it.
"""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LANG_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "lang"))


def _letters(lower, upper=None):
    """Both cases of an alphabet's letters beyond ASCII."""
    return set(lower) | set(upper if upper is not None else lower.upper())


_CYRILLIC = "абвгдежзийклмнопрстуфхцчшщъыьэюя"
_RU = _letters(_CYRILLIC + "ё")
_UK = _letters("".join(c for c in _CYRILLIC if c not in "ъыэ") + "іїєґ")
_BE = _letters("".join(c for c in _CYRILLIC if c not in "ищъ") + "ёіў")
_BG = _letters("".join(c for c in _CYRILLIC if c not in "ыэ"))

# Shipped file -> (ANSI code page, letters of its language beyond ASCII).
# A file in lang/ that is missing here fails: the code page must be known.
LANGUAGES = {
    "russian.lng": ("cp1251", _RU),
    "ukrainian.lng": ("cp1251", _UK),
    "belarusian.lng": ("cp1251", _BE),
    "bulgarian.lng": ("cp1251", _BG),
    "german.lng": ("cp1252", _letters("äöü", "ÄÖÜ") | {"ß"}),
    "french.lng": ("cp1252", _letters("àâæçéèêëîïôœùûüÿ", "ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ")),
    "spanish.lng": ("cp1252", _letters("áéíóúüñ")),
    "polish.lng": ("cp1250", _letters("ąćęłńóśźż")),
    "romanian.lng": ("cp1250", _letters("ăâîşţ")),
    "hungarian.lng": ("cp1250", _letters("áéíóöőúüű")),
}

# Non-ASCII punctuation any language may use (all of it exists in the three
# code pages).  U+00A0 is the no-break space.
PUNCTUATION = set("…«»„“”‚‘’–—¡¿\u00a0")

# The Language menu's commands run from 40012 to 40022: a twelfth file would
# be listed but could not be chosen.
MAX_FILES = 11

SITE_HOST_ROOM = 24     # the web site's host name, as much as it may grow
HOTKEY_TEXT_ROOM = 30   # "Ctrl+Shift+Alt+F12" and longer key names
MENU_ROOM = 40          # a tray menu line that still looks like a menu
BUTTON_ROOM = 12        # a 50-unit push button
LINE_ROOM = 44          # one line of a 172-unit static
CHECKBOX_ROOM = 40      # the same width, less the box itself
VALUE_ROOM = 259        # the profile reader's buffer, less the terminator

MENU_KEYS = ["ID40008", "ID40007", "ID40009", "ID40010", "SUB6", "ID40003",
             "ID40002", "ID39990", "ID39991", "ID39992", "ID40005", "ID40006", "SUB7", "ID40011",
             "ID40004", "ID40001"]

# Section -> key -> (room in characters, what gives that room).
ROOM = {
    "General": {"LANGUAGE": (MENU_ROOM, "a Language menu item")},
    "Strings": {
        "2": (127 - len("Oru Quelt - ") - 1 - SITE_HOST_ROOM,
              "the 127-character tray tip with prefix, separator and host"),
        "3": (127 - len("Oru Quelt - ") - 1 - SITE_HOST_ROOM,
              "the 127-character tray tip with prefix, separator and host"),
        "5": (100 - 1 - HOTKEY_TEXT_ROOM,
              "the 100-character Enable item with tab and hot key text"),
        "8": (100 - 1 - HOTKEY_TEXT_ROOM,
              "the 100-character Enable item with tab and hot key text"),
        "6": (98, "the 99-character message template buffer"),
        "7": (29 - len(" Apr 17 2007"),
              "the 30-character release date label with the date"),
        "12": (VALUE_ROOM, "one value of a language file"),
        "13": (255 - 1 - SITE_HOST_ROOM,
               "the 255-character balloon text with a blank and the host"),
        "14": (29 - len(" Oru Quelt"),
               "the 30-character About title with the product name"),
        "15": (255, "the 255-character balloon text"),
    },
    "MenuTray": dict((k, (MENU_ROOM, "a tray menu item")) for k in MENU_KEYS),
    "Options": {
        "1001": (64, "the hot key control (its text is not drawn)"),
        "1002": (CHECKBOX_ROOM, "the check box beside the hot key"),
        "1": (BUTTON_ROOM, "the OK button"),
        "2": (BUTTON_ROOM, "the Cancel button"),
        "65535": (LINE_ROOM, "the one-line label above the hot key"),
        "CAPTION": (40, "the Hot Keys dialog's title bar"),
    },
    "About": {
        "CAPTION": (48, "the About dialog's title bar"),
        "1007": (BUTTON_ROOM, "the Click Me button"),
    },
}

# Keys the program would read but that a shipped file must leave alone.
NOT_TRANSLATED = {
    "Strings": {
        "4": "the web site's host name is the address the program opens",
        "9": "the link tooltips are never read from a language file",
        "11": "the link tooltips are never read from a language file",
    },
    "About": {
        "65535": "it would go to the emblem icon too and blank it",
        "1003": "the product name and version stay as they are",
        "1004": "the link caption is the address the link opens",
        "1005": "the link caption is the address the link opens",
        "1006": "the release date label is made from string 7 and the date",
    },
}

# Items whose English text carries a mnemonic ("E&xit", "&Cancel").
NEEDS_MNEMONIC = {("MenuTray", "ID40004"), ("Options", "2")}

# Texts shown by menus, buttons and statics, where "&" marks a mnemonic.
PREFIX_SECTIONS = {"MenuTray", "Options", "About"}

BOMS = (b"\xef\xbb\xbf", b"\xff\xfe", b"\xfe\xff")
BLANKS = " \t\u00a0"


def read_profile(text):
    """Parse INI text as the profile reader does.

    Returns (sections, problems).  sections maps a lower-case section name to
    {lower-case key: (key, value, line number)}.  Section names, keys and
    values are trimmed, a value loses one pair of enclosing quotes, and the
    first of two equal keys wins, as GetPrivateProfileStringA gives them.
    """
    sections = {}
    problems = []
    current = None
    for number, line in enumerate(text.split("\n"), 1):
        line = line.rstrip("\r").strip(BLANKS)
        if not line or line.startswith(";"):
            continue
        if line.startswith("["):
            end = line.rfind("]")
            if end <= 0:
                problems.append("line %d: section header without ']'" % number)
                continue
            name = line[1:end].strip(BLANKS)
            if name.lower() in sections:
                problems.append("line %d: section [%s] appears twice"
                                % (number, name))
            current = sections.setdefault(name.lower(), {})
            continue
        if current is None:
            problems.append("line %d: text before the first section" % number)
            continue
        if "=" not in line:
            problems.append("line %d: no '=' (a value cannot continue on the "
                            "next line)" % number)
            continue
        key, value = line.split("=", 1)
        key = key.strip(BLANKS)
        value = value.strip(BLANKS)
        if len(value) >= 2 and value[0] in "\"'" and value[-1] == value[0]:
            value = value[1:-1]
        if key.lower() in current:
            problems.append("line %d: key %s appears twice in its section"
                            % (number, key))
            continue
        current[key.lower()] = (key, value, number)
    return sections, problems


def _mnemonics(value):
    """Count the "&x" mnemonics of a menu or dialog text ("&&" is a plain &)."""
    return len(re.findall(r"&[^&]", value.replace("&&", "")))


def check_value(section, key, value):
    """Problems of one non-empty value of a key the program reads."""
    problems = []
    if len(value) > VALUE_ROOM:
        problems.append("%d characters; the reader keeps %d"
                        % (len(value), VALUE_ROOM))
    room, why = ROOM[section][key]
    if len(value) > room:
        problems.append("%d characters, more than the %d of %s"
                        % (len(value), room, why))
    if any(ord(c) < 32 or ord(c) == 127 for c in value):
        problems.append("holds a control character (tab?)")
    if "\\n" in value:
        problems.append("holds \\n, which is shown as it stands")
    if re.search(r"\w\?\w", value):
        problems.append("holds '?' inside a word: a letter lost to the code page?")
    if section in PREFIX_SECTIONS:
        count = _mnemonics(value)
        if (section, key) in NEEDS_MNEMONIC and count != 1:
            problems.append("needs exactly one '&' mnemonic, has %d" % count)
        elif count > 1:
            problems.append("has %d '&' mnemonics" % count)
        if value.replace("&&", "").endswith("&"):
            problems.append("ends in a lone '&'")
    if (section, key) == ("Strings", "6"):
        if value.count("%s") != 1 or value.count("%") != 1:
            problems.append("must hold exactly one %s and no other %")
    if (section, key) == ("MenuTray", "ID40006"):
        if not value.endswith("\u2026") or value.endswith("..."):
            problems.append("must end in the ellipsis character (byte 0x85)")
    return problems


def check_file(name, data):
    """All problems of one language file; data is its bytes."""
    if name not in LANGUAGES:
        return ["%s: not in the table of languages and code pages" % name]
    code_page, letters = LANGUAGES[name]
    problems = []
    if data.startswith(BOMS):
        problems.append("starts with a byte order mark")
    if re.search(rb"\r(?!\n)|(?<!\r)\n", data):
        problems.append("has a line end other than CRLF")
    if not data.endswith(b"\r\n"):
        problems.append("does not end with CRLF")
    try:
        text = data.decode(code_page)
    except UnicodeDecodeError as error:
        return problems + ["byte %d does not decode in %s"
                           % (error.start, code_page)]
    if any(b >= 0x80 for b in data):
        try:
            data.decode("utf-8")
            problems.append("looks like UTF-8, not %s" % code_page)
        except UnicodeDecodeError:
            pass
    for number, line in enumerate(text.split("\n"), 1):
        strange = sorted(set(c for c in line if ord(c) > 127)
                         - letters - PUNCTUATION)
        if strange:
            problems.append("line %d: characters foreign to the language: %s"
                            % (number, " ".join("U+%04X" % ord(c)
                                                for c in strange)))

    sections, structure = read_profile(text)
    problems.extend(structure)
    known = dict((s.lower(), s) for s in ROOM)
    for lower_section, entries in sorted(sections.items()):
        section = known.get(lower_section)
        if section is None:
            problems.append("section [%s] is not read by the program"
                            % lower_section)
            continue
        read_keys = set(k.lower() for k in ROOM[section])
        kept = dict((k.lower(), why)
                    for k, why in NOT_TRANSLATED.get(section, {}).items())
        for lower_key, (key, value, _) in sorted(entries.items()):
            where = "[%s] %s" % (section, key)
            if lower_key in kept:
                if value:
                    problems.append("%s must not be translated: %s"
                                    % (where, kept[lower_key]))
            elif lower_key not in read_keys:
                problems.append("%s is not a key the program reads" % where)
    for section, keys in ROOM.items():
        entries = sections.get(section.lower(), {})
        for key in keys:
            value = entries.get(key.lower(), (key, "", 0))[1]
            where = "[%s] %s" % (section, key)
            if not value:
                problems.append("%s is missing or empty" % where)
                continue
            problems.extend("%s: %s" % (where, p)
                            for p in check_value(section, key, value))
    return problems


def language_files(directory):
    return sorted(n for n in os.listdir(directory) if n.lower().endswith(".lng"))


def read_values(directory, name, section, key):
    with open(os.path.join(directory, name), "rb") as handle:
        text = handle.read().decode(LANGUAGES[name][0])
    return read_profile(text)[0].get(section.lower(), {}).get(
        key.lower(), (key, "", 0))[1]


class ShippedLanguageFiles(unittest.TestCase):
    maxDiff = None

    def test_directory_holds_the_table_and_nothing_else(self):
        names = language_files(LANG_DIR)
        self.assertEqual(sorted(LANGUAGES), names)
        self.assertLessEqual(len(names), MAX_FILES)
        for name in names:
            # The Language menu shows a file by its name with the first
            # letter upper-cased, and matches names in lower case.
            self.assertRegex(name, r"^[a-z]+\.lng$")

    def test_every_file_is_complete_and_fits(self):
        for name in language_files(LANG_DIR):
            with self.subTest(file=name):
                with open(os.path.join(LANG_DIR, name), "rb") as handle:
                    self.assertEqual([], check_file(name, handle.read()))

    def test_files_name_distinct_languages(self):
        seen = {}
        for name in sorted(set(language_files(LANG_DIR)) & set(LANGUAGES)):
            own = read_values(LANG_DIR, name, "General", "LANGUAGE")
            self.assertNotIn(own, seen, "%s and %s" % (name, seen.get(own)))
            seen[own] = name
            # "English" brings back the built-in texts; it must not read as
            # the file's own language.
            self.assertNotEqual(
                own, read_values(LANG_DIR, name, "MenuTray", "ID40011"), name)


FIXTURE = {
    "General": {"LANGUAGE": "Testish"},
    "Strings": {"2": "enabled", "3": "disabled", "5": "Enable",
                "6": "Cant set hot key [%s]. Another program uses it.",
                "7": "Release Date:", "8": "Disable",
                "12": "Oru Quelt is free; support is welcome.",
                "13": "Please visit the web site of Oru Quelt on",
                "14": "About", "15": "Move the program to another folder."},
    "MenuTray": dict((k, "Item " + k) for k in MENU_KEYS),
    "Options": {"1001": "HotKey1", "1002": "Enable the hot key",
                "1": "OK", "2": "&Cancel",
                "65535": "Hot Key (Enable/Disable Oru Quelt)",
                "CAPTION": "Hot Keys"},
    "About": {"CAPTION": "About Oru Quelt", "1007": "Click Me!!!"},
}
FIXTURE["MenuTray"].update({"ID40004": "E&xit", "ID40006": "Hot Keys\u2026"})


def _fixture(changes=None):
    """A complete file in plain English, valid in every code page.

    changes maps (section, key) to a new value, or to None to drop the key;
    a key the fixture lacks is added at the end of its section.
    """
    lines = ["; comment line"]
    for section, entries in FIXTURE.items():
        entries = dict(entries)
        for (where, key), value in (changes or {}).items():
            if where == section:
                entries[key] = value
        lines.append("[%s]" % section)
        lines.extend("%s=%s" % (k, v) for k, v in entries.items()
                     if v is not None)
    return "\r\n".join(lines) + "\r\n"


class CheckerFindsFaults(unittest.TestCase):
    """Each broken variant of a good file must be reported, and why."""

    def test_fixture_is_clean_in_every_code_page(self):
        for name in LANGUAGES:
            with self.subTest(file=name):
                data = _fixture().encode(LANGUAGES[name][0])
                self.assertEqual([], check_file(name, data))

    def test_case_blind_names_blanks_and_quotes_as_the_reader_sees_them(self):
        text = _fixture().replace("[Strings]", "[strings]")
        text = text.replace("[Options]", "[ Options ]")
        text = text.replace("\r\nCAPTION=Hot Keys", "\r\ncaption = \"Hot Keys\"")
        self.assertEqual([], check_file("german.lng", text.encode("cp1252")))

    # (what is wrong, file, (section, key) -> value, or a function giving the
    # file's text or bytes, part of the report)
    BROKEN = [
        ("key missing", "german.lng",
         {("Strings", "13"): None}, "[Strings] 13 is missing"),
        ("blank value", "german.lng",
         {("Strings", "5"): "   "}, "[Strings] 5 is missing"),
        ("quotes around nothing", "german.lng",
         {("MenuTray", "SUB6"): '""'}, "SUB6 is missing"),
        ("section misspelt", "german.lng",
         lambda: _fixture().replace("[About]", "[Abuot]"),
         "[About] CAPTION is missing"),
        ("site host translated", "german.lng",
         {("Strings", "4"): "www.example.de"},
         "[Strings] 4 must not be translated"),
        ("emblem key set", "german.lng",
         {("About", "65535"): "Oru"}, "[About] 65535 must not be translated"),
        ("link caption set", "german.lng",
         {("About", "1004"): "Seite"}, "[About] 1004 must not be translated"),
        ("misspelt key", "german.lng",
         {("MenuTray", "ID4008"): "About"}, "ID4008 is not a key"),
        ("key twice", "german.lng",
         lambda: _fixture().replace("\r\n7=", "\r\n7=Datum:\r\n7="),
         "appears twice"),
        ("value broken over two lines", "german.lng",
         {("Strings", "12"): "Oru Quelt is free;\r\nsupport it."}, "no '='"),
        ("LF line ends", "german.lng",
         lambda: _fixture().replace("\r\n", "\n"), "other than CRLF"),
        ("no final line end", "german.lng",
         lambda: _fixture()[:-2], "does not end with CRLF"),
        ("byte order mark", "german.lng",
         lambda: b"\xef\xbb\xbf" + _fixture().encode("cp1252"),
         "byte order mark"),
        ("saved as UTF-8", "german.lng",
         lambda: _fixture({("Strings", "7"): "Ver\u00f6ffentlicht:"})
         .encode("utf-8"), "looks like UTF-8"),
        ("byte undefined in the code page", "russian.lng",
         lambda: _fixture().encode("cp1251").replace(b"Testish", b"Test\x98"),
         "does not decode in cp1251"),
        ("Russian letter in Ukrainian", "ukrainian.lng",
         {("MenuTray", "ID40004"): "&\u0412\u044b\u0445\u043e\u0434"},
         "U+044B"),
        ("letter lost to the code page", "polish.lng",
         {("Strings", "5"): "W?\u0105cz"}, "'?' inside a word"),
        ("three dots for the ellipsis", "german.lng",
         {("MenuTray", "ID40006"): "Tasten..."}, "ellipsis"),
        ("Exit without mnemonic", "german.lng",
         {("MenuTray", "ID40004"): "Beenden"}, "exactly one '&'"),
        ("two mnemonics", "german.lng",
         {("Options", "2"): "&Ab&brechen"}, "exactly one '&'"),
        ("a doubled & is no mnemonic", "german.lng",
         {("Options", "2"): "Ab&&brechen"}, "exactly one '&'"),
        ("stray mnemonic sign at the end", "german.lng",
         {("MenuTray", "SUB7"): "Sprache &"}, "lone '&'"),
        ("format without %s", "german.lng",
         {("Strings", "6"): "Taste [%d] belegt."}, "exactly one %s"),
        ("stray percent", "german.lng",
         {("Strings", "6"): "100% belegt: [%s]"}, "exactly one %s"),
        ("literal \\n", "german.lng",
         {("Strings", "6"): "Belegt: [%s].\\nAnderes Programm."}, "holds \\n"),
        ("tab in a value", "german.lng",
         {("Strings", "8"): "Aus\tF12"}, "control character"),
        ("release date label one too long", "german.lng",
         {("Strings", "7"): "x" * 18}, "more than the 17"),
        ("About title word one too long", "german.lng",
         {("Strings", "14"): "x" * 20}, "more than the 19"),
        ("state word overflows the tip", "german.lng",
         {("Strings", "2"): "x" * 91}, "more than the 90"),
        ("Enable overflows with its hot key", "german.lng",
         {("Strings", "5"): "x" * 70}, "more than the 69"),
        ("balloon overflows with the host", "german.lng",
         {("Strings", "13"): "x" * 231}, "more than the 230"),
        ("support message cut by the reader", "german.lng",
         {("Strings", "12"): "x" * 260}, "the reader keeps 259"),
        ("button text too wide", "german.lng",
         {("About", "1007"): "Klicken Sie hier"}, "Click Me button"),
        ("label wider than its line", "german.lng",
         {("Options", "65535"): "y" * 45}, "one-line label"),
    ]

    def test_each_fault_is_reported(self):
        for what, name, spoil, expected in self.BROKEN:
            with self.subTest(what):
                data = _fixture(spoil) if isinstance(spoil, dict) else spoil()
                if isinstance(data, str):
                    data = data.encode(LANGUAGES[name][0])
                problems = check_file(name, data)
                self.assertTrue(any(expected in p for p in problems),
                                "%r not in %r" % (expected, problems))

    def test_limits_are_inclusive(self):
        # Texts exactly as long as their room still fit.
        changes = {("Strings", "7"): "x" * 17, ("Strings", "14"): "x" * 19,
                   ("Strings", "6"): "[%s]" + "x" * 94,
                   ("Strings", "12"): "x" * 259}
        self.assertEqual([], check_file("german.lng",
                                        _fixture(changes).encode("cp1252")))

    def test_file_without_a_code_page_is_refused(self):
        problems = check_file("klingon.lng", _fixture().encode("cp1252"))
        self.assertTrue(problems and "table" in problems[0], problems)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        LANG_DIR = os.path.abspath(sys.argv.pop(1))
    unittest.main()
