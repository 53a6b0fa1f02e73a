#!/usr/bin/env python3
"""Figures of the poll tick and of the resident program, under Wine.

Runs the installed OruQuelt.exe in a Wine prefix of its own, on an X display
of its own. Measures 1 and 2 are taken for three cases (CASES): both options
off, Other Languages on over a window of another language, Caps Lock on;
measure 3 with both options off:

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
                [--seconds N] [--settle N] [--repeat N]
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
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
INSTALL_CALLS = ('SetSystemCursor', 'LoadImageA', 'CopyIcon', 'CreateIconFromResourceEx')

# (label, what, settings file text, locale, the calls of a steady tick).
# Wine gives every thread the layout of the process's locale; the settings
# keys sit above any section header, where Wine's default version (Windows 7,
# the section with the empty name) reads them.
CASES = [
    ('off', 'both options off', '', 'C.UTF-8', TICK_CALLS),
    ('other', 'Other Languages on, over a window of another language (Italian, 0x0410)',
     'OtherLanguages=1\r\n', 'it_IT.UTF-8', TICK_CALLS),
    ('caps', 'Caps Lock on (the key itself off)', 'CapsLock=1\r\n', 'C.UTF-8', TICK_CALLS_CAPS_LOCK),
]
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
        _, _, settings, locale, _ = case
        ini = os.path.join(self.prefix, 'drive_c', FOLDER, 'OruQuelt.ini')
        if os.path.exists(ini):
            os.remove(ini)
        if settings:
            with open(ini, 'wb') as f:
                f.write(settings.encode('ascii'))
        self.env['LC_ALL'] = locale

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

    # ---- 1 and 2: the relay traces ---------------------------------------------

    def image_range(self):
        with open(os.path.join(self.args.stage, EXE), 'rb') as f:
            data = f.read(4096)
        pe = struct.unpack_from('<I', data, 0x3C)[0]
        optional = pe + 24
        base = struct.unpack_from('<I', data, optional + 28)[0]
        size = struct.unpack_from('<I', data, optional + 56)[0]
        return base, base + size

    def trace(self, label, seconds):
        path = os.path.join(self.work, 'trace_%s.txt' % label)
        process = self.run_program(EXE, seconds, debug='+pid,+relay', trace=path)
        time.sleep(seconds)
        self.end_program(process)
        return path

    @staticmethod
    def ticks(path):
        """Yields (inside, between) line lists of each poll tick of the program's
        main thread: the lines inside its WM_TIMER 10, and those from its end
        to the start of the next tick."""
        main = None
        inside, between = None, None
        ticks = []
        with open(path, 'r', encoding='latin-1') as f:
            for line in f:
                line = line.rstrip('\n')
                m = PROC_LINE.match(line)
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

    def measure_calls(self, case):
        label, what, _, _, tick_calls = case
        self.reg_delete('RelayInclude')
        self.reg_delete('RelayFromExclude')
        self.reg_set('RelayFromInclude', EXE)
        path = self.trace('%s_calls' % label, self.args.seconds)
        image = self.image_range()
        ticks = self.ticks(path)
        per_tick = [self.calls(inside, image) for inside, _ in ticks]
        steady = [c for c in per_tick[1:] if not self.is_install(c)]
        log('')
        log('1 [%s] %s: system calls the program makes per poll tick (relay, calls from %s)'
            % (label, what, EXE))
        log('   ticks traced: %d, of them steady (no cursor installed): %d'
            % (len(per_tick), len(steady)))
        if per_tick:
            log('   first tick: %d calls: %s' % (len(per_tick[0]), ' '.join(
                c.split('.', 1)[1] for c in per_tick[0])))
        if steady:
            counts = [len(c) for c in steady]
            shapes = {}
            for c in steady:
                shapes[tuple(c)] = shapes.get(tuple(c), 0) + 1
            log('   calls per steady tick: min %d, median %g, max %d (goal: exactly %d)'
                % (min(counts), statistics.median(counts), max(counts), len(tick_calls)))
            for shape, n in sorted(shapes.items(), key=lambda kv: -kv[1]):
                log('     %3d ticks: %s' % (n, ' '.join(c.split('.', 1)[1] for c in shape)))
            own_allocs = sum(1 for c in steady for f in c if f.split('.', 1)[1] in ALLOCATOR_NAMES)
            log('   allocator calls made by the program in steady ticks: %d' % own_allocs)
            loop = [self.calls(between, image) for _, between in ticks[1:]]
            loop_counts = [len(c) for c in loop if c]
            if loop_counts:
                log('   message loop between two ticks: median %g calls (%s)' % (
                    statistics.median(loop_counts),
                    ' '.join(c.split('.', 1)[1] for c in loop[len(loop) // 2])))
        return steady

    def measure_allocations(self, case):
        label, what, _, _, tick_calls = case
        self.reg_set('RelayInclude', ';'.join(ALLOCATORS + tuple('user32.' + c for c in tick_calls)
                                              + ('user32.SetSystemCursor', 'user32.CopyIcon',
                                                 'user32.LoadImageA', 'user32.CreateIconFromResourceEx')))
        self.reg_delete('RelayFromInclude')
        self.reg_set('RelayFromExclude', '')
        path = self.trace('%s_allocations' % label, self.args.seconds)
        ticks = self.ticks(path)
        steady = [(inside, between) for inside, between in ticks[1:]
                  if not self.is_install(self.calls(inside))]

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
        self.reg_delete('RelayInclude')
        self.reg_delete('RelayFromExclude')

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
            bench.use_case(case)
            bench.measure_calls(case)
            bench.measure_allocations(case)
        bench.use_case(CASES[0])
        bench.measure_memory()
        log('')
        log('traces kept in %s' % bench.work)
    finally:
        bench.stop()
    return 0


if __name__ == '__main__':
    sys.exit(main())
