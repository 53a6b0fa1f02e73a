#!/usr/bin/env python3
"""Hostile and broken input: settings files, language files and Run values
that are empty, garbage, huge, oddly encoded or at and one past their limits.

For every case the program must start, run (answer a poll tick after its menu
has been open), show texts (the built-in ones wherever the file gives none),
end with exit code 0 on the Exit command, and change the settings file only
as its four profile writes do: the other sections keep their keys, and the
file after the run is byte for byte what a minimal program writing the same
four keys through WritePrivateProfileStringA makes of the same original file
(the control, built here from C source at run time). Where a limit is stated,
the value written back is checked too.

What is looked at: the tray tip in the relay trace (shell32 converts it inside
Shell_NotifyIconA into a buffer of 128 characters), the tray menu as Wine's
+menu channel draws it after a right-click callback (and the Options popup
where a case looks at the Start with Windows mark), the settings file after
the exit, and the Run value.

The cases run in several prefixes at once, each case in a program folder of
its own. Settings live in section WindowsXP (Wine pretends to be XP) unless a
case says otherwise.
"""
import concurrent.futures
import hashlib
import os
import queue
import random
import re
import shutil
import subprocess

import rig
from wine_trace import FIELD_BY_SIZE, drawn_popups, relay_string

SITE = 'www.oruquelt.net'
BALLOON_TEXT_START = 'Please, visit to official web site of Oru Quelt and Oru Pages on'
TIP_PREFIX = 'Oru Quelt - '
TIP_ROOM = 127
VK_ESCAPE, VK_RIGHT, VK_DOWN = 0x1B, 0x27, 0x28
WM_RBUTTONUP = 0x0205
BM_CLICK = 0x00F5
PARALLEL_PREFIXES = 4
SECTION_OF = {'winxp': 'WindowsXP', 'win7': ''}

BUILT_IN = {2: 'enabled', 3: 'disabled', 4: SITE, 5: 'Enable', 8: 'Disable'}
BUILT_IN_MENU = {'ID40008': 'About Oru Quelt', 'ID40007': 'Oru Quelt On Internet',
                 'ID40009': 'More Programs by Author', 'ID40010': 'Support Author', 'SUB6': 'Options',
                 'SUB7': 'Language', 'ID40004': 'E&xit'}
MENU_ORDER = ['ID40008', 'ID40007', 'ID40009', 'ID40010', 'SUB6', 'SUB7', 'ID40004', 'ENABLE']

# A language file that translates a few texts; hostile variants wrap it.
GOOD_STRINGS = {2: 'aktiv', 3: 'inaktiv', 4: 'example.org', 5: 'Einschalten', 8: 'Ausschalten'}
GOOD_MENU = {'ID40008': 'Info', 'SUB6': 'Optionen', 'ID40004': 'Ende'}
GOOD_LANG = ('[General]\r\nLANGUAGE=Probe\r\n[Strings]\r\n'
             + ''.join('%d=%s\r\n' % item for item in sorted(GOOD_STRINGS.items()))
             + '[MenuTray]\r\n' + ''.join('%s=%s\r\n' % item for item in GOOD_MENU.items()))

# Sections of the settings file that the program must leave alone.
KEEP_HEAD = '[Alpha]\r\nOne=1\r\nTwo=zwei\r\n'
KEEP_TAIL = '[Omega]\r\nLast=end\r\n'
KEEP = {'Alpha': [('One', '1'), ('Two', 'zwei')], 'Omega': [('Last', 'end')]}

DEFAULTS = {'Flags': '3', 'HotKeyModifier': '0', 'HotKeyKey': '123', 'LangFile': ''}
ANY_INT = object()     # any 32-bit signed decimal ("%d") is right
NOTHING = {}           # nothing can be written


def garbage(size, seed, nul=True):
    """Reproducible binary garbage without '[' (so that it opens no section)."""
    generator = random.Random(seed)
    data = bytes(generator.randrange(256) for _ in range(size)).replace(b'[', b'.')
    return data if nul else data.replace(b'\0', b'.')


def settings_file(body='', head=KEEP_HEAD, tail=KEEP_TAIL):
    return (head + body + tail).encode('cp1252')


def section(values, name='WindowsXP'):
    return '[%s]\r\n' % name + ''.join('%s=%s\r\n' % item for item in values)


def long_path(folder, length, name='x.lng'):
    r"""A path of exactly LENGTH characters inside FOLDER (C:\...), made of
    directories of at most 100 characters and ending in NAME."""
    path = folder
    while len(path) + 1 + len(name) < length:
        room = length - len(path) - 1 - len(name) - 1
        path += '\\' + 'd' * max(1, min(100, room))
    path += '\\' + name
    if len(path) != length:
        path = path[:-len(name)] + 'y' * (length - len(path)) + name
    assert len(path) == length, (path, length)
    return path


class Case:
    """One hostile input.

    ini(folder, lang_path) gives the settings file's bytes (None: no file;
    DIRECTORY: a directory of that name), folder being the program's Windows
    folder and lang_path the case's LangFile value, lang_path(folder); lang is
    {file name: bytes} of language files, written beside the program or, for
    the file LangFile names, where it names it.
    texts: where the texts come from: 'builtin', 'file' (those of GOOD_LANG),
    or 'either' where Windows and Wine may read the file differently.
    enabled: whether the indicator must be on (None: as the saved Flags say).
    saved: the keys of the program's section after the exit: a text, ANY_INT
    for any 32-bit decimal, '=path' for the case's LangFile unchanged, '=N'
    for the first N characters of the original value; NOTHING where no file
    can be written.
    keep: the sections that must keep their keys.
    tip, menu: exact expectations that override the ones the text source gives;
    balloon: the (text, title) the startup balloon must show.
    run_value: (kind, data) written under the Run key before the start, whose
    value must be unchanged after; autostart: the Start with Windows mark the
    Options popup must show (None: the popup is not opened).
    drawn: False where the menu cannot be watched as Wine draws it: Wine's
    +menu channel fails an assertion inside Wine (user_check_not_lock) on item
    texts of about 252 characters or more, and the relay trace does not show
    the text ModifyMenuA is given. Only the program's survival of the menu is
    checked then."""

    def __init__(self, name, ini=None, lang=None, lang_path=None, version='winxp', texts='builtin',
                 enabled=True, saved=None, keep=None, tip=None, menu=None, run_value=None, autostart=None,
                 drawn=True, balloon=None, note=''):
        self.name, self.ini, self.lang, self.lang_path = name, ini, lang, lang_path
        self.version, self.texts, self.enabled = version, texts, enabled
        self.saved = dict(DEFAULTS) if saved is None else saved
        self.keep = KEEP if keep is None else keep
        self.tip, self.menu = tip, menu
        self.run_value, self.autostart, self.note = run_value, autostart, note
        self.drawn = drawn
        self.balloon = balloon

    def __repr__(self):
        return self.name


DIRECTORY = 'directory'


def with_lang(body_values, name='WindowsXP'):
    """A settings-file builder whose program section names the case's language file."""
    def build(folder, lang_path):
        return settings_file(section(list(body_values) + [('LangFile', lang_path)], name))
    return build


def plain(data):
    return lambda folder, lang_path: data


def long_value_tip(text):
    return (TIP_PREFIX + text[:99] + '\n' + SITE)[:TIP_ROOM]


VALUE_100K = 'A' * 102400

CASES = [
    # ---- settings files
    Case('ini-empty', ini=plain(b''), keep={}, note='an empty file exists: no start with Windows'),
    Case('ini-garbage', ini=plain(settings_file('[Junk]\r\n').replace(b'[Omega]', garbage(4096, 1, nul=False)
                                                                   + b'\r\n[Omega]'))),
    Case('ini-garbage-nul', ini=plain(settings_file('[Junk]\r\n').replace(b'[Omega]', garbage(4096, 2)
                                                                       + b'\r\n[Omega]'))),
    Case('ini-only-garbage', ini=plain(garbage(8192, 3)), keep={}),
    Case('ini-100k-line', ini=plain(settings_file('[Junk]\r\n' + 'x' * 102400 + '\r\n'))),
    Case('ini-100k-line-alone', ini=plain(b'x' * 102400), keep={}),
    Case('ini-100k-flags', ini=plain(settings_file(section([('Flags', '7' * 102400)]))),
         enabled=None, saved=dict(DEFAULTS, Flags=ANY_INT)),
    Case('ini-no-sections-xp', ini=plain(b'Flags=0\r\nHotKeyKey=65\r\n' + settings_file()),
         keep=dict(KEEP, **{'': [('Flags', '0'), ('HotKeyKey', '65')]}),
         note='keys above the first header are the empty section, not WindowsXP'),
    Case('ini-no-sections-win7', version='win7', ini=plain(b'Flags=0\r\nHotKeyKey=65\r\n' + settings_file()),
         enabled=False, saved=dict(DEFAULTS, Flags='0', HotKeyKey='65'),
         note='under Windows 7 the keys above the first header are the program\'s own'),
    Case('ini-nul-in-value', ini=plain(settings_file(section([('Flags', '0\0' + '7' * 20)]))),
         enabled=False, saved=dict(DEFAULTS, Flags='0')),
    Case('ini-utf8-bom', ini=plain(b'\xef\xbb\xbf' + settings_file(section([('Flags', '0')]))),
         enabled=None, saved=dict(DEFAULTS, Flags=ANY_INT)),
    Case('ini-utf16le-bom', ini=plain(b'\xff\xfe' + settings_file(section([('Flags', '0')])).decode(
        'cp1252').encode('utf-16-le')), enabled=False, saved=dict(DEFAULTS, Flags='0')),
    Case('ini-utf16be-bom', ini=plain(b'\xfe\xff' + settings_file(section([('Flags', '0')])).decode(
        'cp1252').encode('utf-16-be')), enabled=False, saved=dict(DEFAULTS, Flags='0')),
    Case('ini-cr-only', ini=plain(settings_file(section([('Flags', '0')])).replace(b'\r\n', b'\r')),
         enabled=None, saved=dict(DEFAULTS, Flags=ANY_INT)),
    Case('ini-int-11-chars', ini=plain(settings_file(section([
        ('Flags', '-2147483648'), ('HotKeyModifier', '+2147483647'), ('HotKeyKey', ' 2147483647')]))),
         enabled=False, saved=dict(DEFAULTS, Flags='-2147483648', HotKeyModifier='2147483647',
                                   HotKeyKey='2147483647')),
    Case('ini-int-12-chars', ini=plain(settings_file(section([
        ('Flags', '+00000000006'), ('HotKeyModifier', '-00000000001'), ('HotKeyKey', '000000000065')]))),
         enabled=None, saved=dict(DEFAULTS, Flags=ANY_INT, HotKeyModifier=ANY_INT, HotKeyKey=ANY_INT)),
    Case('ini-int-out-of-range', ini=plain(settings_file(section([
        ('Flags', '4294967295'), ('HotKeyModifier', '-2147483649'), ('HotKeyKey', '9' * 40)]))),
         enabled=None, saved=dict(DEFAULTS, Flags=ANY_INT, HotKeyModifier=ANY_INT, HotKeyKey=ANY_INT)),
    Case('ini-flags-all-bits', ini=plain(settings_file(section([('Flags', '-1')]))),
         saved=dict(DEFAULTS, Flags='-1')),
    Case('ini-header-other-case', ini=plain(settings_file(section([('Flags', '0')], 'windowsxp'))),
         enabled=False, saved=dict(DEFAULTS, Flags='0')),
    Case('ini-blanks-around', ini=plain(settings_file('[WindowsXP]\r\n  Flags  =   0  \r\n')),
         enabled=False, saved=dict(DEFAULTS, Flags='0')),
    Case('ini-duplicate-section', ini=plain(settings_file(section([('Flags', '0')]) + KEEP_TAIL.replace(
        'Omega', 'Middle') + section([('Flags', '7')]))),
         enabled=None, saved=dict(DEFAULTS, Flags=ANY_INT), keep=dict(KEEP, Middle=[('Last', 'end')])),
    Case('ini-is-directory', ini=DIRECTORY, saved=NOTHING, keep={},
         note='found by the file search but unreadable and unwritable'),

    # ---- LangFile values in the settings file
    Case('langfile-260', ini=lambda f, p: settings_file(section([('LangFile', long_path(f, 260))])),
         saved=dict(DEFAULTS, LangFile='=260')),
    Case('langfile-261', ini=lambda f, p: settings_file(section([('LangFile', long_path(f, 261))])),
         saved=dict(DEFAULTS, LangFile='=260')),
    Case('langfile-300', ini=lambda f, p: settings_file(section([('LangFile', long_path(f, 300))])),
         saved=dict(DEFAULTS, LangFile='=260')),
    Case('langfile-259-real', lang_path=lambda f: long_path(f, 259, 'real.lng'),
         lang={'real.lng': GOOD_LANG.encode('cp1252')}, ini=with_lang([]), texts='file',
         saved=dict(DEFAULTS, LangFile='=259')),
    Case('langfile-missing', lang_path=lambda f: f + '\\missing.lng', ini=with_lang([]),
         saved=dict(DEFAULTS, LangFile='=path')),
    Case('langfile-directory', lang_path=lambda f: f, ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path')),
    Case('langfile-relative', lang_path=lambda f: 'real.lng', lang={'real.lng': GOOD_LANG.encode('cp1252')},
         ini=with_lang([]), texts='either', saved=dict(DEFAULTS, LangFile='=path'),
         note='a bare name sends the profile reader to the Windows directory'),

    # ---- language files
    Case('lang-empty', lang={'l.lng': b''}, lang_path=lambda f: f + '\\l.lng', ini=with_lang([]),
         saved=dict(DEFAULTS, LangFile='=path')),
    Case('lang-garbage', lang={'l.lng': garbage(8192, 4)}, lang_path=lambda f: f + '\\l.lng',
         ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path')),
    Case('lang-100k-line', lang={'l.lng': b'x' * 102400}, lang_path=lambda f: f + '\\l.lng',
         ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path')),
    Case('lang-100k-values', lang={'l.lng': ('[Strings]\r\n2=%s\r\n[MenuTray]\r\nID40008=%s\r\n'
                                             % (VALUE_100K, VALUE_100K)).encode()},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path'),
         tip=long_value_tip(VALUE_100K), drawn=False),
    Case('lang-no-sections', lang={'l.lng': b'2=aktiv\r\n4=example.org\r\nID40008=Info\r\n'},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path')),
    Case('lang-nul-bytes', lang={'l.lng': b'\0\0junk\0\r\n' + GOOD_LANG.encode()},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), texts='either',
         saved=dict(DEFAULTS, LangFile='=path')),
    Case('lang-utf8-bom', lang={'l.lng': b'\xef\xbb\xbf' + GOOD_LANG.encode()},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), texts='either',
         saved=dict(DEFAULTS, LangFile='=path')),
    Case('lang-utf16-bom', lang={'l.lng': b'\xff\xfe' + GOOD_LANG.encode('utf-16-le')},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), texts='file',
         saved=dict(DEFAULTS, LangFile='=path')),
    Case('lang-cr-only', lang={'l.lng': GOOD_LANG.replace('\r\n', '\r').encode()},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), texts='either',
         saved=dict(DEFAULTS, LangFile='=path')),
    Case('lang-at-limit', lang={'l.lng': ('[Strings]\r\n2=%s\r\n[MenuTray]\r\nID40008=%s\r\n'
                                          % ('B' * 99, 'C' * 259)).encode()},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path'),
         tip=long_value_tip('B' * 99), drawn=False),
    Case('lang-one-past-limit', lang={'l.lng': ('[Strings]\r\n2=%s\r\n[MenuTray]\r\nID40008=%s\r\n'
                                                % ('B' * 100, 'C' * 260)).encode()},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path'),
         tip=long_value_tip('B' * 99), drawn=False),
    Case('lang-long-balloon', lang={'l.lng': ('[Strings]\r\n13=%s\r\n' % ('D' * 259)).encode()},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path'),
         balloon=('D' * 255, SITE), note='the text alone fills the 259 characters; the balloon takes 255'),
    Case('lang-long-site', lang={'l.lng': ('[Strings]\r\n4=%s\r\n' % ('E' * 250)).encode()},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path'),
         tip=(TIP_PREFIX + 'enabled\n' + 'E' * 99)[:TIP_ROOM],
         balloon=((BALLOON_TEXT_START + ' ' + 'E' * 250)[:255], 'E' * 63)),
    Case('lang-format-codes', lang={'l.lng': b'[Strings]\r\n2=%s%n%d%x\r\n4=%s%s\r\n[MenuTray]\r\n'
                                             b'ID40008=%n%s&&%\r\n'},
         lang_path=lambda f: f + '\\l.lng', ini=with_lang([]), saved=dict(DEFAULTS, LangFile='=path'),
         tip=TIP_PREFIX + '%s%n%d%x\n%s%s', menu={'ID40008': '%n%s&&%'},
         balloon=(BALLOON_TEXT_START + ' %s%s', '%s%s'), note='no text is used as a format'),

    # ---- the Run value
    Case('run-600-bytes', ini=plain(settings_file(section([]))),
         run_value=('REG_SZ', lambda exe: (exe + 'x' * 600)[:599]), autostart=False),
    Case('run-520-bytes', ini=plain(settings_file(section([]))),
         run_value=('REG_BINARY', lambda exe: (exe.encode() + b'\0' * 520)[:520].hex()), autostart=True),
    Case('run-521-bytes', ini=plain(settings_file(section([]))),
         run_value=('REG_BINARY', lambda exe: (exe.encode() + b'\0' * 521)[:521].hex()), autostart=False),
]


# ---- the control: four profile writes by a minimal program -------------------------------

CONTROL_SOURCE = r'''
#include <windows.h>
/* inisave SOURCE TARGET SECTION: the four settings keys of SECTION as SOURCE
   holds them, written in the program's order into TARGET. */
int main(int argc, char **argv)
{
    static const char *keys[] = { "Flags", "HotKeyModifier", "HotKeyKey", "LangFile" };
    char value[4096];
    int i;
    if (argc != 4)
        return 3;
    for (i = 0; i < 4; ++i) {
        GetPrivateProfileStringA(argv[3], keys[i], "", value, sizeof(value), argv[1]);
        WritePrivateProfileStringA(argv[3], keys[i], value, argv[2]);
    }
    return 0;
}
'''
CROSS_CC = 'i686-w64-mingw32-gcc'


def build_control():
    """The control program, compiled once per source text into the scratch
    folder; None without the cross compiler."""
    if shutil.which(CROSS_CC) is None:
        return None
    digest = hashlib.sha1(CONTROL_SOURCE.encode()).hexdigest()[:12]
    folder = os.path.join(rig.scratch_dir(), 'hostile-control')
    target = os.path.join(folder, 'inisave-%s.exe' % digest)
    if not os.path.exists(target):
        os.makedirs(folder, exist_ok=True)
        source = os.path.join(folder, 'inisave-%s.c' % digest)
        with open(source, 'w') as f:
            f.write(CONTROL_SOURCE)
        subprocess.run([CROSS_CC, '-O2', '-s', '-o', target + '.tmp', source], check=True)
        os.replace(target + '.tmp', target)
    return target


# ---- reading what the program did --------------------------------------------------------------

def notify_texts(events, field):
    """The texts of one record field ('tip', 'info', 'title') that shell32
    converted inside Shell_NotifyIconA calls, in order."""
    result, inside = [], set()
    for event in events:
        if not isinstance(event, rig.RelayCall):
            continue
        if event.function == 'Shell_NotifyIconA':
            inside.add(event.tid)
        elif event.function == 'MultiByteToWideChar' and event.tid in inside and \
                FIELD_BY_SIZE.get(event.number(5)) == field:
            text = relay_string(event.args[2])
            if text is not None:
                result.append(text)
    return result


def menu_texts(items):
    """{key: text} of the tray popup's drawn items, keyed as the language
    file's MenuTray keys ('ID40008', 'SUB6'; 'ENABLE' for the Enable item)."""
    texts, position = {}, 0
    for item in items:
        if item.popup:
            texts['SUB%d' % position] = item.text
        elif item.id == rig.IDM_ENABLE:
            texts['ENABLE'] = item.text
        elif item.id:
            texts['ID%d' % item.id] = item.text
        position += 1
    return texts


def ini_sections(data):
    """{section: [(key, value), ...]} of a profile file in any of the encodings
    the profile functions read (a byte-order mark decides); lines end in LF or
    CR LF, as the profile functions write them. A section that appears again
    (in any letter case) adds nothing: the profile functions read the first."""
    if data.startswith(b'\xef\xbb\xbf'):
        text = data[3:].decode('utf-8', 'replace')
    elif data.startswith((b'\xff\xfe', b'\xfe\xff')):
        text = data.decode('utf-16', 'replace')
    else:
        text = data.decode('cp1252', 'replace')
    return _parse_lines(re.split(r'\r?\n', text))


def _parse_lines(lines):
    sections, names, current = {}, set(), []
    sections[''] = current
    names.add('')
    for raw in lines:
        line = raw.strip()
        if not line or line.startswith(';'):
            continue
        if line.startswith('[') and ']' in line:
            name = line[1:line.index(']')]
            if name.lower() in names:
                current = []          # a repeated section: never read
            else:
                names.add(name.lower())
                current = sections[name] = []
            continue
        key, sep, value = raw.partition('=')
        if sep:
            current.append((key.strip(), value.strip()))
    if not sections['']:
        del sections['']
    return sections


def section_keys(sections, name):
    """{key: value} of the section NAME (letter case ignored), the first of
    each key, as the profile functions read it."""
    for section, keys in sections.items():
        if section.lower() == name.lower():
            values = {}
            for key, value in keys:
                values.setdefault(key, value)
            return values
    return {}


def program_section(data, version):
    return section_keys(ini_sections(data or b''), SECTION_OF[version])


def is_int32_text(text):
    return re.fullmatch(r'-?(0|[1-9][0-9]*)', text or '') is not None and \
        -2 ** 31 <= int(text) < 2 ** 31


# ---- running the cases ---------------------------------------------------------------------------

class Slot:
    """A prefix on a display of its own, kept alive by a probe that sleeps."""

    def __init__(self, artifacts, index, control):
        self.display = rig.Display('640x480')
        self.prefix = rig.Prefix(self.display, artifacts=os.path.join(artifacts, 'slot%d' % index))
        self.version = 'winxp'
        self.prefix.set_version(self.version)
        self.prefix.probe_background('sleep', 3600000)
        self.control = None
        if control:
            shutil.copy2(control, os.path.join(self.prefix.drive_c, 'inisave.exe'))
            self.control = 'C:\\inisave.exe'

    def close(self):
        self.prefix.close()
        self.display.close()


class Outcome:
    def __init__(self, case):
        self.case = case
        self.error = None
        self.exit_code = None
        self.tick_after_menu = None
        self.tips = []
        self.balloons = []
        self.popups = []
        self.original = None
        self.result = None
        self.control = None
        self.lang_path = None
        self.run_before = None
        self.run_after = None
        self.ini_is_directory = None


def prepare(case, app):
    folder = app.folder
    lang_path = case.lang_path(folder) if case.lang_path else ''
    if case.lang:
        for name, data in case.lang.items():
            directory = app.unix_dir
            if case.lang_path and name == lang_path.rsplit('\\', 1)[-1] and lang_path.startswith(folder):
                directory = app.prefix.unix_path(lang_path.rsplit('\\', 1)[0])
            os.makedirs(directory, exist_ok=True)
            with open(os.path.join(directory, name), 'wb') as f:
                f.write(data)
    if case.ini == DIRECTORY:
        os.makedirs(app.ini_path)
    elif case.ini is not None:
        data = case.ini(folder, lang_path)
        with open(app.ini_path, 'wb') as f:
            f.write(data)
    return lang_path


def run_case(case, slot):
    seen = Outcome(case)
    prefix = slot.prefix
    try:
        if slot.version != case.version:
            prefix.set_version(case.version)
            slot.version = case.version
        app = prefix.install('C:\\hostile\\' + case.name)
        seen.lang_path = prepare(case, app)
        seen.original = app.ini_bytes() if case.ini not in (None, DIRECTORY) else None
        prefix.delete_reg(rig.RUN_KEY, rig.RUN_VALUE)
        if case.run_value:
            kind, data = case.run_value
            prefix.set_reg(rig.RUN_KEY, rig.RUN_VALUE, data(app.exe), kind)
            seen.run_before = prefix.reg_query(rig.RUN_KEY, rig.RUN_VALUE)

        # Without +menu where Wine's menu tracing would fail (see Case.drawn).
        channels = ('menu',) if case.drawn else ()
        program = prefix.start(app, relay=('shell32.Shell_NotifyIconA', 'kernel32.MultiByteToWideChar'),
                               relay_from=('OruQuelt.exe', 'shell32'), channels=channels)
        drive = ['send', 'main', rig.WM_TIMER, rig.TIMER_POLL, 0,
                 ';', 'post', 'main', rig.WM_TRAY_CALLBACK, 1, WM_RBUTTONUP,
                 ';', 'wait', 'menu', 10000, ';', 'sleep', 500]
        if case.autostart is not None:
            drive += [';', 'keys', 'menu'] + [VK_DOWN] * 5 + [VK_RIGHT] + [';', 'sleep', 500,
                                                                         ';', 'keys', 'menu', VK_ESCAPE,
                                                                         ';', 'sleep', 300]
        drive += [';', 'keys', 'menu', VK_ESCAPE, ';', 'gone', 'menu', 5000,
                  ';', 'send', 'main', rig.WM_TIMER, rig.TIMER_POLL, 0]
        result = prefix.probe(*drive, timeout=60, check=False)
        ticks = result.words('result')
        seen.tick_after_menu = int(ticks[-1][0]) if len(ticks) == 2 else 'no answer: %r' % result.lines
        seen.run_after = prefix.reg_query(rig.RUN_KEY, rig.RUN_VALUE)
        program.command(rig.IDM_EXIT)
        seen.exit_code = program.wait_exit(30)

        trace = program.trace_text()
        events = rig.parse_trace(trace)
        seen.tips = notify_texts(events, 'tip')
        seen.balloons = list(zip(notify_texts(events, 'info'), notify_texts(events, 'title')))
        seen.popups = drawn_popups(trace)
        seen.ini_is_directory = os.path.isdir(app.ini_path)
        seen.result = app.ini_bytes() if not seen.ini_is_directory else None
        if slot.control and seen.original is not None and seen.result is not None:
            control_ini = app.unix_path('control.ini')
            with open(control_ini, 'wb') as f:
                f.write(seen.original)
            prefix.wine([slot.control, app.folder + '\\' + rig.INI_NAME, app.folder + '\\control.ini',
                         SECTION_OF[case.version]])
            with open(control_ini, 'rb') as f:
                seen.control = f.read()
    except Exception as error:   # reported with the case by the test
        seen.error = '%s: %s' % (type(error).__name__, error)
    return seen


class HostileInput(rig.TestCase):
    screen = '640x480'

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        artifacts = os.path.join(rig.scratch_dir(), 'artifacts', 'HostileInput')
        shutil.rmtree(artifacts, ignore_errors=True)
        control = build_control()
        slots = queue.Queue()
        made = []
        try:
            with concurrent.futures.ThreadPoolExecutor(PARALLEL_PREFIXES) as pool:
                for slot in pool.map(lambda i: Slot(artifacts, i, control), range(PARALLEL_PREFIXES)):
                    made.append(slot)
                    slots.put(slot)

                def run(case):
                    slot = slots.get()
                    try:
                        return run_case(case, slot)
                    finally:
                        slots.put(slot)

                cls.outcomes = dict(zip((c.name for c in CASES), pool.map(run, CASES)))
        finally:
            for slot in made:
                slot.close()
        cls.has_control = control is not None

    def for_each_case(self, check):
        """check(case, outcome) for every case that completed, each in a subtest."""
        for case in CASES:
            seen = self.outcomes[case.name]
            with self.subTest(case=case.name):
                self.assertIsNone(seen.error, 'the run of %s did not complete' % case.name)
                check(case, seen)

    def expected_texts(self, case, seen):
        """(allowed tips, {menu key: allowed texts}) for the case's text source."""
        enabled = self.enabled(case, seen)
        sources = {'builtin': [({}, {})], 'file': [(GOOD_STRINGS, GOOD_MENU)],
                   'either': [({}, {}), (GOOD_STRINGS, GOOD_MENU)]}[case.texts]
        tips, menu = [], {key: [] for key in MENU_ORDER}
        for strings, translated in sources:
            text = {**BUILT_IN, **strings}
            tips.append((TIP_PREFIX + text[2 if enabled else 3] + '\n' + text[4])[:TIP_ROOM])
            for key in MENU_ORDER:
                item = text[8 if enabled else 5] if key == 'ENABLE' else translated.get(key, BUILT_IN_MENU[key])
                if item not in menu[key]:
                    menu[key].append(item)
        if case.tip is not None:
            tips = [case.tip]
        for key, item in (case.menu or {}).items():
            menu[key] = [item]
        return tips, menu

    def enabled(self, case, seen):
        """Whether the indicator must be on: as the case says, else as the
        Flags written back say."""
        if case.enabled is not None:
            return case.enabled
        flags = program_section(seen.result, case.version).get('Flags')
        return flags is not None and is_int32_text(flags) and int(flags) & 1 == 1

    def test_starts_runs_and_exits_with_code_0(self):
        def check(case, seen):
            self.assertEqual(seen.tick_after_menu, 0,
                             '%s: a poll tick after the menu closed is answered with 0' % case.name)
            self.assertEqual(seen.exit_code, 0, '%s: exit code after the Exit command' % case.name)
        self.for_each_case(check)

    def test_tray_tip_shows_texts(self):
        def check(case, seen):
            tips, _ = self.expected_texts(case, seen)
            self.assertTrue(seen.tips, '%s: no tip reached the shell' % case.name)
            self.assertIn(seen.tips[-1], tips, '%s: the tray tip (LangFile %r)' % (case.name, seen.lang_path))
        self.for_each_case(check)

    def test_balloon_shows_texts(self):
        def check(case, seen):
            expected = case.balloon
            if expected is None:
                # String 13, a blank and the host name (string 4): the file's
                # where it is read, which for 'either' the tip tells.
                tip = seen.tips[-1] if seen.tips else ''
                host = {'builtin': SITE, 'file': GOOD_STRINGS[4]}.get(case.texts)
                if host is None:
                    host = GOOD_STRINGS[4] if tip.endswith('\n' + GOOD_STRINGS[4]) else SITE
                expected = (BALLOON_TEXT_START + ' ' + host, host)
            self.assertEqual(seen.balloons[:2], [('', ''), expected],
                             '%s: the startup balloon (text, title), after the record that clears it' % case.name)
            self.assertEqual(set(seen.balloons[2:]) - {('', '')}, set(),
                             '%s: no other balloon shows: %r' % (case.name, seen.balloons))
        self.for_each_case(check)

    def test_tray_menu_shows_texts(self):
        def check(case, seen):
            _, menu = self.expected_texts(case, seen)
            if not case.drawn:
                return
            self.assertTrue(seen.popups, '%s: no menu was drawn' % case.name)
            drawn = menu_texts(seen.popups[0])
            for key in MENU_ORDER:
                text = drawn.get(key)
                if key == 'ENABLE' and text and '\t' in text:
                    # The registered hot key's name follows the text.
                    flags = program_section(seen.result, case.version).get('Flags', '0')
                    self.assertTrue(is_int32_text(flags) and int(flags) & 4,
                                    '%s: a hot key is shown (%r) although none is wanted' % (case.name, text))
                    text = text.split('\t')[0]
                self.assertIn(text, menu[key], '%s: menu item %s (LangFile %r); drawn: %r'
                              % (case.name, key, seen.lang_path, drawn))
        self.for_each_case(check)

    def test_program_section_written_back(self):
        def check(case, seen):
            if case.saved is NOTHING:
                self.assertTrue(seen.ini_is_directory, '%s: the directory stays as it was' % case.name)
                return
            written = program_section(seen.result, case.version)
            original = program_section(seen.original, case.version)
            for key, expected in case.saved.items():
                value = written.get(key)
                if expected is ANY_INT:
                    self.assertTrue(is_int32_text(value), '%s: %s=%r is a 32-bit decimal' % (case.name, key, value))
                elif expected == '=path':
                    self.assertEqual(value, seen.lang_path, '%s: LangFile written back unchanged' % case.name)
                elif expected.startswith('='):
                    length = int(expected[1:])
                    self.assertEqual(value, original.get(key, '')[:length],
                                     '%s: %s written back as its first %d characters' % (case.name, key, length))
                else:
                    self.assertEqual(value, expected, '%s: %s written back' % (case.name, key))
        self.for_each_case(check)

    def test_other_sections_are_kept(self):
        def check(case, seen):
            sections = ini_sections(seen.result or b'')
            for name, keys in case.keep.items():
                self.assertEqual(sections.get(name), keys, '%s: section %r after the run; file begins:\n%r'
                                 % (case.name, name, (seen.result or b'')[:600]))
        self.for_each_case(check)

    def test_file_changes_as_the_four_profile_writes_alone(self):
        if not self.has_control:
            self.skipTest('no %s to build the control program' % CROSS_CC)

        def check(case, seen):
            if seen.original is None:
                return
            self.assertEqual(seen.result, seen.control,
                             '%s: the file after the run differs from four WritePrivateProfileStringA calls '
                             'of its keys on the original' % case.name)
        self.for_each_case(check)

    def test_run_value_and_start_with_windows_mark(self):
        def check(case, seen):
            if case.run_value:
                self.assertEqual(seen.run_after, seen.run_before, '%s: the Run value is left as it was' % case.name)
            elif case.ini is not None:
                self.assertIsNone(seen.run_after, '%s: a settings file exists, so start with Windows is not '
                                                  'turned on' % case.name)
            if case.autostart is not None:
                self.assertGreaterEqual(len(seen.popups), 2, '%s: the Options popup was drawn' % case.name)
                marks = {item.id: item.states for item in seen.popups[1]}
                self.assertEqual('check' in marks.get(rig.IDM_AUTOSTART, ()), case.autostart,
                                 '%s: Start with Windows marked; Options drawn: %r' % (case.name, seen.popups[1]))
        self.for_each_case(check)


class HotKeyFailureMessage(rig.TestCase):
    """String 6 of a language file is the message shown when the hot key cannot
    be registered after the Hot Keys dialog, with the key's name put in place
    of its "%s". A text full of other format codes must neither end the
    program nor show anything the text does not hold."""
    screen = '640x480'
    FORMAT = '%n%d%x [%s] %s %08lu %'
    _TEXT = re.compile(r'^control (-?\d+) class "Static" .* text ("(?:[^"\\]|\\.)*")$')

    def test_format_codes_in_the_failure_message(self):
        wine = self.prefix(version='winxp')
        app = wine.install()
        with open(app.unix_path('codes.lng'), 'wb') as f:
            f.write(('[Strings]\r\n6=%s\r\n' % self.FORMAT).encode())
        app.write_ini('[WindowsXP]\r\nFlags=7\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\nLangFile=%s\\codes.lng\r\n'
                      % app.folder)
        holder = wine.probe_background('hotkey', 0, 0x7B, 120)   # F12 is taken
        self.assertEqual(holder.wait_line('registered').split()[0], '1', 'the probe holds F12')
        program = wine.start(app)

        program.command(rig.IDM_HOTKEYS)
        wine.probe('wait', 'dialog:Hot Keys', 10000)
        wine.probe('post', 'dialog:Hot Keys@1', BM_CLICK, 0, 0)          # OK: register F12 again
        box = wine.probe('wait', 'dialog:Oru Quelt', 10000, ';', 'texts', 'dialog:Oru Quelt')
        texts = [rig.unquote(m.group(2)) for m in map(self._TEXT.match, box.lines) if m]
        message = max(texts, key=len) if texts else ''
        wine.probe('post', 'dialog:Oru Quelt@1', BM_CLICK, 0, 0, ';', 'gone', 'dialog:Oru Quelt', 5000)

        self.assertIn('[F12]', message, 'the key name takes the place of the first %%s: %r' % message)
        self.assertLessEqual(set(message), set(self.FORMAT) | set('F12'),
                             'the message holds nothing but the text and the key name: %r' % message)
        self.assertEqual(program.send(rig.WM_TIMER, rig.TIMER_POLL, 0), 0, 'the program still runs')
        program.command(rig.IDM_EXIT)
        self.assertEqual(program.wait_exit(), 0, 'exit code after the Exit command')


if __name__ == '__main__':
    rig.main()
