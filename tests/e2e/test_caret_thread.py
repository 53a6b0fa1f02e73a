#!/usr/bin/env python3
"""The label beside an accessible caret never holds the program up: the
caret is asked on a thread of the program's own, only when it can have moved,
and the main window goes on ticking and answering whatever the window that
answers does.

The caret target (tests/e2e/caret_target) tells its caret only to the
accessible caret query and prints each query it answers with the time it came
(GetTickCount, the clock of Wine's +timestamp trace): each WM_GETOBJECT for
OBJID_CARET (one AccessibleObjectFromWindow) and each accLocation call. With
--slow each accLocation takes that long, as a busy browser tab does; private
messages posted to it move its caret with no input, bring it to the front
with the focus in one step, or end its process between two questions or
inside one. The probe's "watch" command writes, every
10 ms, what changed of the foreground, its caret and the label window's
place, with the same clock; the main window's poll ticks and what it
dispatches inside them come from the relay trace.

Real typing is xdotool's, which Wine counts as input (GetLastInputInfo); a
message posted to a window is not input."""
import time

import rig
from indicator_trace import inside_ticks, is_restore, later_restores, poll_ticks, wait_ticks
from test_text_cursor import LABEL_CLASS, Typing, beside, moved, settings_text, shown

TRACED = ['user32.SystemParametersInfoA']
WM_MOVE_CARET, WM_END_NOW, WM_END_IN_CALL, WM_COME_FORWARD = 0x8001, 0x8002, 0x8003, 0x8004
CARET = ('accessible', 20, 30, 1, 16)       # the target's caret in its client area
LOWER_CARET = ('accessible', 20, 120, 1, 16)
CARET_STEP = 8      # pixels the target's caret moves for each character typed
FAR_MOVE = (96, 0)  # a move of the caret that leaves the label's old place far behind

SLOW = 2500         # ms each answer of a slow target takes
TICK_GAP = 300      # ms two poll ticks may lie apart at most
AT_ONCE = 250       # ms within which a command sent to the main window is answered
FOCUS_FOLLOWED = 1000   # ms from a focus move to the label beside the new caret
EXIT_WITHIN = 1500  # ms from a posted Exit to the end of the process
MOVE_FOLLOWED = 1500    # ms from a move the window made itself to the label beside it
IDLE = 2000         # ms with nothing typed
IDLE_QUESTIONS = 5  # accLocation calls at most in that time (one each 500 ms)


class Target:
    """A caret target started in the prefix, and what it has printed."""

    def __init__(self, wine, *args):
        self.output = wine.run_background(rig.test_program('caret_target.exe'), *args)
        self.handle = self.output.wait_line('window')

    def ticks(self, word):
        """The times of its lines of that first word ('query', 'asked')."""
        return [int(line.split()[-1]) for line in self.output.lines if line.split()[0] == word]

    def located(self):
        """Its answers to accLocation, in order: [left, top, right, bottom] on the screen."""
        return [[int(n) for n in line.split()[1:5]] for line in self.output.lines if line.startswith('located ')]

    def moves(self):
        """Its caret's moves, in order: ([left, top, right, bottom] on the screen, time)."""
        return [([int(n) for n in line.split()[1:5]], int(line.split()[-1]))
                for line in self.output.lines if line.startswith('moved ')]

    def next_asked(self, count=None, timeout=15):
        """The time of the next accLocation call to come in (after the first COUNT calls; by
        default after those that came so far), once it has come."""
        count = len(self.ticks('asked')) if count is None else count
        found = rig.wait_until(lambda: self.ticks('asked')[count:], timeout=timeout, interval=0.02)
        if not found:
            raise AssertionError('the caret target was not asked again within %d s: %r'
                                 % (timeout, self.output.lines[-4:]))
        return found[0]

    def ended(self, timeout=10):
        """Whether its process has ended (waited for up to TIMEOUT)."""
        return rig.wait_until(lambda: self.output.process.poll() is not None, timeout=timeout)


class Watch:
    """The probe's watch of the foreground, its caret and the label window, running in the background."""

    def __init__(self, wine, milliseconds):
        self.output = wine.probe_background('watch', 'class:' + LABEL_CLASS, milliseconds)
        self.started = int(self.output.wait_line('start').split()[-1])
        self.milliseconds = milliseconds

    def scenes(self):
        """Everything it saw, once it has ended: dicts of time, foreground, focus, caret and label
        (each rectangle a list, or None: no caret; the label hidden or not made)."""
        self.output.wait_line('end', timeout=self.milliseconds / 1000 + 20)
        seen = []
        for line in self.output.lines:
            words = line.split()
            if words[0] != 'seen':
                continue
            fields, caret_at, window_at = words[2:], words.index('caret') - 2, words.index('window') - 2
            caret = fields[caret_at + 1:window_at]
            label = fields[window_at + 1:]
            seen.append({'time': int(fields[0]), 'foreground': int(fields[2], 16), 'focus': int(fields[4], 16),
                         'caret': [int(n) for n in caret] if len(caret) == 4 else None,
                         'label': [int(n) for n in label] if len(label) == 4 else None})
        return seen


def from_time(scenes, since):
    """The scenes from the time SINCE on: the one seen then (its time made SINCE) and every later one."""
    earlier = [s for s in scenes if s['time'] <= since]
    return [dict(earlier[-1], time=since)] * bool(earlier) + [s for s in scenes if s['time'] > since]


def first(scenes, condition, since):
    """The first scene from the time SINCE on that meets CONDITION, or None."""
    return next((s for s in from_time(scenes, since) if condition(s)), None)


def timeline(scenes, since):
    return ['%+d ms %s' % (s['time'] - since, s['label']) for s in scenes]


class CaretThreadCase(Typing):
    def start_traced(self, wine):
        app = wine.install()
        app.write_ini(settings_text())
        return wine.start(app, relay=TRACED)

    def wait_beside_target(self, wine, target, why):
        """Waits for the target's first answer and the label beside that caret; returns the caret."""
        located = rig.wait_until(target.located, timeout=15)
        self.assertTrue(located, 'the caret target was never asked %s: %r' % (why, target.output.lines[-4:]))
        self.wait_beside(wine, located[-1], why)
        return located[-1]

    def send_command(self, wine, command, why):
        """Sends the main window a command; fails unless it is handled within AT_ONCE ms."""
        result = wine.probe('send', 'main', rig.WM_COMMAND, command, 0, 5000, check=False)
        self.assertEqual(result.rc, 0, 'the command was not answered within 5 s %s: %r' % (why, result.lines))
        self.assertEqual(result.number('result'), 1, 'the command was not handled %s' % why)
        self.assertLessEqual(result.number('took'), AT_ONCE, 'the command took %d ms to be answered %s, '
                             'expected at most %d' % (result.number('took'), why, AT_ONCE))


class SlowAnswers(CaretThreadCase):
    def test_an_answer_that_takes_long_holds_up_nothing(self):
        wine = self.prefix(desktop=True)
        notepad, _, notepad_caret = self.notepad(wine)
        slow = Target(wine, '--slow', SLOW, *CARET)
        wine.probe('foreground', slow.handle)
        program = self.start_traced(wine)
        slow_caret = self.wait_beside_target(wine, slow, 'beside the slow caret')

        asked = slow.next_asked()
        with self.subTest('a command while an answer is pending'):
            self.send_command(wine, rig.IDM_AS_SYMBOLS, 'while an answer is pending')
            self.send_command(wine, rig.IDM_AS_FLAGS, 'while an answer is pending')
            nested = inside_ticks(program, 'WM_COMMAND')
            self.assertEqual(nested, [], 'commands (tick began, command began, id) handled inside a poll tick; '
                             'expected none; trace in %s' % program.trace_path)

        with self.subTest('poll ticks while an answer is pending'):
            end = asked + SLOW
            ticks = rig.wait_until(lambda: [t for t in self.tick_times(program) if t > end + TICK_GAP] and
                                   self.tick_times(program), timeout=10)
            self.assertTrue(ticks, 'no poll tick after the answer; trace in %s' % program.trace_path)
            around = [t for t in ticks if t < asked][-1:] + [t for t in ticks if asked <= t <= end] + \
                [t for t in ticks if t > end][:1]
            gaps = [(later - earlier, earlier - asked) for earlier, later in zip(around, around[1:])]
            widest = max(gaps)
            self.assertLessEqual(widest[0], TICK_GAP, 'while an answer took %d ms the poll ticks lay up to %d ms '
                                 'apart (from %+d ms), expected at most %d; trace in %s'
                                 % (SLOW, widest[0], widest[1], TICK_GAP, program.trace_path))

        with self.subTest("the focus moved to Notepad while an answer is pending"):
            watch = Watch(wine, 2 * SLOW + 1000)
            asked = slow.next_asked()
            wine.probe('foreground', '0x%x' % notepad)
            scenes = watch.scenes()
            switched = first(scenes, lambda s: s['foreground'] == notepad, watch.started)
            self.assertIsNotNone(switched, 'Notepad never came to the front: %r' % scenes)
            self.assertLess(switched['time'] - asked, SLOW - FOCUS_FOLLOWED, 'the focus moved too late to see it')
            followed = first(scenes, lambda s: s['label'] and s['caret'] and beside(s['label'], s['caret']) and
                             s['foreground'] == notepad, switched['time'])
            self.assertTrue(followed and followed['time'] - switched['time'] <= FOCUS_FOLLOWED,
                            "the label beside Notepad's caret %r: expected within %d ms of the focus move, seen "
                            "%s" % (notepad_caret, FOCUS_FOLLOWED, timeline(scenes, switched['time'])))

        with self.subTest('no answer but a new one for the window in front'):
            # The other window answers at once; while the slow one is asked, it moves its caret
            # itself and then comes to the front: neither the slow window's answer nor its own
            # older one may place the label, only a new answer for it.
            other = Target(wine, *LOWER_CARET)
            old_caret = self.wait_beside_target(wine, other, 'beside the second target')
            old_label = shown(wine)['rect']
            new_label = moved(old_label, *FAR_MOVE)
            count = len(slow.ticks('asked'))
            watch = Watch(wine, SLOW + 3000)
            # Each window takes the front itself, at once: from the other one straight to the next.
            wine.probe('post', slow.handle, WM_COME_FORWARD, 0, 0)
            asked = slow.next_asked(count)
            wine.probe('post', other.handle, WM_MOVE_CARET, *FAR_MOVE,
                       ';', 'post', other.handle, WM_COME_FORWARD, 0, 0)
            scenes = watch.scenes()
            switched = first(scenes, lambda s: s['foreground'] == int(other.handle, 16), asked)
            self.assertIsNotNone(switched, 'the second target never came back to the front: %r' % scenes)
            self.assertLess(switched['time'] - asked, SLOW, 'the focus moved after the answer')
            new_caret = other.moves()[-1][0]
            # The tick after the focus move may come a tick's time after the watch saw it.
            later = from_time(scenes, switched['time'] + TICK_GAP)
            misplaced = [s for s in later if s['label'] not in (None, new_label)]
            self.assertFalse(misplaced, 'the focus came back to a window whose caret had moved from %r to %r '
                             'while the window %s (caret %r) was asked: expected the label hidden, then at %r '
                             '(it was at %r); seen %s' % (old_caret, new_caret, slow.handle, slow_caret, new_label,
                                                          old_label, timeline(scenes, switched['time'])))
            self.assertEqual(later[-1]['label'], new_label, 'the label beside the moved caret %r: %s'
                             % (new_caret, timeline(scenes, switched['time'])))

        with self.subTest('Exit while an answer is pending'):
            count = len(slow.ticks('asked'))
            wine.probe('foreground', slow.handle)
            asked = slow.next_asked(count)
            result = wine.probe('postwait', 'main', rig.WM_COMMAND, rig.IDM_EXIT, 0, 10000, check=False)
            self.assertEqual(result.rc, 0, 'the program did not end within 10 s of Exit: %r' % result.lines)
            posted = int(result.value('posted').split()[-1])
            self.assertLess(posted - asked, SLOW, 'Exit came after the answer')
            self.assertLessEqual(result.number('ended'), EXIT_WITHIN, 'Exit %d ms into a %d ms answer took %d ms, '
                                 'expected at most %d' % (posted - asked, SLOW, result.number('ended'),
                                                          EXIT_WITHIN))
            self.assertEqual(result.number('exitcode'), 0, 'exit code')
            self.assertEqual(program.wait_exit(10), 0)
            self.assert_cursors_given_back(program)

    @staticmethod
    def tick_times(program):
        return [round(tick.time * 1000) for tick in poll_ticks(program)]

    def assert_cursors_given_back(self, program):
        events = program.events()
        destroyed = [i for i, e in enumerate(events) if isinstance(e, rig.WindowMessage) and
                     e.message == 'WM_DESTROY' and e.hwnd == program.hwnd]
        restored = [i for i, e in enumerate(events) if isinstance(e, rig.RelayCall) and is_restore(e)][1:]
        self.assertEqual(len(later_restores(program)), 1, 'one restore at the exit; trace in %s' % program.trace_path)
        self.assertTrue(destroyed and restored[0] > destroyed[0], 'the cursors are restored after the window is '
                        'gone; trace in %s' % program.trace_path)


class AskedWhenItCanHaveMoved(CaretThreadCase):
    def test_idle_a_move_of_its_own_and_typing(self):
        wine = self.prefix(desktop=True)
        target = Target(wine, *CARET)
        wine.probe('foreground', target.handle)
        _, program = self.start(wine)
        caret = self.wait_beside_target(wine, target, 'beside the accessible caret')
        label = shown(wine)['rect']

        with self.subTest('nothing typed'):
            time.sleep(1)
            since = int(wine.probe('tick').value('tick'))
            queries = len(target.ticks('query'))
            time.sleep(IDLE / 1000 + 0.3)
            asked = [t for t in target.ticks('asked') if since < t <= since + IDLE]
            self.assertLessEqual(len(asked), IDLE_QUESTIONS, 'with nothing typed for %d ms the caret was asked %d '
                                 'times, expected at most %d' % (IDLE, len(asked), IDLE_QUESTIONS))
            self.assertEqual(len(target.ticks('query')), queries, 'the caret object was asked for again while the '
                             'focus stayed: %r' % target.output.lines[-6:])

        with self.subTest('a move the window made itself'):
            watch = Watch(wine, MOVE_FOLLOWED + 2000)
            count = len(target.moves())
            wine.probe('post', target.handle, WM_MOVE_CARET, 2 * CARET_STEP, 0)
            moves = rig.wait_until(lambda: target.moves()[count:], timeout=5)
            self.assertTrue(moves, 'the target did not move its caret')
            caret, when = moves[0]
            label = moved(label, 2 * CARET_STEP, 0)
            scenes = watch.scenes()
            followed = first(scenes, lambda s: s['label'] == label, when)
            self.assertTrue(followed and followed['time'] - when <= MOVE_FOLLOWED,
                            'the caret moved to %r with no input: expected the label at %r within %d ms, seen %s'
                            % (caret, label, MOVE_FOLLOWED, timeline(scenes, when)))
            self.assert_beside({'rect': followed['label']}, caret, 'after a move the window made itself')

        with self.subTest('typing'):
            text = 'abcdef'
            watch = Watch(wine, 400 * len(text) + 2500)
            count = len(target.moves())
            self.display.xdotool('type', '--delay', 400, text)
            moves = rig.wait_until(lambda: len(target.moves()) >= count + len(text) and target.moves()[count:],
                                   timeout=10)
            self.assertTrue(moves, 'typing %r moved the caret %d times: %r'
                            % (text, len(target.moves()) - count, target.output.lines[-6:]))
            scenes = watch.scenes()
            seen = [s['label'] for s in scenes]
            for step, (caret, when) in enumerate(moves, 1):
                wanted = moved(label, step * CARET_STEP, 0)
                self.assertIn(wanted, seen, 'typing character %d moved the caret to %r: expected the label at %r,'
                              ' seen %s' % (step, caret, wanted, timeline(scenes, moves[0][1])))
            self.assert_beside({'rect': seen[-1]}, moves[-1][0], 'after typing')

        with self.subTest('one caret object for all the questions'):
            queries, asked = target.ticks('query'), target.ticks('asked')
            self.assertEqual(len(queries), 1, '%d OBJID_CARET queries for %d accLocation calls while the focus '
                             'stayed; expected one' % (len(queries), len(asked)))
            self.assertGreaterEqual(len(asked), 1 + len(text), 'accLocation calls')
        self.assertEqual(program.close(), 0)


class EndedTarget(CaretThreadCase):
    def test_the_target_ends_while_its_object_is_kept(self):
        wine = self.prefix(desktop=True)
        notepad, _, notepad_caret = self.notepad(wine)
        program = self.start_traced(wine)
        # Each ends the target's process as a crash does: between two questions, or inside an
        # accLocation call (which then gets no answer).
        for how, message in (('between two questions', WM_END_NOW), ('inside a question', WM_END_IN_CALL)):
            with self.subTest(how):
                target = Target(wine, *CARET)
                wine.probe('foreground', target.handle)
                self.wait_beside_target(wine, target, 'before the target ends %s' % how)
                where = shown(wine)['rect']
                wine.probe('post', target.handle, message, 0, 0)
                self.assertTrue(target.ended(), 'the target did not end %s: %r' % (how, target.output.lines[-4:]))
                if message == WM_END_IN_CALL:
                    self.assertEqual(target.output.lines[-1].split()[0], 'asked', 'ended inside a question')
                self.assertTrue(rig.wait_until(lambda: (shown(wine) or {}).get('rect') != where, timeout=2),
                                'the label still shows at %r 2 s after the target ended %s' % (where, how))
                wait_ticks(self, program, 10)
                self.send_command(wine, rig.IDM_AS_SYMBOLS, 'after the target ended %s' % how)
                self.send_command(wine, rig.IDM_AS_FLAGS, 'after the target ended %s' % how)
                wine.probe('foreground', '0x%x' % notepad)
                self.wait_beside(wine, notepad_caret, "beside Notepad's caret after the target ended %s" % how)

        # The thread that lost its object still asks a new window.
        target = Target(wine, *LOWER_CARET)
        wine.probe('foreground', target.handle)
        self.wait_beside_target(wine, target, 'beside a new target after the others ended')
        self.assertEqual(program.close(), 0)


if __name__ == '__main__':
    rig.main()
