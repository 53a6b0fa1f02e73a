#!/usr/bin/env python3
"""Soak benchmark: many poll ticks through the running program's window
procedure, with its memory and handle figures before and after.

    python3 bench/soak/soak.py BUILD_DIR [--ticks N] [--installs N] [--only NAME]

BUILD_DIR is a configured and built tree (it holds OruQuelt.exe). The script
cross-compiles its driver (soak_driver.c, beside this file) into BUILD_DIR/soak,
makes a Wine prefix of its own there on the first run (kept for later runs),
starts an Xvfb display of its own and stops everything it started at the end.

Runs, each in a fresh program folder of that prefix:
  steady        N ticks over a recognised layout (the C locale: English, 0x0409);
                the first install happens during the warm-up, then nothing changes
  unrecognised  N ticks over an unrecognised layout (ja_JP.UTF-8: 0x0411), where
                every tick restores the system cursors
  install-nt    N/10 display-mode switches, each followed by a tick, so that every
                tick installs a cursor: the NT path (a fresh CopyIcon per install)
  install-9x    the same as Windows 98 sees it: the kept handle itself each time
and, for each, a minimal program (the driver's "mimic") that makes the same
system calls in a loop, to show what the platform itself does with them; for
install-nt once more with each copy destroyed after the install, which is what
Windows NT does with the handle SetSystemCursor is given (Wine's stub keeps it).

Figures: VmRSS of the Wine process (from /proc), GetGuiResources (GDI and USER
objects), GetProcessHandleCount, the kernel handles the process owns in the
system's handle list, and its windows; before (after a warm-up) and after, with
the ratio. Not a test: it prints figures and judges nothing.
"""
import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER_SOURCE = os.path.join(HERE, 'soak_driver.c')
CROSS_CC = 'i686-w64-mingw32-gcc'
RECOGNISED = {0x0409, 0x0809, 0x0C09, 0x1009, 0x1409, 0x1809, 0x1C09, 0x2009, 0x2409, 0x2809, 0x2C09,
              0x3009, 0x3409, 0x0419, 0x0422, 0x0423, 0x040C, 0x080C, 0x0C0C, 0x100C, 0x140C, 0x0407,
              0x0807, 0x0C07, 0x1007, 0x1407, 0x0418, 0x0415, 0x0426, 0x0408, 0x0425, 0x0402, 0x040D,
              0x0439, 0x040E} | {0x040A + 0x0400 * i for i in range(20)}
WARM_UP_TICKS = 1000


class Rig:
    """The prefix, the display and every process started here."""

    def __init__(self, build_dir):
        self.build_dir = os.path.abspath(build_dir)
        self.work = os.path.join(self.build_dir, 'soak')
        self.prefix = os.path.join(self.work, 'prefix')
        self.processes = []
        self.display = None
        self.xvfb = None
        self.server = None

    # -- set-up

    def driver(self):
        target = os.path.join(self.work, 'soak_driver.exe')
        if not os.path.exists(target) or os.path.getmtime(target) < os.path.getmtime(DRIVER_SOURCE):
            os.makedirs(self.work, exist_ok=True)
            subprocess.run([CROSS_CC, '-O2', '-Wall', '-static', '-o', target, DRIVER_SOURCE, '-luser32'],
                           check=True)
        return target

    def env(self, locale='C.UTF-8', version_debug='-all'):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(('WINE', 'LC_')) and k not in ('LANG', 'LANGUAGE', 'DISPLAY')}
        env.update(WINEPREFIX=self.prefix, WINEARCH='win32', WINEDEBUG=version_debug, LC_ALL=locale,
                   WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d')
        if self.display:
            env['DISPLAY'] = self.display
        return env

    def start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = self.spawn(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '800x600x24',
                                '-nolisten', 'tcp', '-noreset'], pass_fds=(write_end,))
        os.close(write_end)
        number = b''
        deadline = time.monotonic() + 20
        while not number.endswith(b'\n'):
            ready, _, _ = select.select([read_end], [], [], max(0.1, deadline - time.monotonic()))
            if time.monotonic() > deadline:
                raise SystemExit('Xvfb did not start')
            if ready:
                number += os.read(read_end, 16)
        os.close(read_end)
        self.display = ':' + number.decode().strip()

    def make_prefix(self):
        if os.path.isfile(os.path.join(self.prefix, 'system.reg')):
            return
        print('making the Wine prefix %s (once)' % self.prefix, flush=True)
        subprocess.run(['wineboot', '-i'], env=self.env(), check=False, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(['wineserver', '-w'], env=self.env(), check=False, timeout=120)

    def start_server(self):
        # A persistent server: no Wine start in between pays for a new one.
        self.server = self.spawn(['wineserver', '-f', '-p'], env=self.env())
        time.sleep(0.5)

    def spawn(self, args, env=None, **kwargs):
        kwargs.setdefault('stdout', subprocess.DEVNULL)
        kwargs.setdefault('stderr', subprocess.DEVNULL)
        kwargs.setdefault('stdin', subprocess.DEVNULL)
        process = subprocess.Popen(args, env=env or self.env(), **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        if os.path.isdir(self.prefix):
            subprocess.run(['wineserver', '-k'], env=self.env(), check=False, timeout=60)
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(5)

    # -- running

    def wine(self, args, locale='C.UTF-8', timeout=600):
        # Output goes through a file, not a pipe: the Wine processes that a
        # start brings up (services, the desktop) inherit the descriptors and
        # would hold a pipe open long after the command has ended.
        with tempfile.TemporaryFile() as output:
            result = subprocess.run(['wine'] + args, env=self.env(locale), stdout=output,
                                    stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=timeout,
                                    cwd=os.path.join(self.prefix, 'drive_c'))
            output.seek(0)
            return result.returncode, output.read().decode('latin-1').replace('\r', '')

    def reg(self, args):
        return self.wine(['reg'] + args)

    def install(self, name):
        folder = os.path.join(self.prefix, 'drive_c', 'soak-' + name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        shutil.copy2(os.path.join(self.build_dir, 'OruQuelt.exe'), folder)
        return 'C:\\soak-%s\\OruQuelt.exe' % name

    def set_version(self, version):
        key = 'HKCU\\Software\\Wine\\AppDefaults\\OruQuelt.exe'
        if version is None:
            self.reg(['delete', key, '/v', 'Version', '/f'])
        else:
            self.reg(['add', key, '/v', 'Version', '/d', version, '/f'])


def rss_kb(pid):
    with open('/proc/%d/status' % pid) as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return None


def parse_figures(text):
    for line in text.splitlines():
        words = line.split()
        if words[:1] == ['figures']:
            return dict(zip(words[1::2], words[2::2]))
    raise SystemExit('no figures in the driver output: %r' % text)


def ratio(before, after):
    try:
        b, a = int(before), int(after)
    except (TypeError, ValueError):
        return 'n/a'
    if b <= 0:
        return 'n/a'
    return '%.4f' % (a / b)


class Row:
    def __init__(self, name, what, count):
        self.name, self.what, self.count = name, what, count
        self.before, self.after = {}, {}
        self.ms = None

    def line(self):
        cells = [self.name, self.what, str(self.count)]
        for key in ('rss', 'gdi', 'user', 'handles', 'kernel', 'windows'):
            b, a = self.before.get(key, '?'), self.after.get(key, '?')
            cells.append('%s → %s (%s)' % (b, a, ratio(b, a)))
        cells.append(str(self.ms))
        return '| ' + ' | '.join(cells) + ' |'


HEADER = ('| run | path | count | VmRSS kB | GDI (GetGuiResources) | USER (GetGuiResources) | '
          'GetProcessHandleCount | kernel handles (handle list) | windows | ms |\n'
          '|---|---|---|---|---|---|---|---|---|---|')


def program_run(rig, driver, name, locale, version, mode, count):
    exe = rig.install(name)
    rig.set_version(version)
    rc, out = rig.wine([driver, 'layout'], locale)
    layout = int(out.split()[1], 16)
    what = 'layout 0x%08x (%s)%s' % (layout, 'recognised' if (layout & 0xFFFF) in RECOGNISED else 'unrecognised',
                                      ', ' + version if version else '')
    process = rig.spawn(['wine', exe], env=rig.env(locale), cwd=os.path.join(rig.prefix, 'drive_c'))
    deadline = time.monotonic() + 60
    while True:
        rc, out = rig.wine([driver, 'figures'], locale)
        if rc == 0:
            break
        if time.monotonic() > deadline or process.poll() is not None:
            raise SystemExit('%s: the program did not start (%s)' % (name, out.strip()))
        time.sleep(0.5)
    row = Row(name, what, count)
    verb = 'ticks' if mode == 'ticks' else 'toggles'
    rig.wine([driver, verb, str(WARM_UP_TICKS if mode == 'ticks' else WARM_UP_TICKS // 10)], locale)
    time.sleep(0.5)
    row.before = parse_figures(rig.wine([driver, 'figures'], locale)[1])
    row.before['rss'] = rss_kb(process.pid)
    rc, out = rig.wine([driver, verb, str(count)], locale, timeout=3600)
    if rc != 0:
        raise SystemExit('%s: %s' % (name, out.strip()))
    row.ms = int(out.split()[-1])
    time.sleep(0.5)
    row.after = parse_figures(rig.wine([driver, 'figures'], locale)[1])
    row.after['rss'] = rss_kb(process.pid)
    rig.wine([driver, 'exit'], locale)
    try:
        code = process.wait(30)
    except subprocess.TimeoutExpired:
        code = 'still running'
        process.kill()
    if code != 0:
        print('note: %s exited with %s' % (name, code), flush=True)
    rig.set_version(None)
    return row


def mimic_run(rig, driver, name, locale, version, path, count, program):
    rig.set_version(None)
    env = rig.env(locale)
    if version:
        # The minimal program runs under the same Windows version as the program.
        key = 'HKCU\\Software\\Wine\\AppDefaults\\soak_driver.exe'
        rig.reg(['add', key, '/v', 'Version', '/d', version, '/f'])
    process = rig.spawn(['wine', driver, 'mimic', path, str(count), program], env=env, stdin=subprocess.PIPE,
                        stdout=subprocess.PIPE, cwd=os.path.join(rig.prefix, 'drive_c'))

    def read_until(word):
        lines = []
        while True:
            line = process.stdout.readline().decode('latin-1').strip()
            if not line:
                if process.poll() is not None:
                    raise SystemExit('%s: the minimal program ended: %r' % (name, lines))
                continue
            lines.append(line)
            if line.split()[0] == word:
                return lines

    row = Row(name, 'minimal program, %s calls%s' % (path, ', ' + version if version else ''), count)
    before = read_until('ready')
    before = read_until('figures')
    row.before = parse_figures(before[-1])
    row.before['rss'] = rss_kb(process.pid)
    process.stdin.write(b'\n')
    process.stdin.flush()
    done = read_until('done')
    row.ms = int(done[-1].split()[-1])
    after = read_until('figures')
    row.after = parse_figures(after[-1])
    row.after['rss'] = rss_kb(process.pid)
    process.stdin.write(b'\n')
    process.stdin.flush()
    process.wait(30)
    if version:
        rig.reg(['delete', 'HKCU\\Software\\Wine\\AppDefaults\\soak_driver.exe', '/f'])
    return row


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('build_dir')
    parser.add_argument('--ticks', type=int, default=100000, help='poll ticks per run (default 100000)')
    parser.add_argument('--installs', type=int, default=10000, help='cursor installs per install run')
    parser.add_argument('--only', action='append', help='run only these runs (steady, unrecognised, '
                        'install-nt, install-9x)')
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.build_dir, 'OruQuelt.exe')):
        raise SystemExit('%s holds no OruQuelt.exe' % options.build_dir)

    runs = [
        ('steady', 'C.UTF-8', None, 'ticks', options.ticks, 'steady'),
        ('unrecognised', 'ja_JP.UTF-8', None, 'ticks', options.ticks, 'unrecognised'),
        ('install-nt', 'C.UTF-8', 'win7', 'toggles', options.installs, 'install'),
        ('install-9x', 'C.UTF-8', 'win98', 'toggles', options.installs, 'install'),
    ]
    if options.only:
        runs = [r for r in runs if r[0] in options.only]

    rig = Rig(options.build_dir)
    rows = []
    try:
        driver_unix = rig.driver()
        rig.start_display()
        rig.make_prefix()
        rig.start_server()
        driver = os.path.join(rig.prefix, 'drive_c', 'soak_driver.exe')
        shutil.copy2(driver_unix, driver)
        driver = 'C:\\soak_driver.exe'
        for name, locale, version, mode, count, path in runs:
            print('running %s (%d)' % (name, count), flush=True)
            rows.append(program_run(rig, driver, name, locale, version, mode, count))
            print(rows[-1].line(), flush=True)
            rows.append(mimic_run(rig, driver, name + ' (minimal)', locale, version, path, count,
                                  rig.install(name)))
            print(rows[-1].line(), flush=True)
            if name == 'install-nt':
                # The same, with each copy destroyed after the install as
                # Windows NT destroys the handle SetSystemCursor is given.
                rows.append(mimic_run(rig, driver, name + ' (minimal, copy destroyed)', locale, version,
                                      'install-destroyed', count, rig.install(name)))
                print(rows[-1].line(), flush=True)
    finally:
        rig.close()
    print()
    print('Wine: %s' % subprocess.run(['wine', '--version'], capture_output=True, text=True).stdout.strip())
    print(HEADER)
    for row in rows:
        print(row.line())
    print('\nA figure "-120" is a call that Wine answers with ERROR_CALL_NOT_IMPLEMENTED.')


if __name__ == '__main__':
    main()
