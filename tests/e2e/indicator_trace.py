"""The indicator's work as the relay trace of the running program shows it:
the poll timer's ticks, the cursor resources it loads, the restores of the
system cursors and what the main window handles while a tick still runs. The
program must be started with these functions traced (relay=...):
user32.LoadImageA for loads, user32.SystemParametersInfoA for restores; the
ticks are the traced calls of its window procedure."""
import re

import rig

OCR_IBEAM = 0x7F01
SPI_SETCURSORS = 0x57
# The resource numbers of the indicator's cursors (flags and letter tags).
CURSOR_RESOURCES = set(range(101, 105)) | set(range(114, 128)) | set(range(129, 143))


def is_poll_tick(event, program):
    """Whether a trace event is a poll timer tick of the program's main window."""
    return isinstance(event, rig.WindowMessage) and event.message == 'WM_TIMER' and \
        event.wparam == rig.TIMER_POLL and event.hwnd == program.hwnd


def poll_ticks(program):
    """The poll timer ticks the main window has had so far (WindowMessage)."""
    return [m for m in program.window_messages('WM_TIMER') if is_poll_tick(m, program)]


def installs(program):
    """The SetSystemCursor calls (RelayCall): the cursors the program installed."""
    return program.relay('user32.SetSystemCursor')


def wait_ticks(test, program, count):
    """Waits for COUNT more poll ticks; fails TEST when they do not come."""
    start = len(poll_ticks(program))
    ok = rig.wait_until(lambda: len(poll_ticks(program)) >= start + count, timeout=30)
    test.assertTrue(ok, 'the poll timer did not tick %d more times; trace in %s' % (count, program.trace_path))


def cursor_loads(program):
    """The LoadImageA calls (RelayCall) that loaded one of the cursor resources."""
    return [c for c in program.relay('user32.LoadImageA') if c.number(1) in CURSOR_RESOURCES]


def loaded_resources(program):
    """The resource numbers of cursor_loads(), in order."""
    return [c.number(1) for c in cursor_loads(program)]


def is_restore(call):
    """Whether a traced call puts the system cursors back (SPI_SETCURSORS)."""
    return call.function == 'SystemParametersInfoA' and call.number(0) == SPI_SETCURSORS


def restores(program):
    """The SystemParametersInfoA(SPI_SETCURSORS) calls (RelayCall)."""
    return [c for c in program.relay('user32.SystemParametersInfoA') if c.number(0) == SPI_SETCURSORS]


def later_restores(program):
    """The restores after the one every start makes (restores() without its
    first); fails the test unless that first one came before the first poll
    tick."""
    found = restores(program)
    if not found:
        raise AssertionError('no restore at start; trace in %s' % program.trace_path)
    ticks = [e.line for e in program.events() if is_poll_tick(e, program)]
    if ticks and found[0].line > ticks[0]:
        raise AssertionError('the first restore came after the first tick; trace in %s' % program.trace_path)
    return found[1:]


def calls_per_tick(program, wanted):
    """For every poll tick that has ended (another tick followed it), how many
    traced calls WANTED (a predicate on RelayCall) ran from its start to the
    next tick; from one reading of the trace."""
    counts, current = [], None
    for event in program.events():
        if isinstance(event, rig.WindowMessage):
            if is_poll_tick(event, program):
                if current is not None:
                    counts.append(current)
                current = 0
        elif current is not None and wanted(event):
            current += 1
    return counts


_FRAME = re.compile(r'^\s*(?:(?P<time>\d+\.\d+):)?(?:[0-9a-f]{4}:)?(?P<tid>[0-9a-f]{4}):(?P<kind>Call|Ret ) '
                    r'window proc [0-9a-fA-F]+ \(hwnd=(?P<hwnd>[0-9a-fA-F]+),msg=(?P<msg>[^,]+),'
                    r'wp=(?P<wp>[0-9a-fA-F]+),')


def inside_ticks(program, message):
    """The calls of the main window's procedure for MESSAGE (its name as the
    trace writes it: 'WM_COMMAND') that began while a poll tick was still
    running on the same thread, between the tick's Call and Ret lines: a list
    of (the tick's time, the message's time, its wparam)."""
    frames, found = {}, []
    for line in program.trace_text().splitlines():
        match = _FRAME.match(line)
        if not match or int(match.group('hwnd'), 16) != program.hwnd:
            continue
        stack = frames.setdefault(match.group('tid'), [])
        time = float(match.group('time')) if match.group('time') else None
        if match.group('kind') == 'Ret ':
            if stack:
                stack.pop()
            continue
        wparam = int(match.group('wp'), 16)
        if match.group('msg') == message:
            ticks = [started for is_tick, started in stack if is_tick]
            if ticks:
                found.append((ticks[0], time, wparam))
        stack.append((match.group('msg') == 'WM_TIMER' and wparam == rig.TIMER_POLL, time))
    return found
