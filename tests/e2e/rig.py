#!/usr/bin/env python3
"""End-to-end rig: the installed OruQuelt.exe under Wine, observed from outside.

Every test gets a Wine prefix of its own, copied from one template prefix per
build tree, and every test class an X display of its own (Xvfb), so that test
files run in parallel (ctest -j8). The probe program (oru_probe.exe, see
tests/e2e/probe/probe.cpp) runs inside the same prefix and acts on the program
from there: finds its window, sends and posts messages, reads dialog texts,
holds hot keys. Standard library only.

Environment (ctest sets it; see tests/e2e/CMakeLists.txt):
  ORU_BUILD        a build tree: stands for the four below when they are not
                   set (BUILD/stage, BUILD/tests/e2e/oru_probe.exe, BUILD/e2e, and
                   the project version in BUILD/CMakeCache.txt), so
                   `ORU_BUILD=/work/build-x python3 tests/e2e/test_X.py` runs a file
                   by hand after `ctest -R e2e_setup` has staged that tree
  ORU_STAGE        the installed tree: OruQuelt.exe and the language files
  ORU_PROBE        oru_probe.exe
  ORU_E2E_SCRATCH  scratch folder in the build tree: template/ (the template
                   prefix), prefixes/ (one per running test), artifacts/
                   (traces and screenshots, kept after the run)
  ORU_VERSION      the project's version, which the program's About box names
  ORU_E2E_TIMEOUT  seconds the whole test file may take; the rig gives up 20 s
                   earlier, fails the running test and cleans up
  ORU_E2E_KEEP=1   keep each test's prefix after the test, for a look by hand
                   (its wineserver is still stopped)
  ORU_DOCS_SCREENSHOTS=1  cropped_screenshot() also copies its picture into docs/
                   for the README

A test file:

    import rig

    class FirstRun(rig.TestCase):
        def test_defaults_written_at_exit(self):
            wine = self.prefix(version='winxp')          # fresh prefix, removed afterwards
            app = wine.install()                         # C:\\OruQuelt\\ holds the staged files
            program = wine.start(app)                    # returns once the main window exists
            self.assertEqual(program.close(), 0)         # WM_CLOSE, then the exit code
            self.assertEqual(app.ini_sections()['WindowsXP'][0], ('Flags', '3'))

    if __name__ == '__main__':
        rig.main()

Run it as `python3 tests/e2e/test_X.py` (unittest arguments work: -k NAME, -v).

Readers of traces that several test files share live beside the rig:
wine_trace.py (Wine's debugstr texts, relay string arguments, the popups that
+menu draws) and indicator_trace.py (poll ticks, cursor loads, cursor restores).

API (everything times out; nothing started by the rig outlives the test):

rig.TestCase (a unittest.TestCase)
  screen                  class attribute, size of the test class's display ('800x600')
  self.display            the class's Display
  self.prefix(version=None, locale=None, desktop=False)
                          a fresh Prefix for this test, stopped and removed at its end.
                          version: Windows version for OruQuelt.exe only (see
                          Prefix.set_version); locale: default LC_ALL of every Wine
                          process in it ('ru_RU.UTF-8'; None gives 'C.UTF-8', which
                          Wine runs as English (United States), layout 0x04090409);
                          desktop=True: a Wine desktop with taskbar and tray
                          ("shell") filling the display.
  self.artifacts          this test's folder for traces and screenshots (kept)
  self.screenshot(name)   the display's picture into artifacts/NAME.png; returns the path
  self.cropped_screenshot(name, boxes, margin=12)
                          the display's picture cut to the union of boxes ([left, top,
                          right, bottom] on the screen) and a margin around it, into
                          artifacts/NAME.png (the whole one stays as NAME-full.png);
                          uncut when boxes is empty or ImageMagick's convert is
                          missing. ORU_DOCS_SCREENSHOTS=1 copies it to docs/NAME.png.

rig.Display: name (':N'), width, height, screenshot(path), xdotool(*args) -> stdout,
  pixels(box) -> bytes: the screen's pixels in [left, top, right, bottom], 3 bytes (red,
  green, blue) each, row by row

rig.Prefix
  path, drive_c           unix paths of the prefix and of its C: drive
  locale                  default LC_ALL of Wine processes started from now on
  encoding                the codec of that locale's ANSI code page ('cp1251' for ru_RU):
                          for unquote() of probe texts and for ini_text()/write_ini()
  set_version(v)          HKCU\\Software\\Wine\\AppDefaults\\OruQuelt.exe "Version":
                          win95 win98 winme nt40 win2k winxp win2003 vista win7 win10,
                          or None for Wine's default (Windows 7). The probe and every
                          other program keep the default.
  set_reg(key, name, value, kind='REG_SZ')  kind REG_SZ or REG_DWORD; key 'HKCU\\...' or
                          'HKLM\\...'. Before the prefix's first Wine process an HKCU value
                          goes straight into user.reg (no Wine start); later through reg.exe.
  delete_reg(key, name=None)  a value, or the whole key when name is None
  reg_query(key, name)    -> str (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ as text),
                          int (REG_DWORD) or None when missing
  install(folder=rig.DEFAULT_FOLDER, stage=None) -> Install: copies the staged
                          tree into that Windows folder of C: (rig.SPACED_FOLDER has
                          a blank in its path)
  start(install, locale=None, relay=(), relay_from=(), channels=(), warnings=False, env=None,
        args=(), wait=True, timeout=30) -> Program
                          runs OruQuelt.exe with the current directory C:\\ (not the
                          program's folder). relay: functions to trace with
                          WINEDEBUG=+relay ('user32.SetSystemCursor'), written to
                          RelayInclude; relay_from: modules whose calls are traced
                          (RelayFromInclude, e.g. 'OruQuelt.exe'; empty: all modules);
                          channels: other debug channels ('menu'); warnings=True:
                          Wine's warnings and fixmes of every channel besides its
                          errors (warn+all,fixme+all), each line marked with its
                          process and thread. Any of them sends the process's
                          stderr, with time stamps, to a trace file in artifacts.
                          wait=True returns once a window of the program's class
                          exists (with two instances, pass wait=False).
  probe(*args, timeout=20, check=True, locale=None) -> ProbeResult: one probe run;
                          args are words or numbers (";" chains commands); check=True
                          raises ProbeError on a non-zero exit code
  probe_background(*args, locale=None) -> Background: a probe that keeps running
                          (e.g. 'hotkey', 0, 0x7B, 30 to hold F12 for 30 s)
  run_background(program, *args, locale=None) -> Background: another program that keeps
                          running in the prefix until the test ends: a Wine program by
                          name ('notepad.exe') or a unix path (test_program('caret_target.exe'));
                          its stdout is collected as the probe's is
  wine(args, timeout=60, locale=None, check=True, env=None) -> subprocess.CompletedProcess:
                          any Wine command in the prefix (['reg', 'query', ...]); env:
                          variables set for it ({'WINEDLLOVERRIDES': ...})
  windows()               -> list of dicts (hwnd, pid, tid, visible, class, title)
  rect(target)            -> [left, top, right, bottom] of a window (a probe target:
                          'dialog:About Oru Quelt', '0x1007e') on the screen
  visible_rects(class_name, pid=None) -> rect() of every visible window of that class
                          ('#32768'), of the process pid only when it is given
  message_number(name)    RegisterWindowMessageA(name) as seen in the prefix
  close()                 stops its processes (by id), `wineserver -k`, removes it

rig.Install
  folder, exe             Windows paths ('C:\\OruQuelt', 'C:\\OruQuelt\\OruQuelt.exe')
  unix_dir, ini_path      unix paths of the folder and of OruQuelt.ini
  unix_path(name)         unix path of a file in the folder
  ini_exists(), ini_bytes(), ini_text(encoding='cp1252') (None when there is no file)
  write_ini(text, encoding='cp1252')  CRLF line ends as the profile functions write them
  ini_sections()          -> dict section -> [(key, value), ...] in file order; the
                          keys above the first header are under '' (the empty name)
  stat_ini()              (size, mtime_ns) or None

rig.Program
  process, trace_path     the Popen object; the trace file (None without tracing)
  hwnd                    the main window once waited for (int)
  wait_window(timeout=30) -> hwnd; raises ProgramError when the program ends first
  wait_exit(timeout=30)   -> exit code; raises ProgramError on time-out
  exit_code, running
  send(msg, wparam=0, lparam=0, timeout_ms=5000) -> result (int) of SendMessageTimeout
  post(msg, wparam=0, lparam=0)
  command(command_id)     posts WM_COMMAND with that identifier
  close(timeout=30)       posts WM_CLOSE (its default processing destroys the window,
                          which ends the program) and returns the exit code
  kill()                  ends the process by its id
  trace_text()            the trace file's text so far
  relay(function=None)    -> [RelayCall] from the trace, in order; function
                          'SetSystemCursor' or 'user32.SetSystemCursor'
  window_messages(message=None) -> [WindowMessage]: the calls of the program's window
                          procedures that +relay records ('WM_TIMER' or a number)
  events()                -> RelayCall and WindowMessage objects together, in trace order

rig.RelayCall: tid, time (seconds, float), dll, function, args (list of text),
  ret (the return address: where the call came from), retval (int, None when no return line was seen), number(i) (argument i as int),
  line (its line number in the trace)
rig.WindowMessage: tid, time, proc, hwnd, message (name or hex text), wparam, lparam, line
  Events from two parses of the same trace compare equal when they come from the
  same line and read the same; a call whose return line came in between is
  another. The trace of a running program grows under the test: mark a point
  in it by an event's line (e.line, which stays), not by the event, and read
  a return value only from a call that has one (the last call may not yet).
rig.ProbeResult: rc, stdout, lines, words(first) -> list of [words...] of lines
  starting with that word, value(first) -> the rest of the first such line (str or
  None), number(first) -> int of its first word, handle() -> the hwnd line's value
rig.Background: process, lines (the output so far), wait_line(first, timeout=20) ->
  the rest of the first line starting with that word, stop()
rig.unquote(text, encoding='cp1252'): the probe's quoted text back to str
rig.ansi_code_page(locale): 'cp1251' for 'ru_RU.UTF-8', 'cp1252' for the default
rig.wait_until(condition, timeout=10, interval=0.2): polls condition() until it is
  true or the time is up, and returns its last value
rig.test_program(name): unix path of a test program the test build made beside the probe
  ('caret_target.exe': tests/e2e/caret_target/caret_target.cpp, a window whose caret only
  the accessible caret query tells, slowly if asked to, printing each query it answers, or
  with an EDIT control; 'caret_target_unaware.exe': the same without a manifest, not aware of
  the display scale)
rig.test_library(name): unix path of a library the test build made in planted/ beside the probe
  ('comctl32.dll': tests/e2e/planted/comctl32.c, which leaves comctl32-loaded.txt
  beside itself when a process loads it; 'session_scope.dll': tests/e2e/planted/session_scope.c,
  which makes OruQuelt.exe's process answer the input scope query with one language for the
  session once the probe's hook command has loaded it there)
rig.require_locale(name): RigError unless `locale -a` has it (every Wine start checks)
rig.resource_text(name): a quoted #define of src/res/resource.h ('ORU_SITE_HOST')
rig.project_version(): the version of the build under test: ORU_VERSION, which
  ctest sets from the CMake project, or the project version in ORU_BUILD's CMakeCache.txt
rig.run_command(install): the Run value that names this install's program: its path,
  in quotes when the path holds a blank
rig.message constants WM_*, IDM_*, MAIN_CLASS, INSTANCE_MUTEX; RUN_KEY, RUN_VALUE (the
  program's value under the per-user Run key)

Measured Wine behaviour the rig's users should know:
- Without a desktop (desktop=False) Wine's shell takes 2 s to delete the tray
  icon, so every exit of the program lasts 2 s longer; tests that start and
  end the program often run faster with desktop=True.
- Key presses from xdotool reach Wine (and trigger global hot keys) only when a
  Wine window has the focus, as on the desktop of desktop=True.
- Output of Wine processes goes to files, never pipes: Wine's helpers inherit
  the descriptors and keep a pipe open for seconds after a command has ended.
- The probe runs in the prefix's default locale; give probe(locale=...) the
  program's locale when it reads texts, so that both use the same code page.

The template prefix (WINEARCH=win32, crash dialog off, Mono/Gecko/menu builder
off, Wine's own fonts copied into its Fonts folder, see WINE_FONT_DIRS) is made by `python3 rig.py --template`, once per build tree and Wine
version, under a lock file; ctest runs that as the fixture e2e_setup_prefix,
and TestCase makes it too when a test file is run by hand.
"""
import argparse
import atexit
import ctypes
import fcntl
import itertools
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

MAIN_CLASS = 'Oru Language Tray Window Class'
INSTANCE_MUTEX = 'Tesk_Software_Oru_Quelt_Mutex_FDAB2D40-201B-11d9-9EED-95143F877568'
DEFAULT_FOLDER = 'C:\\OruQuelt'
SPACED_FOLDER = 'C:\\Program Files\\Oru Quelt'
EXE_NAME = 'OruQuelt.exe'
INI_NAME = 'OruQuelt.ini'
RUN_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run'
RUN_VALUE = 'Oru Quelt'
WINDOWS_VERSIONS = ('win95', 'win98', 'winme', 'nt40', 'win2k', 'winxp', 'win2003', 'vista', 'win7', 'win10')

WM_NULL = 0x0000
WM_DESTROY = 0x0002
WM_SETTEXT = 0x000C
WM_GETTEXT = 0x000D
WM_CLOSE = 0x0010
WM_QUERYENDSESSION = 0x0011
WM_ENDSESSION = 0x0016
WM_KEYDOWN = 0x0100
WM_KEYUP = 0x0101
WM_CHAR = 0x0102
WM_COMMAND = 0x0111
WM_TIMER = 0x0113
WM_INITMENUPOPUP = 0x0117
WM_HOTKEY = 0x0312
WM_TRAY_CALLBACK = 0x0401
WM_LBUTTONUP = 0x0202
WM_RBUTTONUP = 0x0205
BM_CLICK = 0x00F5
ENDSESSION_LOGOFF = 0x80000000
TIMER_POLL = 10
TIMER_BALLOON = 11
HOTKEY_ID = 1

IDM_OTHER_LANGUAGES = 39990
IDM_CAPS_LOCK = 39991
IDM_TEXT_CURSOR = 39992
IDM_ENABLE = 40001
IDM_AS_FLAGS = 40002
IDM_AS_SYMBOLS = 40003
IDM_EXIT = 40004
IDM_AUTOSTART = 40005
IDM_HOTKEYS = 40006
IDM_WEBSITE = 40007
IDM_ABOUT = 40008
IDM_MORE_PROGRAMS = 40009
IDM_SUPPORT = 40010
IDM_LANG_DEFAULT = 40011
IDM_LANG_FIRST = 40012

DEFAULT_LOCALE = 'C.UTF-8'
DLL_OVERRIDES = 'mscoree,mshtml=;winemenubuilder.exe=d'
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.normpath(os.path.join(HERE, '..', '..'))
DOCS_DIR = os.path.join(SOURCE_DIR, 'docs')


class RigError(Exception):
    """The rig could not do what a test asked (not a finding about the program)."""


class ProbeError(RigError):
    pass


class ProgramError(RigError):
    pass


class Expired(Exception):
    """The test file ran out of its time; raised inside the running test."""


# ---- processes ----------------------------------------------------------------

_children = {}          # pid -> Popen, every process the rig started and has not reaped
_prefixes = []          # open Prefix objects
_displays = []          # open Display objects
_expired = False


def _die_with_parent():
    # The child gets SIGKILL when the rig's process ends, however it ends.
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except Exception:
        pass


def _spawn(args, env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=None, pass_fds=()):
    process = subprocess.Popen(args, env=env, stdout=stdout, stderr=stderr, stdin=subprocess.DEVNULL,
                               cwd=cwd, pass_fds=pass_fds, preexec_fn=_die_with_parent)
    _children[process.pid] = process
    return process


def _reap(process):
    _children.pop(process.pid, None)


def _stop(process, grace=2.0):
    """Ends one process the rig started, by its id: SIGTERM, then SIGKILL."""
    if process.poll() is None:
        try:
            process.terminate()
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                pass
    _reap(process)


def _run(args, env, timeout, check=True, cwd=None):
    """Runs a command to its end under a time limit; output captured as bytes.

    The output goes to files, not pipes: Wine's helper processes inherit the
    descriptors and hold a pipe open for seconds after the command has ended."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = _spawn(args, env, stdout=out, stderr=err, cwd=cwd)
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            _stop(process)
            raise RigError('timed out after %ss: %s' % (timeout, ' '.join(map(str, args))))
        _reap(process)
        out.seek(0)
        err.seek(0)
        result = subprocess.CompletedProcess(args, process.returncode, out.read(), err.read())
    if check and process.returncode != 0:
        raise RigError('%s exited with %d: %s' % (' '.join(map(str, args)), process.returncode,
                                                  result.stderr.decode('utf-8', 'replace')[-2000:]))
    return result


def _clean_environment():
    env = dict(os.environ)
    for name in list(env):
        if name.startswith(('WINE', 'LC_')) or name in ('LANG', 'LANGUAGE', 'DISPLAY', 'XAUTHORITY'):
            del env[name]
    env['WINEDLLOVERRIDES'] = DLL_OVERRIDES
    return env


# ---- places -------------------------------------------------------------------

def _from_build(*parts):
    build = os.environ.get('ORU_BUILD')
    return os.path.join(build, *parts) if build else None


def scratch_dir():
    path = os.environ.get('ORU_E2E_SCRATCH') or _from_build('e2e')
    if not path:
        path = os.path.join(tempfile.gettempdir(), 'oru-e2e-%d' % os.getuid())
    os.makedirs(path, exist_ok=True)
    return path


def stage_dir():
    path = os.environ.get('ORU_STAGE') or _from_build('stage')
    if not path or not os.path.isfile(os.path.join(path, EXE_NAME)):
        raise RigError('ORU_STAGE must name the installed tree holding %s (got %r)' % (EXE_NAME, path))
    return path


def probe_exe():
    path = os.environ.get('ORU_PROBE') or _from_build('tests', 'e2e', 'oru_probe.exe')
    if not path or not os.path.isfile(path):
        raise RigError('ORU_PROBE must name oru_probe.exe (got %r)' % path)
    return path


def test_program(name):
    path = os.path.join(os.path.dirname(probe_exe()), name)
    if not os.path.isfile(path):
        raise RigError('the test build made no %s beside the probe' % name)
    return path


def test_library(name):
    path = os.path.join(os.path.dirname(probe_exe()), 'planted', name)
    if not os.path.isfile(path):
        raise RigError('the test build made no %s in planted/ beside the probe' % name)
    return path


_ANSI_CODE_PAGES = {
    'ru': 'cp1251', 'uk': 'cp1251', 'be': 'cp1251', 'bg': 'cp1251', 'he': 'cp1255', 'el': 'cp1253',
    'pl': 'cp1250', 'hu': 'cp1250', 'ro': 'cp1250', 'cs': 'cp1250', 'lv': 'cp1257', 'et': 'cp1257',
    'ja': 'cp932', 'hi': 'utf-8',
}


def ansi_code_page(locale):
    """The Python codec of the ANSI code page Wine uses for a locale ('ru_RU.UTF-8' -> 'cp1251')."""
    language = (locale or DEFAULT_LOCALE).split('_')[0].split('.')[0].lower()
    return _ANSI_CODE_PAGES.get(language, 'cp1252')


_known_locales = None


def require_locale(name):
    """Raises RigError unless the C library has the locale (Wine would quietly
    fall back to English and the test would look at the wrong layout)."""
    global _known_locales
    if name in (None, 'C', 'C.UTF-8', 'POSIX'):
        return
    if _known_locales is None:
        try:
            listing = subprocess.run(['locale', '-a'], capture_output=True, text=True, timeout=30).stdout
        except (OSError, subprocess.TimeoutExpired):
            listing = ''
        _known_locales = {line.strip().lower().replace('utf-8', 'utf8') for line in listing.splitlines()}
    if name.lower().replace('utf-8', 'utf8') not in _known_locales:
        raise RigError('locale %s is missing here; tools/setup.sh generates it' % name)


def _wine_version():
    try:
        return subprocess.run(['wine', '--version'], capture_output=True, timeout=30,
                              text=True).stdout.strip()
    except (OSError, subprocess.TimeoutExpired):
        return 'unknown'


# ---- the template prefix --------------------------------------------------------

def _template_dir():
    return os.path.join(scratch_dir(), 'template')


def _template_stamp():
    return os.path.join(_template_dir(), '.oru-template')


def _template_ready(version):
    try:
        with open(_template_stamp()) as f:
            return f.read().strip() == version
    except OSError:
        return False


# Where Wine's own fonts (Debian's fonts-wine) lie. Measured with Wine 8.0 on
# Debian 12: Wine never reads that folder (it opens its nls files from the
# same data folder, but scans no fonts there), so without a copy in the
# prefix's Fonts folder it has no Marlett, and caption buttons show the
# letters of some other font ("r" for the close button).
WINE_FONT_DIRS = ('/usr/share/wine/fonts', '/usr/local/share/wine/fonts')


def _wine_fonts():
    """The font files of the first of WINE_FONT_DIRS that has any."""
    for folder in WINE_FONT_DIRS:
        try:
            names = sorted(n for n in os.listdir(folder) if n.lower().endswith(('.ttf', '.fon')))
        except OSError:
            continue
        if names:
            return [os.path.join(folder, n) for n in names]
    return []


def make_template(timeout=240):
    """Makes the template prefix unless a current one exists; safe to run in parallel."""
    scratch = scratch_dir()
    fonts = _wine_fonts()
    version = '%s, %d Wine fonts' % (_wine_version(), len(fonts))
    with open(os.path.join(scratch, 'template.lock'), 'w') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if _template_ready(version):
            return _template_dir()
        building = os.path.join(scratch, 'template.new')
        shutil.rmtree(building, ignore_errors=True)
        env = _clean_environment()
        env.update(WINEPREFIX=building, WINEARCH='win32', WINEDEBUG='-all', LC_ALL=DEFAULT_LOCALE)
        try:
            _run(['wineboot', '-i'], env, timeout, check=False)
            _run(['wineserver', '-w'], env, 120, check=False)
            if not os.path.isfile(os.path.join(building, 'system.reg')):
                raise RigError('wineboot made no prefix in %s' % building)
            _append_user_reg(building, [
                ('Software\\Wine\\WineDbg', 'ShowCrashDialog', 0, 'REG_DWORD'),
                ('Software\\Wine\\DllOverrides', 'mscoree', '', 'REG_SZ'),
                ('Software\\Wine\\DllOverrides', 'mshtml', '', 'REG_SZ'),
                ('Software\\Wine\\DllOverrides', 'winemenubuilder.exe', '', 'REG_SZ'),
            ])
            font_dir = os.path.join(building, 'drive_c', 'windows', 'Fonts')
            os.makedirs(font_dir, exist_ok=True)
            for font in fonts:
                shutil.copy2(font, font_dir)
            with open(os.path.join(building, '.oru-template'), 'w') as f:
                f.write(version + '\n')
        finally:
            # Whatever wineboot left running in the new prefix goes now.
            _run(['wineserver', '-k'], env, 30, check=False)
        old = _template_dir()
        if os.path.exists(old):
            shutil.rmtree(old)
        os.rename(building, old)
        return old


def _reg_escape(text):
    return text.replace('\\', '\\\\').replace('"', '\\"')


def _append_user_reg(prefix_path, values):
    """Adds HKCU values to a prefix whose wineserver is not running."""
    lines = []
    for key, name, value, kind in values:
        lines.append('\n[%s] 0' % _reg_escape(key))
        if name is None:
            continue
        if kind == 'REG_DWORD':
            lines.append('"%s"=dword:%08x' % (_reg_escape(name), int(value) & 0xFFFFFFFF))
        elif kind == 'REG_SZ':
            lines.append('"%s"="%s"' % (_reg_escape(name), _reg_escape(str(value))))
        else:
            raise RigError('cannot preset a value of kind %s' % kind)
    with open(os.path.join(prefix_path, 'user.reg'), 'a', encoding='ascii') as f:
        f.write('\n'.join(lines) + '\n')


def _copy_prefix(source, target):
    """Copies a stopped prefix: hard links for the large files Wine only reads,
    real copies of the registry and of everything small or writable."""
    def copy(src, dst):
        name = os.path.basename(src)
        if name.endswith(('.reg', '.ini', '.inf', '.log', '.txt')) or name.startswith('.') or \
                os.path.getsize(src) < 65536:
            shutil.copy2(src, dst)
        else:
            os.link(src, dst)

    def ignore(directory, names):
        if os.path.samefile(directory, source):
            return [n for n in names if n in ('wineserver', '.oru-template')]
        return []

    shutil.copytree(source, target, symlinks=True, copy_function=copy, ignore=ignore)


def _remove_stale_prefixes(root):
    """Removes prefixes left by rig processes that no longer run."""
    try:
        names = os.listdir(root)
    except OSError:
        return
    for name in names:
        match = re.match(r'(\d+)-', name)
        if not match:
            continue
        pid = int(match.group(1))
        if pid == os.getpid():
            continue
        try:
            os.kill(pid, 0)
            continue
        except ProcessLookupError:
            pass
        except PermissionError:
            continue
        shutil.rmtree(os.path.join(root, name), ignore_errors=True)


# ---- the display -------------------------------------------------------------------

class Display:
    """An Xvfb server on a free display number, stopped by close()."""

    def __init__(self, size='800x600', timeout=20):
        self.width, self.height = (int(n) for n in size.split('x'))
        read_end, write_end = os.pipe()
        self.process = _spawn(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '%sx24' % size,
                               '-nolisten', 'tcp', '-noreset'],
                              env=_clean_environment(), pass_fds=(write_end,))
        os.close(write_end)
        number = b''
        deadline = time.monotonic() + timeout
        try:
            while not number.endswith(b'\n'):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self.process.poll() is not None:
                    raise RigError('Xvfb did not start')
                ready, _, _ = select.select([read_end], [], [], remaining)
                if ready:
                    chunk = os.read(read_end, 16)
                    if not chunk:
                        raise RigError('Xvfb did not start')
                    number += chunk
        except Exception:
            _stop(self.process)
            raise
        finally:
            os.close(read_end)
        self.name = ':' + number.decode().strip()
        _displays.append(self)

    def env(self):
        return {'DISPLAY': self.name}

    def screenshot(self, path):
        env = _clean_environment()
        env.update(self.env())
        _run(['import', '-window', 'root', path], env, 30)
        return path

    def pixels(self, box):
        left, top, right, bottom = box
        env = _clean_environment()
        env.update(self.env())
        size = '%dx%d+%d+%d' % (right - left, bottom - top, left, top)
        return _run(['import', '-window', 'root', '-crop', size, '-depth', '8', 'rgb:-'], env, 30).stdout

    def xdotool(self, *args):
        env = _clean_environment()
        env.update(self.env())
        return _run(['xdotool'] + [str(a) for a in args], env, 30).stdout.decode('utf-8', 'replace')

    def close(self):
        if self.process is not None:
            _stop(self.process)
            self.process = None
        if self in _displays:
            _displays.remove(self)


# ---- probe results ------------------------------------------------------------------

_ESCAPES = {'n': b'\n', 't': b'\t', 'r': b'\r', '\\': b'\\', '"': b'"'}


def unquote(text, encoding='cp1252'):
    """The probe's quoted text ("a\\x80b") back to str, decoding its bytes."""
    if text.startswith('"') and text.endswith('"') and len(text) >= 2:
        text = text[1:-1]
    out = bytearray()
    i = 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            n = text[i + 1]
            if n == 'x':
                out += bytes([int(text[i + 2:i + 4], 16)])
                i += 4
                continue
            out += _ESCAPES.get(n, n.encode('latin-1'))
            i += 2
            continue
        out += c.encode('latin-1')
        i += 1
    return out.decode(encoding, 'replace')


def _split_words(line):
    """Splits a probe line into words, keeping quoted texts (with their quotes) whole."""
    return re.findall(r'"(?:[^"\\]|\\.)*"|\S+', line)


class ProbeResult:
    def __init__(self, rc, stdout):
        self.rc = rc
        self.stdout = stdout
        self.lines = [line for line in stdout.splitlines() if line.strip()]

    def words(self, first):
        result = []
        for line in self.lines:
            words = _split_words(line)
            if words and words[0] == first:
                result.append(words[1:])
        return result

    def value(self, first):
        for line in self.lines:
            if line.split(' ', 1)[0] == first:
                return line.split(' ', 1)[1] if ' ' in line else ''
        return None

    def number(self, first):
        value = self.value(first)
        if value is None:
            raise ProbeError('no line "%s" in the probe output:\n%s' % (first, self.stdout))
        return int(value.split()[0], 0)

    def handle(self):
        value = self.value('hwnd')
        if value is None or value == 'none':
            return None
        return int(value, 16)

    def __repr__(self):
        return 'ProbeResult(rc=%d, %r)' % (self.rc, self.lines)


class Background:
    """A probe run that keeps going; its output lines are collected as they come."""

    def __init__(self, process, output):
        self.process = process
        self._output = output
        self._lines = []

    def _read(self):
        try:
            with open(self._output, 'rb') as f:
                data = f.read()
        except OSError:
            return
        complete = data[:data.rfind(b'\n') + 1]
        self._lines = [line.decode('latin-1').rstrip('\r') for line in complete.split(b'\n') if line.strip()]

    @property
    def lines(self):
        self._read()
        return list(self._lines)

    def wait_line(self, first, timeout=20):
        """Waits for a line starting with the word FIRST; returns the rest of it."""
        deadline = time.monotonic() + timeout
        while True:
            ended = self.process.poll() is not None
            for line in self.lines:
                if line.split(' ', 1)[0] == first:
                    return line.split(' ', 1)[1] if ' ' in line else ''
            if ended:
                raise ProbeError('probe ended (%d) without a line "%s": %r'
                                 % (self.process.returncode, first, self.lines))
            if time.monotonic() > deadline:
                raise ProbeError('no line "%s" from the probe within %ss: %r' % (first, timeout, self.lines))
            time.sleep(0.05)

    def stop(self):
        _stop(self.process)


# ---- relay traces --------------------------------------------------------------------

_TRACE_HEAD = r'^\s*(?:(?P<time>\d+\.\d+):)?(?:[0-9a-f]{4}:)?(?P<tid>[0-9a-f]{4}):'
_CALL = re.compile(_TRACE_HEAD + r'Call (?P<dll>[\w.]+)\.(?P<function>\w+)\((?P<args>.*)\) ret=(?P<ret>[0-9a-f]+)$')
_RET = re.compile(_TRACE_HEAD + r'Ret  (?P<dll>[\w.]+)\.(?P<function>\w+)\(\) retval=(?P<retval>[0-9a-f]+)')
_WNDPROC = re.compile(_TRACE_HEAD + r'Call window proc (?P<proc>[0-9a-fA-F]+) \(hwnd=(?P<hwnd>[0-9a-fA-F]+),'
                      r'msg=(?P<msg>[^,]+),wp=(?P<wp>[0-9a-fA-F]+),lp=(?P<lp>[0-9a-fA-F]+)\)')


def _split_args(text):
    args, depth, current, quote = [], 0, '', False
    i = 0
    while i < len(text):
        c = text[i]
        if quote:
            current += c
            if c == '\\' and i + 1 < len(text):
                current += text[i + 1]
                i += 1
            elif c == '"':
                quote = False
        elif c == '"':
            quote = True
            current += c
        elif c == ',' and depth == 0:
            args.append(current)
            current = ''
        else:
            depth += (c in '({[') - (c in ')}]')
            current += c
        i += 1
    if current or args:
        args.append(current)
    return args


class _TraceEvent:
    """Events compare equal when they come from the same line of the same trace,
    so that the lists of two parses can be searched with each other's items."""
    line = -1

    def __eq__(self, other):
        return isinstance(other, _TraceEvent) and (self.line, repr(self)) == (other.line, repr(other))

    def __hash__(self):
        return hash((self.line, repr(self)))


class RelayCall(_TraceEvent):
    def __init__(self, match):
        self.time = float(match.group('time')) if match.group('time') else None
        self.tid = int(match.group('tid'), 16)
        self.dll = match.group('dll').lower()
        self.function = match.group('function')
        self.args = _split_args(match.group('args'))
        self.ret = int(match.group('ret'), 16)
        self.retval = None

    def number(self, index):
        return int(self.args[index], 16)

    def __repr__(self):
        tail = '' if self.retval is None else ' -> %08x' % self.retval
        return '%s.%s(%s)%s' % (self.dll, self.function, ','.join(self.args), tail)


class WindowMessage(_TraceEvent):
    def __init__(self, match):
        self.time = float(match.group('time')) if match.group('time') else None
        self.tid = int(match.group('tid'), 16)
        self.proc = int(match.group('proc'), 16)
        self.hwnd = int(match.group('hwnd'), 16)
        self.message = match.group('msg')
        self.wparam = int(match.group('wp'), 16)
        self.lparam = int(match.group('lp'), 16)

    def __repr__(self):
        return '%s(hwnd=%x,wp=%x,lp=%x)' % (self.message, self.hwnd, self.wparam, self.lparam)


def parse_trace(text):
    """The traced calls of exported functions (RelayCall, return values filled in)
    and of the program's window procedures (WindowMessage), in trace order."""
    events, pending = [], {}
    for number, line in enumerate(text.splitlines()):
        match = _CALL.match(line)
        if match:
            call = RelayCall(match)
            call.line = number
            events.append(call)
            pending.setdefault(call.tid, []).append(call)
            continue
        match = _WNDPROC.match(line)
        if match:
            message = WindowMessage(match)
            message.line = number
            events.append(message)
            continue
        match = _RET.match(line)
        if match:
            stack = pending.get(int(match.group('tid'), 16), [])
            function = match.group('function')
            for index in range(len(stack) - 1, -1, -1):
                if stack[index].function == function:
                    stack[index].retval = int(match.group('retval'), 16)
                    del stack[index:]
                    break
    return events


def resource_text(name):
    """A quoted #define of src/res/resource.h (ORU_SITE_HOST, ...)."""
    with open(os.path.join(SOURCE_DIR, 'src', 'res', 'resource.h')) as f:
        return re.search(r'#define\s+%s\s+"([^"]*)"' % name, f.read()).group(1)


def project_version():
    """The project's version that the build under test carries."""
    version = os.environ.get('ORU_VERSION')
    cache = _from_build('CMakeCache.txt')
    if not version and cache and os.path.isfile(cache):
        with open(cache) as f:
            found = re.search(r'^CMAKE_PROJECT_VERSION:STATIC=(.+)$', f.read(), re.M)
        version = found.group(1) if found else None
    if not version:
        raise RigError('ORU_VERSION must name the project version (or ORU_BUILD the build tree)')
    return version


def run_command(install):
    """The Run value naming this install's program. A path with a blank is in
    quotes, so that the shell cannot start a program at a shorter beginning of it."""
    return '"%s"' % install.exe if ' ' in install.exe else install.exe


def wait_until(condition, timeout=10, interval=0.2):
    """Calls condition() until it gives a true value or the time is up; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


# ---- the program ------------------------------------------------------------------------

class Program:
    def __init__(self, prefix, process, trace_path):
        self.prefix = prefix
        self.process = process
        self.trace_path = trace_path
        self.hwnd = None

    @property
    def running(self):
        return self.process.poll() is None

    @property
    def exit_code(self):
        return self.process.poll()

    def wait_window(self, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            result = self.prefix.probe('wait', 'main', 1000, check=False)
            if result.rc == 0:
                self.hwnd = result.handle()
                return self.hwnd
            if not self.running:
                raise ProgramError('the program ended (exit code %s) before its window appeared'
                                   % self.exit_code)
            if time.monotonic() > deadline:
                raise ProgramError('no window of class "%s" within %ss' % (MAIN_CLASS, timeout))

    def wait_exit(self, timeout=30):
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise ProgramError('the program still runs after %ss' % timeout)
        _reap(self.process)
        return code

    def _target(self):
        return '0x%x' % self.hwnd if self.hwnd else 'main'

    def send(self, message, wparam=0, lparam=0, timeout_ms=5000):
        result = self.prefix.probe('send', self._target(), message, wparam, lparam, timeout_ms,
                                   timeout=timeout_ms / 1000 + 20)
        return result.number('result')

    def post(self, message, wparam=0, lparam=0):
        self.prefix.probe('post', self._target(), message, wparam, lparam)

    def command(self, command_id):
        self.post(WM_COMMAND, command_id, 0)

    def close(self, timeout=30):
        if self.running:
            try:
                self.post(WM_CLOSE)
            except ProbeError:
                if self.running:
                    raise
        return self.wait_exit(timeout)

    def kill(self):
        _stop(self.process)

    def trace_text(self):
        if not self.trace_path or not os.path.exists(self.trace_path):
            return ''
        with open(self.trace_path, 'rb') as f:
            return f.read().decode('latin-1')

    def events(self):
        return parse_trace(self.trace_text())

    def relay(self, function=None):
        calls = [e for e in self.events() if isinstance(e, RelayCall)]
        if function is None:
            return calls
        if '.' in function:
            dll, name = function.rsplit('.', 1)
            dll = dll.lower()
            return [c for c in calls if c.function == name and (c.dll == dll or c.dll == dll + '.dll')]
        return [c for c in calls if c.function == function]

    def window_messages(self, message=None):
        messages = [e for e in self.events() if isinstance(e, WindowMessage)]
        if message is None:
            return messages
        if isinstance(message, int):
            return [m for m in messages if m.message.lower() in ('%08x' % message, '%04x' % message)]
        return [m for m in messages if m.message == message]


# ---- the installed program ------------------------------------------------------------------

def _parse_ini(data, encoding='cp1252'):
    sections = {}
    current = ''
    for raw in data.decode(encoding, 'replace').splitlines():
        line = raw.strip()
        if not line or line.startswith(';'):
            continue
        if line.startswith('[') and ']' in line:
            current = line[1:line.index(']')]
            sections.setdefault(current, [])
            continue
        key, sep, value = raw.partition('=')
        if sep:
            sections.setdefault(current, []).append((key.strip(), value.strip()))
    return sections


class Install:
    def __init__(self, prefix, folder):
        self.prefix = prefix
        self.folder = folder.rstrip('\\')
        self.exe = self.folder + '\\' + EXE_NAME
        self.unix_dir = prefix.unix_path(self.folder)
        self.ini_path = os.path.join(self.unix_dir, INI_NAME)

    def unix_path(self, name):
        return os.path.join(self.unix_dir, name)

    def ini_exists(self):
        return os.path.exists(self.ini_path)

    def ini_bytes(self):
        try:
            with open(self.ini_path, 'rb') as f:
                return f.read()
        except FileNotFoundError:
            return None

    def ini_text(self, encoding='cp1252'):
        data = self.ini_bytes()
        return None if data is None else data.decode(encoding, 'replace')

    def write_ini(self, text, encoding='cp1252'):
        with open(self.ini_path, 'wb') as f:
            f.write(text.replace('\r\n', '\n').replace('\n', '\r\n').encode(encoding))

    def ini_sections(self, encoding='cp1252'):
        data = self.ini_bytes()
        return {} if data is None else _parse_ini(data, encoding)

    def stat_ini(self):
        try:
            info = os.stat(self.ini_path)
        except FileNotFoundError:
            return None
        return (info.st_size, info.st_mtime_ns)


# ---- the prefix ---------------------------------------------------------------------------------

_sequence = itertools.count(1)


class Prefix:
    def __init__(self, display, locale=None, desktop=False, artifacts=None, template=None):
        self.display = display
        self.locale = locale or DEFAULT_LOCALE
        self.artifacts = artifacts or scratch_dir()
        self._started = False
        self._programs = []
        self._backgrounds = []
        root = os.path.join(scratch_dir(), 'prefixes')
        os.makedirs(root, exist_ok=True)
        _remove_stale_prefixes(root)
        template = template or make_template()
        self.path = os.path.join(root, '%d-%d' % (os.getpid(), next(_sequence)))
        with open(os.path.join(scratch_dir(), 'template.lock'), 'w') as lock:
            fcntl.flock(lock, fcntl.LOCK_SH)
            _copy_prefix(template, self.path)
        self.drive_c = os.path.join(self.path, 'drive_c')
        _prefixes.append(self)
        if desktop:
            self.set_reg('HKCU\\Software\\Wine\\Explorer', 'Desktop', 'shell')
            self.set_reg('HKCU\\Software\\Wine\\Explorer\\Desktops', 'shell',
                         '%dx%d' % (display.width, display.height))

    # -- running Wine

    @property
    def encoding(self):
        """The codec of the ANSI code page of the prefix's default locale."""
        return ansi_code_page(self.locale)

    def env(self, locale=None, debug='-all'):
        require_locale(locale or self.locale)
        env = _clean_environment()
        env.update(self.display.env())
        env.update(WINEPREFIX=self.path, WINEDEBUG=debug, LC_ALL=locale or self.locale)
        return env

    def warm_up(self):
        """Starts the prefix's wineserver and desktop with the rig's own settings,
        so that no traced or localised program becomes their parent. The desktop
        is started by the first process that asks for the desktop window; Wine 8
        asks for it when windows are listed, Wine 10 only when asked itself."""
        if not self._started:
            self._started = True
            self.probe('desktop', timeout=90)

    def wine(self, args, timeout=60, locale=None, check=True, env=None):
        self.warm_up()
        process_env = self.env(locale)
        if env:
            process_env.update(env)
        return _run(['wine'] + [str(a) for a in args], process_env, timeout, check=check, cwd=self.drive_c)

    def probe(self, *args, timeout=20, check=True, locale=None):
        if not self._started:
            self._started = True
        args = [str(a) for a in args]
        result = _run(['wine', probe_exe()] + args, self.env(locale), timeout, check=False, cwd=self.drive_c)
        probe = ProbeResult(result.returncode, result.stdout.decode('latin-1').replace('\r', ''))
        if check and result.returncode != 0:
            raise ProbeError('probe %s exited with %d:\n%s%s' % (' '.join(args), result.returncode, probe.stdout,
                                                                 result.stderr.decode('latin-1')[-1000:]))
        return probe

    def probe_background(self, *args, locale=None):
        return self.run_background(probe_exe(), *args, locale=locale)

    def run_background(self, program, *args, locale=None):
        self.warm_up()
        os.makedirs(self.artifacts, exist_ok=True)
        name = os.path.splitext(os.path.basename(program))[0].replace('oru_', '')
        output = os.path.join(self.artifacts, '%s-%d.out' % (name, len(self._backgrounds) + 1))
        with open(output, 'wb') as f:
            process = _spawn(['wine', program] + [str(a) for a in args], self.env(locale),
                             stdout=f, cwd=self.drive_c)
        background = Background(process, output)
        self._backgrounds.append(background)
        return background

    def windows(self):
        result = []
        for words in self.probe('windows').words('window'):
            fields = dict(zip(words[1::2], words[2::2]))
            result.append({'hwnd': int(words[0], 16), 'pid': int(fields['pid']), 'tid': int(fields['tid']),
                           'visible': fields['visible'] == '1', 'class': unquote(fields['class']),
                           'title': unquote(fields['title'])})
        return result

    def rect(self, target):
        return [int(n) for n in self.probe('info', target).value('rect').split()[:4]]

    def visible_rects(self, class_name, pid=None):
        return [self.rect('0x%x' % window['hwnd']) for window in self.windows()
                if window['class'] == class_name and window['visible'] and pid in (None, window['pid'])]

    def message_number(self, name):
        return self.probe('message', name).number('message')

    # -- registry

    def set_reg(self, key, name, value, kind='REG_SZ'):
        if not self._started and key.upper().startswith('HKCU\\') and kind in ('REG_SZ', 'REG_DWORD'):
            _append_user_reg(self.path, [(key[5:], name, value, kind)])
            return
        if kind == 'REG_DWORD':
            value = str(int(value) & 0xFFFFFFFF)
        self.wine(['reg', 'add', key, '/v', name, '/t', kind, '/d', value, '/f'])

    def delete_reg(self, key, name=None):
        args = ['reg', 'delete', key] + (['/v', name] if name is not None else []) + ['/f']
        self.wine(args, check=False)

    def reg_query(self, key, name):
        result = self.wine(['reg', 'query', key, '/v', name], check=False)
        if result.returncode != 0:
            return None
        for line in result.stdout.decode('latin-1').replace('\r', '').splitlines():
            parts = line.strip().split(None, 2) if line.startswith(' ') else []
            if len(parts) >= 2 and parts[0].lower() == name.lower() and parts[1].startswith('REG_'):
                data = line.strip()[len(parts[0]):].strip()[len(parts[1]):].strip()
                if parts[1] == 'REG_DWORD':
                    return int(data, 16)
                return data
        # A name holding blanks: match the start of the line instead.
        for line in result.stdout.decode('latin-1').replace('\r', '').splitlines():
            stripped = line.strip()
            if stripped.lower().startswith(name.lower() + ' '):
                rest = stripped[len(name):].split(None, 1)
                if rest and rest[0].startswith('REG_'):
                    data = rest[1] if len(rest) > 1 else ''
                    return int(data, 16) if rest[0] == 'REG_DWORD' else data
        return None

    def set_version(self, version):
        key = 'HKCU\\Software\\Wine\\AppDefaults\\' + EXE_NAME
        if version is None:
            if self._started:
                self.delete_reg(key, 'Version')
            return
        if version not in WINDOWS_VERSIONS:
            raise RigError('unknown Windows version %r' % version)
        self.set_reg(key, 'Version', version)

    # -- files

    def unix_path(self, windows_path):
        drive, _, rest = windows_path.partition(':')
        if drive.upper() != 'C' or not rest.startswith('\\'):
            raise RigError('only paths on C: are supported: %r' % windows_path)
        return os.path.join(self.drive_c, *[part for part in rest.split('\\') if part])

    def install(self, folder=DEFAULT_FOLDER, stage=None):
        install = Install(self, folder)
        os.makedirs(install.unix_dir, exist_ok=True)
        source = stage or stage_dir()
        for name in os.listdir(source):
            path = os.path.join(source, name)
            if os.path.isfile(path):
                shutil.copy2(path, os.path.join(install.unix_dir, name))
        return install

    # -- the program

    def start(self, install, locale=None, relay=(), relay_from=(), channels=(), warnings=False, env=None,
              args=(), wait=True, timeout=30):
        if relay:
            self.set_reg('HKCU\\Software\\Wine\\Debug', 'RelayInclude', ';'.join(relay))
        if relay_from:
            self.set_reg('HKCU\\Software\\Wine\\Debug', 'RelayFromInclude', ';'.join(relay_from))
        self.warm_up()
        debug = '-all'
        trace_path = None
        if warnings:
            debug = 'err+all,warn+all,fixme+all,+pid'
        if relay or channels or warnings:
            debug += ',+timestamp' + ''.join(',+' + c for c in channels) + (',+relay' if relay else '')
            os.makedirs(self.artifacts, exist_ok=True)
            trace_path = os.path.join(self.artifacts, 'program-%d.trace' % (len(self._programs) + 1))
        process_env = self.env(locale, debug)
        if env:
            process_env.update(env)
        output = open(trace_path, 'wb') if trace_path else subprocess.DEVNULL
        try:
            process = _spawn(['wine', install.exe] + [str(a) for a in args], process_env,
                             stdout=output, stderr=output, cwd=self.drive_c)
        finally:
            if trace_path:
                output.close()
        program = Program(self, process, trace_path)
        self._programs.append(program)
        if wait:
            program.wait_window(timeout)
        return program

    def close(self):
        for background in self._backgrounds:
            background.stop()
        for program in self._programs:
            if program.running:
                program.kill()
            _reap(program.process)
        if os.path.isdir(self.path):
            try:
                _run(['wineserver', '-k'], self.env(), 30, check=False)
                _run(['wineserver', '-w'], self.env(), 30, check=False)
            except RigError:
                pass
            if os.environ.get('ORU_E2E_KEEP') != '1':
                shutil.rmtree(self.path, ignore_errors=True)
        if self in _prefixes:
            _prefixes.remove(self)


# ---- unittest glue -----------------------------------------------------------------------------

def _safe_name(text):
    return re.sub(r'[^A-Za-z0-9_.-]+', '_', text)


class TestCase(unittest.TestCase):
    screen = '800x600'
    display = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        make_template()
        cls.display = Display(cls.screen)

    @classmethod
    def tearDownClass(cls):
        if cls.display is not None:
            cls.display.close()
            cls.display = None
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        if _expired:
            self.fail('the test file ran out of time before this test')
        self.artifacts = os.path.join(scratch_dir(), 'artifacts', _safe_name(self.id()))
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts, exist_ok=True)

    def prefix(self, version=None, locale=None, desktop=False):
        prefix = Prefix(self.display, locale=locale, desktop=desktop, artifacts=self.artifacts)
        self.addCleanup(prefix.close)
        if version is not None:
            prefix.set_version(version)
        return prefix

    def screenshot(self, name):
        return self.display.screenshot(os.path.join(self.artifacts, name + '.png'))

    def cropped_screenshot(self, name, boxes, margin=12):
        shot = self.screenshot(name + '-full')
        target = os.path.join(self.artifacts, name + '.png')
        if not boxes or shutil.which('convert') is None:
            shutil.copyfile(shot, target)
        else:
            left = max(min(box[0] for box in boxes) - margin, 0)
            top = max(min(box[1] for box in boxes) - margin, 0)
            right = min(max(box[2] for box in boxes) + margin, self.display.width)
            bottom = min(max(box[3] for box in boxes) + margin, self.display.height)
            subprocess.run(['convert', shot, '-crop', '%dx%d+%d+%d' % (right - left, bottom - top, left, top),
                            '+repage', target], check=True, timeout=30)
        if os.environ.get('ORU_DOCS_SCREENSHOTS') == '1':
            shutil.copyfile(target, os.path.join(DOCS_DIR, name + '.png'))
        return target


def _cleanup_all():
    for prefix in list(_prefixes):
        try:
            prefix.close()
        except Exception:
            pass
    for display in list(_displays):
        display.close()
    for process in list(_children.values()):
        _stop(process, grace=0.5)


def _on_alarm(signum, frame):
    global _expired
    _expired = True
    raise Expired('the test file ran out of its %s s' % os.environ.get('ORU_E2E_TIMEOUT'))


def _on_terminate(signum, frame):
    raise SystemExit(128 + signum)


def main():
    """unittest.main with the rig's watchdog and a clean-up that runs however the run ends."""
    atexit.register(_cleanup_all)
    signal.signal(signal.SIGTERM, _on_terminate)
    signal.signal(signal.SIGHUP, _on_terminate)
    limit = int(os.environ.get('ORU_E2E_TIMEOUT', '0') or 0)
    if limit:
        signal.signal(signal.SIGALRM, _on_alarm)
        signal.alarm(max(limit - 20, 10))
    try:
        unittest.main(verbosity=2)
    finally:
        signal.alarm(0)
        _cleanup_all()


if __name__ == '__main__':
    parser = argparse.ArgumentParser(description='Oru Quelt end-to-end rig')
    parser.add_argument('--template', action='store_true', help='make the template Wine prefix')
    options = parser.parse_args()
    if options.template:
        print(make_template())
