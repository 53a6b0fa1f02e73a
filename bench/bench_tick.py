#!/usr/bin/env python3
"""Figures of the poll tick and of the resident program, under Wine.

Runs the installed OruQuelt.exe in a Wine prefix of its own, on an X display
of its own. Measures 1 and 2 are taken for the cases of CASES: both options
off, Other Languages on over a window of another language, Caps Lock on;
then, beside a window of another process in front, one input language for
the session, At the Text Cursor over a system caret and over an accessible
one, over a caret only UI Automation knows, and both together; measure 3
with both options off, and with At the Text Cursor on beside Notepad and
beside the caret only UI Automation knows:

  1. WINEDEBUG=+relay with RelayFromInclude=OruQuelt.exe: every call the
     program itself makes. Per steady tick (a WM_TIMER 10 that installs no
     cursor) it counts the calls made from inside the program's image, and
     says which they are.
  2. WINEDEBUG=+relay limited by RelayInclude to the heap allocators
     (RtlAllocateHeap, HeapAlloc, LocalAlloc, GlobalAlloc, malloc, ...) and to
     the five tick calls, from every module: the allocations on the
     program's thread during each steady tick, and between two ticks (the
     message loop), whoever makes them.
  3. No tracing: VmRSS of the program's process after it has settled, beside
     that of bench_idle_window.exe (a hidden window and a message loop,
     nothing else) started the same way; and, when given, beside
     bench_idle_window_shell.exe, the same loop with the shell and
     common-controls DLLs mapped.

It prints figures; it checks nothing and always exits 0 once it has measured.

  bench_tick.py --stage DIR --idle IDLE.exe [--idle-shell IDLE_SHELL.exe] --work DIR
                [--probe PROBE.exe] [--scope-library SESSION_SCOPE.dll] [--caret-target EXE]
                [--automation-target EXE] [--seconds N] [--settle N] [--repeat N]
"""
import argparse
import collections
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

EXE = 'OruQuelt.exe'
IDLE = 'bench_idle_window.exe'
IDLE_SHELL = 'bench_idle_window_shell.exe'
FOLDER = 'OruQuelt'
DEBUG_KEY = 'HKCU\\Software\\Wine\\Debug'
OVERRIDES = 'mscoree,mshtml=;winemenubuilder.exe=d'
TICK_CALLS = ('GetCursorPos', 'WindowFromPoint', 'IsWindow',
              'GetWindowThreadProcessId', 'GetKeyboardLayout')
TICK_CALLS_CAPS_LOCK = TICK_CALLS + ('GetKeyState',)
SESSION_TICK_CALLS = ('GetGUIThreadInfo', 'GetWindowThreadProcessId', 'GetKeyboardLayout')
CARET_TICK_CALLS = TICK_CALLS + ('GetGUIThreadInfo', 'MapWindowPoints', 'GetWindowThreadProcessId',
                                 'GetKeyboardLayout')
# What a main thread's tick must never call: a wait, a sent message, COM.
MAIN_THREAD_WAITS = ('SendMessageA', 'SendMessageW', 'SendMessageTimeoutA', 'SendMessageTimeoutW',
                     'WaitForSingleObject', 'WaitForMultipleObjects', 'MsgWaitForMultipleObjects',
                     'Sleep', 'SleepEx', 'AccessibleObjectFromWindow', 'CoInitialize', 'CoInitializeEx',
                     'IsHungAppWindow')
INSTALL_CALLS = ('SetSystemCursor', 'LoadImageA', 'CopyIcon', 'CreateIconFromResourceEx')
# Calls that make, move, show, hide or draw a window: none belongs in a steady tick.
WINDOW_CALLS = ('CreateWindowExA', 'CreateWindowExW', 'DestroyWindow', 'SetWindowPos', 'MoveWindow',
                'ShowWindow', 'ShowWindowAsync', 'DeferWindowPos', 'BeginDeferWindowPos', 'EndDeferWindowPos',
                'UpdateLayeredWindow', 'SetLayeredWindowAttributes', 'SetWindowRgn', 'InvalidateRect',
                'RedrawWindow', 'UpdateWindow', 'BeginPaint', 'EndPaint', 'GetDC', 'GetWindowDC', 'ReleaseDC',
                'BitBlt', 'DrawIconEx', 'DrawIcon', 'FillRect')
SPI_SETTHREADLOCALINPUTSETTINGS = 0x104F
WM_SETTINGCHANGE = 0x001A
CARET_TEXT = 'The quick brown fox'
LABEL_WINDOW_CLASS = 'Oru Text Cursor Window Class'
# The caret target's arguments: a caret 1 x 16 pixels at 20, 30 in its client
# area that only the accessible caret query tells.
ACCESSIBLE_CARET = ('accessible', 20, 30, 1, 16)
AUTOMATION_CARET = (20, 30, 2, 18)

# A case of measures 1 and 2. Wine gives every thread the layout of the
# process's locale; the settings keys sit above any section header, where
# Wine's default version (Windows 7, the section with the empty name) reads
# them. The scene is what the program runs beside: None (nothing), 'session'
# (Notepad in front, and one input language for the session, which only the
# planted library of the end-to-end tests gives under Wine), 'caret' (Notepad
# in front with text typed: an Edit control's system caret) or 'acc-caret'
# (the end-to-end tests' caret target in front: no system caret, an
# accessible one), 'acc-typing' (the same while a key is typed into it every
# TYPING_PERIOD s, real X input that Wine counts as such), 'session-caret'
# (both of the first two: the scope's and the label's questions about the
# foreground in one tick), 'uia-caret' and 'uia-typing' (the end-to-end
# tests' automation target in front, nothing typed or a key typed: a caret
# only UI Automation knows, which Wine cannot tell, so the caret thread tries
# all three ways at each question and finds nothing). goal: the most calls a
# steady tick may make, when
# tick_calls is not the exact list.
Case = collections.namedtuple('Case', 'label what settings locale tick_calls scene goal')
SESSION_SCENES = ('session', 'session-caret')
NOTEPAD_SCENES = ('session', 'caret', 'session-caret')
TYPED_SCENES = ('caret', 'session-caret')
LABEL_SCENES = ('caret', 'acc-caret', 'acc-typing', 'session-caret', 'uia-caret', 'uia-typing')
ACCESSIBLE_SCENES = ('acc-caret', 'acc-typing')
AUTOMATION_SCENES = ('uia-caret', 'uia-typing')
CARET_THREAD_SCENES = ACCESSIBLE_SCENES + AUTOMATION_SCENES
TYPING_SCENES = ('acc-typing', 'uia-typing')
TYPING_PERIOD = 0.15
# The caret thread's calls from the program's image that tell its work: one
# IsHungAppWindow per question answered, one AccessibleObjectFromWindow per
# caret object.
QUESTION_CALL = 'user32.IsHungAppWindow'
OBJECT_CALL = 'oleacc.AccessibleObjectFromWindow'
# One CoCreateInstance per UI Automation client made (Wine 8 forwards ole32's to combase's).
CLIENT_CALLS = ('ole32.CoCreateInstance', 'combase.CoCreateInstance')
CASES = [
    Case('off', 'both options off', '', 'C.UTF-8', TICK_CALLS, None, None),
    Case('other', 'Other Languages on, over a window of another language (Italian, 0x0410)',
         'OtherLanguages=1\r\n', 'it_IT.UTF-8', TICK_CALLS, None, None),
    Case('caps', 'Caps Lock on (the key itself off)', 'CapsLock=1\r\n', 'C.UTF-8', TICK_CALLS_CAPS_LOCK,
         None, None),
    Case('session', 'one input language for the session (the planted library answers the scope query), '
         'Notepad in front', '', 'C.UTF-8', SESSION_TICK_CALLS, 'session', None),
    Case('caret', 'At the Text Cursor on, over the system caret of Notepad in front', 'TextCursor=1\r\n',
         'C.UTF-8', CARET_TICK_CALLS, 'caret', 10),
    Case('acc-caret', 'At the Text Cursor on, over the accessible caret of the caret target in front, '
         'nothing typed', 'TextCursor=1\r\n', 'C.UTF-8', None, 'acc-caret', 12),
    Case('acc-typing', 'At the Text Cursor on, over the accessible caret of the caret target in front, '
         'a key typed every %g s' % TYPING_PERIOD, 'TextCursor=1\r\n', 'C.UTF-8', None, 'acc-typing', 12),
    Case('session-caret', 'At the Text Cursor on in session scope, over the system caret of Notepad in front',
         'TextCursor=1\r\n', 'C.UTF-8', None, 'session-caret', 10),
    Case('uia-caret', 'At the Text Cursor on, over the caret only UI Automation knows of the automation target '
         'in front, nothing typed', 'TextCursor=1\r\n', 'C.UTF-8', None, 'uia-caret', 12),
    Case('uia-typing', 'At the Text Cursor on, over the caret only UI Automation knows of the automation target '
         'in front, a key typed every %g s' % TYPING_PERIOD, 'TextCursor=1\r\n', 'C.UTF-8', None, 'uia-typing', 12),
]
# Measure 3 again with the option on, beside these cases' windows.
CARET_MEMORY_CASES = ('caret', 'acc-caret', 'uia-caret')
ALLOCATORS = ('ntdll.RtlAllocateHeap', 'ntdll.RtlReAllocateHeap',
              'kernel32.HeapAlloc', 'kernel32.HeapReAlloc',
              'kernelbase.HeapAlloc', 'kernelbase.HeapReAlloc',
              'kernel32.LocalAlloc', 'kernel32.LocalReAlloc',
              'kernel32.GlobalAlloc', 'kernel32.GlobalReAlloc',
              'kernelbase.LocalAlloc', 'kernelbase.LocalReAlloc',
              'kernelbase.GlobalAlloc', 'kernelbase.GlobalReAlloc',
              'msvcrt.malloc', 'msvcrt.calloc', 'msvcrt.realloc', 'msvcrt._strdup',
              'ucrtbase.malloc', 'ucrtbase.calloc', 'ucrtbase.realloc', 'ucrtbase._strdup')
ALLOCATOR_NAMES = {a.split('.', 1)[1] for a in ALLOCATORS}

# 00cc:00d0:Call user32.GetCursorPos(0061faf8) ret=00401d62
CALL_LINE = re.compile(r'^([0-9a-f]+):([0-9a-f]+):Call (\w+)\.(\w+)\(.*\) ret=([0-9a-f]+)$')
# 00cc:00d0:Call window proc 004016C0 (hwnd=0001004E,msg=WM_TIMER,wp=0000000a,lp=00000000)
PROC_LINE = re.compile(r'^([0-9a-f]+):([0-9a-f]+):(Call|Ret)  ?window proc \w+ '
                       r'\(hwnd=\w+,msg=(\w+),wp=([0-9a-f]+),')


def log(text):
    print(text, flush=True)


class Bench:
    def __init__(self, args):
        self.args = args
        self.work = os.path.abspath(args.work)
        self.prefix = os.path.join(self.work, 'prefix')
        self.children = []
        self.xvfb = None
        self.env = dict(os.environ)
        self.env.update(WINEPREFIX=self.prefix, WINEARCH='win32', WINEDEBUG='-all',
                        WINEDLLOVERRIDES=OVERRIDES, LC_ALL='C.UTF-8')

    # ---- set-up and clean-up -------------------------------------------------

    def start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-nolisten', 'tcp',
                                      '-screen', '0', '800x600x24'],
                                     pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b''
        while not number.endswith(b'\n'):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError('Xvfb did not start')
            number += chunk
        os.close(read_end)
        self.env['DISPLAY'] = ':' + number.decode().strip()

    def make_prefix(self):
        if not os.path.exists(os.path.join(self.prefix, 'system.reg')):
            log('creating the Wine prefix %s (once) ...' % self.prefix)
            subprocess.run(['wineboot', '-i'], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)
            subprocess.run(['wineserver', '-w'], env=self.env, check=False)
        # A persistent server keeps the prefix's own processes (services,
        # explorer) running, so no trace picks them up as they start.
        subprocess.run(['wineserver', '-p'], env=self.env, check=False)
        folder = os.path.join(self.prefix, 'drive_c', FOLDER)
        os.makedirs(folder, exist_ok=True)
        shutil.copy(os.path.join(self.args.stage, EXE), folder)
        shutil.copy(self.args.idle, os.path.join(folder, IDLE))
        if self.args.idle_shell:
            shutil.copy(self.args.idle_shell, os.path.join(folder, IDLE_SHELL))
        self.use_case(CASES[0])

    def use_case(self, case):
        """The settings file and the locale of one case; the defaults (indicator
        on, showing flags, both options off) for the first."""
        ini = os.path.join(self.prefix, 'drive_c', FOLDER, 'OruQuelt.ini')
        if os.path.exists(ini):
            os.remove(ini)
        if case.settings:
            with open(ini, 'wb') as f:
                f.write(case.settings.encode('ascii'))
        self.env['LC_ALL'] = case.locale

    def stop(self):
        for process in self.children:
            if process.poll() is None:
                process.kill()
                process.wait()
        subprocess.run(['wineserver', '-k'], env=self.env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.xvfb is not None and self.xvfb.poll() is None:
            self.xvfb.terminate()
            self.xvfb.wait()

    # ---- Wine helpers ----------------------------------------------------------

    def reg_set(self, name, value):
        subprocess.run(['wine', 'reg', 'add', DEBUG_KEY, '/v', name, '/d', value, '/f'],
                       env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def reg_delete(self, name):
        subprocess.run(['wine', 'reg', 'delete', DEBUG_KEY, '/v', name, '/f'],
                       env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def run_program(self, name, seconds, debug='-all', trace=None):
        """Starts C:\\OruQuelt\\NAME, lets it run, returns (process, pid of its Wine process)."""
        env = dict(self.env, WINEDEBUG=debug)
        out = open(trace, 'wb') if trace else subprocess.DEVNULL
        process = subprocess.Popen(['wine', 'C:\\%s\\%s' % (FOLDER, name)], env=env,
                                   stdout=subprocess.DEVNULL, stderr=out)
        self.children.append(process)
        if trace:
            out.close()
        return process

    def end_program(self, process):
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
            process.wait()
        time.sleep(1)

    # ---- scenes: what the program runs beside ---------------------------------------

    def probe(self, *args):
        """One run of the end-to-end tests' probe in the prefix; its output lines.
        Output into a file: Wine's helpers would hold a pipe open."""
        with tempfile.TemporaryFile() as out:
            code = subprocess.run(['wine', self.args.probe] + [str(a) for a in args], env=self.env,
                                  stdout=out, stderr=subprocess.DEVNULL, timeout=60).returncode
            out.seek(0)
            lines = out.read().decode('latin-1').replace('\r', '').splitlines()
        if code != 0:
            raise RuntimeError('probe %s exited with %d: %r' % (' '.join(map(str, args)), code, lines))
        return lines

    def visible_windows(self):
        found = set()
        for line in self.probe('windows'):
            words = line.split()
            if len(words) > 7 and words[0] == 'window' and words[6:8] == ['visible', '1']:
                found.add(int(words[1], 16))
        return found

    def start_in_front(self, command):
        """Starts a program beside the measured one and puts its new window in
        front; returns (its process, the foreground thread's focus window)."""
        before = self.visible_windows()
        process = subprocess.Popen(['wine'] + command, env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.children.append(process)
        deadline = time.monotonic() + 30
        new = set()
        while not new:
            if time.monotonic() > deadline:
                raise RuntimeError('%s opened no window' % ' '.join(command))
            time.sleep(0.5)
            new = self.visible_windows() - before
        window = min(new)
        # Wine moves the foreground only once the X server has answered.
        for _ in range(20):
            try:
                self.probe('foreground', '0x%x' % window)
                break
            except RuntimeError:
                time.sleep(0.5)
        for line in self.probe('guithread'):
            if line.startswith('focus '):
                return process, int(line.split()[1], 16)
        raise RuntimeError('no focus window in front')

    def scene_missing(self, case):
        """Why a case cannot be measured with this build and these arguments, or None."""
        if case.scene is None:
            return None
        if not self.args.probe:
            return 'no --probe (the end-to-end tests\' probe program)'
        if case.scene in SESSION_SCENES and not self.args.scope_library:
            return 'no --scope-library (the end-to-end tests\' planted session_scope.dll)'
        if case.scene in LABEL_SCENES:
            with open(os.path.join(self.args.stage, EXE), 'rb') as f:
                if LABEL_WINDOW_CLASS.encode('ascii') not in f.read():
                    return 'this build has no label beside the text cursor'
        if case.scene in ACCESSIBLE_SCENES and not self.args.caret_target:
            return 'no --caret-target (the end-to-end tests\' window with an accessible caret)'
        if case.scene in AUTOMATION_SCENES and not self.args.automation_target:
            return 'no --automation-target (the end-to-end tests\' window whose caret only UI Automation knows)'
        return None

    def begin_scene(self, case):
        """Puts the case's window in front; the processes to end after the case."""
        if case.scene in NOTEPAD_SCENES:
            process, focus = self.start_in_front(['notepad.exe'])
            if case.scene in TYPED_SCENES:
                self.probe('chars', '0x%x' % focus, CARET_TEXT)
            return [process]
        if case.scene in ACCESSIBLE_SCENES:
            process, _ = self.start_in_front([self.args.caret_target] + [str(a) for a in ACCESSIBLE_CARET])
            return [process]
        if case.scene in AUTOMATION_SCENES:
            process, _ = self.start_in_front([self.args.automation_target] + [str(a) for a in AUTOMATION_CARET])
            return [process]
        return []

    def end_scene(self, processes):
        for process in processes:
            self.end_program(process)

    def after_start(self, case):
        """What a case does once the traced program runs: in session scope, loads
        the planted library into it and tells it the scope setting changed,
        so that it asks again and hears one language for the session."""
        if case.scene not in SESSION_SCENES:
            return
        self.probe('wait', 'main', 20000)
        library = os.path.join(self.prefix, 'drive_c', FOLDER, os.path.basename(self.args.scope_library))
        shutil.copy(self.args.scope_library, library)
        self.probe('hook', 'main', 'C:\\%s\\%s' % (FOLDER, os.path.basename(library)), 10000)
        self.probe('send', 'main', WM_SETTINGCHANGE, SPI_SETTHREADLOCALINPUTSETTINGS, 0)

    # ---- 1 and 2: the relay traces ---------------------------------------------

    def image_range(self):
        with open(os.path.join(self.args.stage, EXE), 'rb') as f:
            data = f.read(4096)
        pe = struct.unpack_from('<I', data, 0x3C)[0]
        optional = pe + 24
        base = struct.unpack_from('<I', data, optional + 28)[0]
        size = struct.unpack_from('<I', data, optional + 56)[0]
        return base, base + size

    def type_keys(self, seconds):
        """Real key presses into the X window with the focus (the window in
        front), one every TYPING_PERIOD s, for SECONDS."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            subprocess.run(['xdotool', 'type', '--delay', '0', 'x'], env=self.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            time.sleep(TYPING_PERIOD)

    def trace(self, label, seconds, case=None):
        path = os.path.join(self.work, 'trace_%s.txt' % label)
        process = self.run_program(EXE, seconds, debug='+pid,+relay', trace=path)
        if case is not None:
            self.after_start(case)
        if case is not None and case.scene in TYPING_SCENES:
            self.type_keys(seconds)
        else:
            time.sleep(seconds)
        self.end_program(process)
        return path

    @staticmethod
    def ticks(path, after=None):
        """Yields (inside, between) line lists of each poll tick of the program's
        main thread: the lines inside its WM_TIMER 10, and those from its end
        to the start of the next tick. With AFTER, a (message, wParam) pair,
        only the ticks after the last such message count."""
        main = None
        inside, between = None, None
        ticks = []
        with open(path, 'r', encoding='latin-1') as f:
            for line in f:
                line = line.rstrip('\n')
                m = PROC_LINE.match(line)
                if m and after is not None and m.group(3) == 'Call' and \
                        (m.group(4), int(m.group(5), 16)) == after:
                    inside, between, ticks = None, None, []
                    continue
                if m and m.group(4) == 'WM_TIMER' and int(m.group(5), 16) == 10:
                    thread = (m.group(1), m.group(2))
                    if main is None:
                        main = thread
                    if thread != main:
                        continue
                    if m.group(3) == 'Call':
                        if inside is not None:
                            ticks.append((inside, between or []))
                        inside, between = [], None
                    else:
                        between = []
                    continue
                if main is None or not line.startswith('%s:%s:' % main):
                    continue
                if between is not None:
                    between.append(line)
                elif inside is not None:
                    inside.append(line)
        return ticks

    @staticmethod
    def calls(lines, image=None):
        found = []
        for line in lines:
            m = CALL_LINE.match(line)
            if not m:
                continue
            if image is not None and not image[0] <= int(m.group(5), 16) < image[1]:
                continue
            found.append('%s.%s' % (m.group(3), m.group(4)))
        return found

    @staticmethod
    def is_install(calls):
        return any(c.split('.', 1)[1] in INSTALL_CALLS for c in calls)

    @staticmethod
    def is_label_change(calls):
        return any(c.split('.', 1)[1] in WINDOW_CALLS for c in calls)

    @staticmethod
    def after_marker(case):
        """The message after which a case's ticks count: the scope change in session scope."""
        # Wine's trace names WM_SETTINGCHANGE by its older name.
        return ('WM_WININICHANGE', SPI_SETTHREADLOCALINPUTSETTINGS) if case.scene in SESSION_SCENES else None

    def measure_calls(self, case):
        label, what, tick_calls = case.label, case.what, case.tick_calls
        self.reg_delete('RelayInclude')
        self.reg_delete('RelayFromExclude')
        self.reg_set('RelayFromInclude', EXE)
        path = self.trace('%s_calls' % label, self.args.seconds, case)
        image = self.image_range()
        ticks = self.ticks(path, self.after_marker(case))
        per_tick = [self.calls(inside, image) for inside, _ in ticks]
        # A tick that makes, moves or draws the label beside the text cursor
        # follows the caret; it is counted apart from the steady ones.
        drawing = [c for c in per_tick[1:] if not self.is_install(c) and self.is_label_change(c)]
        steady = [c for c in per_tick[1:] if not self.is_install(c) and not self.is_label_change(c)]
        log('')
        log('1 [%s] %s: system calls the program makes per poll tick (relay, calls from %s)'
            % (label, what, EXE))
        log('   ticks traced: %d, of them steady (no cursor installed, the label not moved): %d'
            % (len(per_tick), len(steady)))
        if per_tick:
            log('   first tick: %d calls: %s' % (len(per_tick[0]), ' '.join(
                c.split('.', 1)[1] for c in per_tick[0])))
        if steady:
            counts = [len(c) for c in steady]
            shapes = {}
            for c in steady:
                shapes[tuple(c)] = shapes.get(tuple(c), 0) + 1
            if case.goal is not None:
                goal = 'at most %d' % case.goal
            elif tick_calls is not None:
                goal = 'exactly %d' % len(tick_calls)
            else:
                goal = 'none set'
            log('   calls per steady tick: min %d, median %g, max %d (goal: %s)'
                % (min(counts), statistics.median(counts), max(counts), goal))
            for shape, n in sorted(shapes.items(), key=lambda kv: -kv[1]):
                log('     %3d ticks: %s' % (n, ' '.join(c.split('.', 1)[1] for c in shape)))
            own_allocs = sum(1 for c in steady for f in c if f.split('.', 1)[1] in ALLOCATOR_NAMES)
            log('   allocator calls made by the program in steady ticks: %d' % own_allocs)
            if case.scene is not None:
                moving = case.scene in TYPING_SCENES
                log('   ticks that make, move, show, hide or draw a window (the label): %d%s'
                    % (len(drawing), ' (following the caret as it is typed)' if moving else
                       ' (goal: at most 1, its first show, while nothing moves)'))
            if case.scene in CARET_THREAD_SCENES:
                handing = [len(c) for c in steady if any(f.split('.', 1)[1] == 'SetEvent' for f in c)]
                others = [len(c) for c in steady if not any(f.split('.', 1)[1] == 'SetEvent' for f in c)]
                log('   steady ticks that hand the caret thread a question: %d, at most %d calls (goal: at most 12)'
                    % (len(handing), max(handing or [0])))
                log('   steady ticks that hand none: %d, at most %d calls (goal: at most 10)'
                    % (len(others), max(others or [0])))
                waits = [f for c in steady for f in c if f.split('.', 1)[1] in MAIN_THREAD_WAITS]
                log('   calls that wait for or cross into another thread or process in steady ticks: %d%s '
                    '(goal: none)' % (len(waits), (' (%s)' % ' '.join(sorted(set(waits)))) if waits else ''))
                self.report_caret_thread(path, image)
            loop = [self.calls(between, image) for _, between in ticks[1:]]
            loop_counts = [len(c) for c in loop if c]
            if loop_counts:
                log('   message loop between two ticks: median %g calls (%s)' % (
                    statistics.median(loop_counts),
                    ' '.join(c.split('.', 1)[1] for c in loop[len(loop) // 2])))
        return steady

    def report_caret_thread(self, path, image):
        """The caret thread's figures from a calls trace: its questions and caret
        objects, in all and per second of the run."""
        main = None
        threads = collections.defaultdict(list)
        first = last = None
        with open(path, 'r', encoding='latin-1') as f:
            for line in f:
                m = PROC_LINE.match(line)
                if m and main is None and m.group(4) == 'WM_TIMER':
                    main = (m.group(1), m.group(2))
                m = CALL_LINE.match(line.rstrip('\n'))
                if not m or not image[0] <= int(m.group(5), 16) < image[1]:
                    continue
                threads[(m.group(1), m.group(2))].append('%s.%s' % (m.group(3), m.group(4)))
        caret = [t for t in threads if t != main and QUESTION_CALL in threads[t]]
        log('   caret thread (calls from %s on threads other than the main one):' % EXE)
        if not caret:
            log('     no thread answered a question')
            return
        calls = threads[caret[0]]
        questions = calls.count(QUESTION_CALL)
        objects = calls.count(OBJECT_CALL)
        log('     questions answered: %d in %g s, %.1f per second (goal: at most one every 0.5 s while '
            'nothing is typed, at most one a tick while typing)'
            % (questions, self.args.seconds, questions / self.args.seconds))
        log('     OBJID_CARET objects asked for: %d (goal: one per focus window)' % objects)
        clients = sum(calls.count(c) for c in CLIENT_CALLS)
        log('     UI Automation clients asked for (CoCreateInstance): %d (goal: at most one per focus '
            'window, or the two classes once where neither exists)' % clients)
        shapes = collections.Counter(c.split('.', 1)[1] for c in calls)
        log('     its calls: %s' % ', '.join('%s %d' % kv for kv in sorted(shapes.items(), key=lambda kv: -kv[1])))

    def measure_allocations(self, case):
        label, what = case.label, case.what
        tick_calls = case.tick_calls or CARET_TICK_CALLS
        self.reg_set('RelayInclude', ';'.join(ALLOCATORS + tuple('user32.' + c for c in tick_calls)
                                              + ('user32.SetSystemCursor', 'user32.CopyIcon',
                                                 'user32.LoadImageA', 'user32.CreateIconFromResourceEx',
                                                 'user32.CreateWindowExA', 'user32.SetWindowPos',
                                                 QUESTION_CALL)))
        self.reg_delete('RelayFromInclude')
        self.reg_set('RelayFromExclude', '')
        path = self.trace('%s_allocations' % label, self.args.seconds, case)
        ticks = self.ticks(path, self.after_marker(case))
        steady = [(inside, between) for inside, between in ticks[1:]
                  if not self.is_install(self.calls(inside)) and not self.is_label_change(self.calls(inside))]

        def allocations(lines):
            return [c for c in self.calls(lines) if c.split('.', 1)[1] in ALLOCATOR_NAMES]

        inside = [len(allocations(i)) for i, _ in steady]
        between = [len(allocations(b)) for _, b in steady]
        log('')
        log('2 [%s] %s: heap allocations on the program\'s thread (relay, allocators from every module)'
            % (label, what))
        log('   steady ticks traced: %d' % len(steady))
        if steady:
            log('   during a steady tick: total %d, per tick min %d, median %g, max %d (goal: none)'
                % (sum(inside), min(inside), statistics.median(inside), max(inside)))
            log('   between two ticks (message loop): total %d, per interval median %g'
                % (sum(between), statistics.median(between)))
            names = {}
            for i, b in steady:
                for c in allocations(i) + allocations(b):
                    names[c] = names.get(c, 0) + 1
            for name, n in sorted(names.items(), key=lambda kv: -kv[1]):
                log('     %5d  %s' % (n, name))
        if case.scene in ACCESSIBLE_SCENES:
            self.report_caret_thread_allocations(path)
        self.reg_delete('RelayInclude')
        self.reg_delete('RelayFromExclude')

    def report_caret_thread_allocations(self, path):
        """Heap allocations on the caret thread (the one calling IsHungAppWindow),
        in all and per question."""
        per_thread = collections.defaultdict(lambda: [0, 0])
        with open(path, 'r', encoding='latin-1') as f:
            for line in f:
                m = CALL_LINE.match(line.rstrip('\n'))
                if not m:
                    continue
                name = '%s.%s' % (m.group(3), m.group(4))
                counts = per_thread[(m.group(1), m.group(2))]
                if name == QUESTION_CALL:
                    counts[0] += 1
                elif m.group(4) in ALLOCATOR_NAMES:
                    counts[1] += 1
        caret = [t for t, (q, _) in per_thread.items() if q]
        if not caret:
            log('   caret thread: no question seen')
            return
        questions, allocations = per_thread[caret[0]]
        log('   on the caret thread: %d allocations for %d questions, %.0f per question (COM and the '
            'window\'s answer; no goal: off the main thread)' % (allocations, questions, allocations / questions))

    # ---- 3: resident memory ----------------------------------------------------------

    @staticmethod
    def wine_process(process, name):
        """The pid whose command line runs NAME: the started process or one of its children."""
        todo = [process.pid]
        seen = set()
        while todo:
            pid = todo.pop()
            if pid in seen:
                continue
            seen.add(pid)
            try:
                with open('/proc/%d/cmdline' % pid, 'rb') as f:
                    if name.lower().encode() in f.read().lower():
                        return pid
                with open('/proc/%d/task/%d/children' % (pid, pid)) as f:
                    todo.extend(int(p) for p in f.read().split())
            except OSError:
                pass
        return None

    @staticmethod
    def rss_kb(pid):
        with open('/proc/%d/status' % pid) as f:
            for line in f:
                if line.startswith('VmRSS:'):
                    return int(line.split()[1])
        return None

    @staticmethod
    def rss_by_mapping(pid):
        """Resident kB per mapped file ('[anon]' for the rest)."""
        sizes = {}
        current = '[anon]'
        with open('/proc/%d/smaps' % pid) as f:
            for line in f:
                if re.match(r'^[0-9a-f]+-[0-9a-f]+ ', line):
                    parts = line.split(None, 5)
                    current = os.path.basename(parts[5].strip()) if len(parts) > 5 else '[anon]'
                    if not current or current.startswith('['):
                        current = '[anon]'
                elif line.startswith('Rss:'):
                    sizes[current] = sizes.get(current, 0) + int(line.split()[1])
        return sizes

    def resident(self, name):
        process = self.run_program(name, 0)
        time.sleep(self.args.settle)
        pid = self.wine_process(process, name)
        samples = []
        mappings = {}
        for _ in range(3):
            if pid is not None:
                samples.append(self.rss_kb(pid))
            time.sleep(1)
        if pid is not None:
            mappings = self.rss_by_mapping(pid)
        self.end_program(process)
        return (statistics.median(samples) if samples else None), mappings

    def measure_size(self):
        """The executable's size with every picture in it, and how much of it the
        resource section takes."""
        path = os.path.join(self.args.stage, EXE)
        with open(path, 'rb') as f:
            data = f.read()
        pe = struct.unpack_from('<I', data, 0x3C)[0]
        sections = struct.unpack_from('<H', data, pe + 6)[0]
        table = pe + 24 + struct.unpack_from('<H', data, pe + 20)[0]
        resources = 0
        for i in range(sections):
            name = data[table + 40 * i:table + 40 * i + 8].rstrip(b'\0')
            if name == b'.rsrc':
                resources = struct.unpack_from('<I', data, table + 40 * i + 16)[0]
        log('')
        log('0. executable size')
        log('   %-28s %8d bytes = %.1f KB (goal: at most 200 KB with every picture)'
            % (EXE, len(data), len(data) / 1024.0))
        log('   %-28s %8d bytes = %.1f KB (cursors at 32, 48 and 64, icons at five sizes, texts)'
            % ('of which resources', resources, resources / 1024.0))

    def measure_caret_memory(self):
        """Measure 3 with At the Text Cursor on, beside Notepad's system caret,
        beside the caret target's accessible caret and beside the automation
        target's caret (once the caret thread asked UI Automation), and whether
        uiautomationcore.dll was mapped."""
        log('')
        log('3b. resident memory with At the Text Cursor on (VmRSS, %g s after start, median of %d runs)'
            % (self.args.settle, self.args.repeat))
        first = None
        for label in CARET_MEMORY_CASES:
            case = next(c for c in CASES if c.label == label)
            missing = self.scene_missing(case)
            if missing:
                log('   [%s] not measured: %s' % (label, missing))
                continue
            self.use_case(case)
            runs, mappings = [], {}
            for _ in range(self.args.repeat):
                scene = self.begin_scene(case)
                try:
                    rss, mappings = self.resident(EXE)
                finally:
                    self.end_scene(scene)
                runs.append(rss)
            core = mappings.get('uiautomationcore.dll', 0)
            log('   [%s] %-24s %8d kB   (runs: %s); uiautomationcore.dll %s'
                % (label, EXE, statistics.median(runs), ', '.join(str(r) for r in runs),
                   ('mapped, %d kB resident' % core) if core else 'not mapped'))
            if first is None:
                first = (label, mappings)
                continue
            difference = sorted(((mappings.get(k, 0) - first[1].get(k, 0), k)
                                 for k in set(mappings) | set(first[1])), reverse=True)
            log('     more than [%s] (last run, kB resident per mapping): %s' % (first[0], ', '.join(
                '%+d %s' % (kb, name) for kb, name in difference[:6] if kb > 0)))
        self.use_case(CASES[0])

    def measure_memory(self):
        names = (IDLE, EXE) + ((IDLE_SHELL,) if self.args.idle_shell else ())
        runs = {name: [] for name in names}
        mappings = {}
        for _ in range(self.args.repeat):
            for name in names:
                rss, mappings[name] = self.resident(name)
                runs[name].append(rss)
        program = statistics.median(runs[EXE])
        idle = statistics.median(runs[IDLE])
        log('')
        log('3. resident memory (VmRSS of the Wine process, %g s after start, median of %d runs)'
            % (self.args.settle, self.args.repeat))
        log('   %-28s %8d kB   (runs: %s)' % (EXE, program, ', '.join(str(r) for r in runs[EXE])))
        log('   %-28s %8d kB   (runs: %s)' % (IDLE, idle, ', '.join(str(r) for r in runs[IDLE])))
        log('   ratio %s / %s = %.3f (goal: at most 1.10)' % (EXE, IDLE, program / idle))
        a, b = mappings[EXE], mappings[IDLE]
        difference = sorted(((a.get(k, 0) - b.get(k, 0), k) for k in set(a) | set(b)), reverse=True)
        log('   where the difference lies (last run, kB resident per mapping):')
        for kb, name in difference[:6]:
            if kb > 0:
                log('     %+6d  %s' % (kb, name))
        if self.args.idle_shell:
            shell = statistics.median(runs[IDLE_SHELL])
            log('   %-28s %8d kB   (runs: %s)' % (IDLE_SHELL, shell,
                                                 ', '.join(str(r) for r in runs[IDLE_SHELL])))
            log('   ratio %s / %s = %.3f (the program beside the same DLL set)'
                % (EXE, IDLE_SHELL, program / shell))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--stage', required=True, help='the installed tree holding OruQuelt.exe')
    parser.add_argument('--idle', required=True, help='bench_idle_window.exe')
    parser.add_argument('--idle-shell', help='bench_idle_window_shell.exe (optional)')
    parser.add_argument('--work', required=True, help='folder for the prefix and the traces')
    parser.add_argument('--probe', help="the end-to-end tests' oru_probe.exe (for the cases beside another window)")
    parser.add_argument('--scope-library', help="the end-to-end tests' planted session_scope.dll ([session])")
    parser.add_argument('--caret-target', help="the end-to-end tests' window with an accessible caret ([acc-caret])")
    parser.add_argument('--automation-target', help="the end-to-end tests' window whose caret only UI Automation "
                        "knows ([uia-caret])")
    parser.add_argument('--seconds', type=float, default=6, help='length of each traced run')
    parser.add_argument('--settle', type=float, default=8, help='seconds before memory is read')
    parser.add_argument('--repeat', type=int, default=3, help='memory runs per program')
    args = parser.parse_args()

    os.makedirs(args.work, exist_ok=True)
    bench = Bench(args)
    try:
        bench.start_display()
        bench.make_prefix()
        log('Oru Quelt poll tick and memory, Wine %s, display %s'
            % (subprocess.run(['wine', '--version'], capture_output=True, text=True).stdout.strip(),
               bench.env['DISPLAY']))
        bench.measure_size()
        for case in CASES:
            missing = bench.scene_missing(case)
            if missing:
                log('')
                log('1, 2 [%s] %s: not measured: %s' % (case.label, case.what, missing))
                continue
            bench.use_case(case)
            scene = bench.begin_scene(case)
            try:
                bench.measure_calls(case)
                bench.measure_allocations(case)
            finally:
                bench.end_scene(scene)
        bench.use_case(CASES[0])
        bench.measure_memory()
        bench.measure_caret_memory()
        log('')
        log('traces kept in %s' % bench.work)
    finally:
        bench.stop()
    return 0


if __name__ == '__main__':
    sys.exit(main())
