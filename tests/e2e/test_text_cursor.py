#!/usr/bin/env python3
"""The label beside the text cursor, as the running program shows it under
Wine, beside the caret of the window that has the keyboard focus.

Wine's Notepad types into an Edit control, which has a system caret: the
probe brings Notepad to the foreground (SetForegroundWindow from another
process of the prefix), posts WM_CHAR to its focus to type, and reads the
foreground thread's focus and caret (GetGUIThreadInfo) as the program does.
The caret target (tests/e2e/caret_target) is a window with no system caret
that tells its caret only to the accessible caret query, as browsers do:
Wine's AccessibleObjectFromWindow sends it WM_GETOBJECT across processes, and
the target prints each rectangle its accLocation gives. The label is a
window of the program's own class; where it stands, its styles and whether it
shows are read from outside, and what it shows from the screen's pixels in
its rectangle: the label, in the tooltip colours of the prefix's scheme
(GetSysColor, asked by the probe), opaque to its edges.

Every thread's layout follows the process locale under Wine, so the prefix's
locale chooses the language of Notepad's thread; the prefix's LogPixels value
its display scale."""
import time

import rig

LABEL_CLASS = 'Oru Text Cursor Window Class'
WS_POPUP, WS_VISIBLE, WS_CLIPSIBLINGS = 0x80000000, 0x10000000, 0x04000000
WS_EX_TOPMOST, WS_EX_TRANSPARENT, WS_EX_TOOLWINDOW = 0x8, 0x20, 0x80
WS_EX_LAYERED, WS_EX_NOACTIVATE = 0x80000, 0x08000000
WM_NCACTIVATE, WM_SYSCOMMAND, SC_KEYMENU = 0x0086, 0x0112, 0xF100
SM_CYCAPTION, SM_CYFRAME = 4, 33
VK_ESCAPE = 0x1B
GUI_INMOVESIZE, GUI_INMENUMODE = 0x2, 0x4
DESKTOP = 'HKCU\\Control Panel\\Desktop'
COLOURS = 'HKCU\\Control Panel\\Colors'
COLOR_INFOTEXT, COLOR_INFOBK = 23, 24
NEAR = 6            # the label's nearest edge lies within this many pixels of the caret
SETTLE = 1.5        # seconds: fifteen poll ticks


def settings_text(section='', text_cursor='1', flags=3, other_languages='0', caps_lock='0'):
    head = '[%s]\r\n' % section if section else ''
    return ('%sFlags=%d\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\nLangFile=\r\nOtherLanguages=%s\r\n'
            'CapsLock=%s\r\nTextCursor=%s\r\n' % (head, flags, other_languages, caps_lock, text_cursor))


def label_window(wine):
    """The label window (hwnd, pid, visible, style, exstyle, rect), or None while there is none."""
    result = wine.probe('info', 'class:' + LABEL_CLASS, check=False)
    if result.rc != 0:
        return None
    return {'hwnd': result.handle(), 'pid': result.number('pid'), 'visible': result.number('visible') == 1,
            'style': result.number('style'), 'exstyle': result.number('exstyle'),
            'rect': [int(n) for n in result.value('rect').split()]}


def shown(wine):
    """The label window while it shows, else None."""
    found = label_window(wine)
    return found if found and found['visible'] else None


def label_colours(wine):
    """The scheme's tooltip colours, as the screen's pixels give them: the label's fill and frame."""
    def colour(index):
        return bytes.fromhex(wine.probe('syscolor', index).value('syscolor').split()[1])
    return {'fill': colour(COLOR_INFOBK), 'frame': colour(COLOR_INFOTEXT)}


def gui_thread(wine):
    """The foreground window and its thread's GUI_* flags, focus and caret on the screen."""
    result = wine.probe('guithread')
    caret = result.value('caret')
    return {'foreground': int(result.value('foreground'), 16), 'flags': int(result.value('flags'), 16),
            'focus': int(result.value('focus'), 16),
            'caret': None if caret == 'none' else [int(n) for n in caret.split()]}


def gap(box, caret):
    """How far apart two rectangles are (0 when they touch), and whether they overlap."""
    dx = max(caret[0] - box[2], box[0] - caret[2], 0)
    dy = max(caret[1] - box[3], box[1] - caret[3], 0)
    overlap = box[0] < caret[2] and caret[0] < box[2] and box[1] < caret[3] and caret[1] < box[3]
    return max(dx, dy), overlap


def beside(box, caret):
    distance, overlap = gap(box, caret)
    return distance <= NEAR and not overlap


def moved(box, dx, dy):
    return [box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy]


class Typing(rig.TestCase):
    """Shared steps: Notepad in front with text typed, the program started with a settings file."""

    def notepad(self, wine, text='Hello'):
        """Starts Notepad, brings it to the front and types TEXT; returns (its window, its Edit, the caret)."""
        wine.run_background('notepad.exe')
        window = wine.probe('wait', 'class:Notepad', 20000).handle()
        wine.probe('foreground', '0x%x' % window)
        before = gui_thread(wine)
        self.assertIsNotNone(before['caret'], "Notepad's Edit shows no caret: %r" % before)
        wine.probe('chars', '0x%x' % before['focus'], text)
        typed = rig.wait_until(lambda: gui_thread(wine)['caret'] not in (None, before['caret']) and
                               gui_thread(wine)['caret'], timeout=10)
        self.assertTrue(typed, 'typing did not move the caret')
        return window, before['focus'], typed

    def start(self, wine, **settings):
        app = wine.install()
        app.write_ini(settings_text(**settings))
        return app, wine.start(app)

    def wait_shown(self, wine, why):
        found = rig.wait_until(lambda: shown(wine), timeout=10)
        self.assertTrue(found, 'the label did not show %s' % why)
        return found

    def wait_hidden(self, wine, why):
        self.assertTrue(rig.wait_until(lambda: not shown(wine), timeout=10), 'the label still shows %s' % why)

    def assert_stays_hidden(self, wine, why):
        for _ in range(3):
            time.sleep(SETTLE / 3)
            self.assertIsNone(shown(wine), 'the label shows %s' % why)

    def assert_beside(self, found, caret, why=''):
        distance, overlap = gap(found['rect'], caret)
        self.assertFalse(overlap, 'the label %r covers the caret %r %s' % (found['rect'], caret, why))
        self.assertLessEqual(distance, NEAR, 'the label %r is %d pixels from the caret %r %s'
                             % (found['rect'], distance, caret, why))

    def wait_beside(self, wine, caret, why):
        """Waits until the label shows beside CARET; returns it."""
        self.wait_shown(wine, why)
        rig.wait_until(lambda: shown(wine) and beside(shown(wine)['rect'], caret), timeout=5)
        found = shown(wine)
        self.assertIsNotNone(found, 'the label went again %s' % why)
        self.assert_beside(found, caret, why)
        return found

    def assert_label(self, wine, found, why):
        """The label on the screen is opaque to its edges: the frame all round, the fill in
        the ring inside it (where the page would show through anything less), the tag or flag within."""
        colours = label_colours(wine)
        left, top, right, bottom = found['rect']
        width, height = right - left, bottom - top
        data = self.display.pixels(found['rect'])
        self.assertEqual(len(data), 3 * width * height, 'the pixels of %r %s' % (found['rect'], why))
        pixel = [[data[3 * (y * width + x):3 * (y * width + x) + 3] for x in range(width)] for y in range(height)]

        def ring(inset):
            return [pixel[y][x] for y in range(inset, height - inset) for x in range(inset, width - inset)
                    if min(x - inset, y - inset, width - 1 - inset - x, height - 1 - inset - y) == 0]

        for inset, part in ((0, 'frame'), (1, 'fill')):
            seen = ring(inset)
            wrong = [p.hex() for p in seen if p != colours[part]]
            self.assertTrue(not wrong, 'the label %r %s: %d of the %d pixels %s from the edge are not the %s '
                             '%s, but %s' % (found['rect'], why, len(wrong), len(seen), inset, part,
                                             colours[part].hex(), sorted(set(wrong))[:4]))
        within = [pixel[y][x] for y in range(2, height - 2) for x in range(2, width - 2)]
        drawn = [p for p in within if p != colours['fill']]
        self.assertGreater(len(drawn), len(within) // 4, 'the tag or flag on the label %r %s: %d of %d pixels'
                           % (found['rect'], why, len(drawn), len(within)))

    def own_scheme(self, wine):
        """Sets tooltip colours of the test's own before the prefix's first Wine process: a dark fill,
        unlike the white of the page and of Wine's scheme, shows where the label is not opaque."""
        wine.set_reg(COLOURS, 'InfoWindow', '40 72 80')
        wine.set_reg(COLOURS, 'InfoText', '216 152 32')
        self.assertEqual(label_colours(wine), {'fill': bytes((40, 72, 80)), 'frame': bytes((216, 152, 32))})

    def snapshot(self, wine):
        """Where the label stands and the screen's pixels there."""
        found = shown(wine)
        return None if found is None else (tuple(found['rect']), self.display.pixels(found['rect']))


class BesideNotepad(Typing):
    def test_off_by_default_no_label_window_ever(self):
        wine = self.prefix(desktop=True)
        self.notepad(wine)
        app = wine.install()
        program = wine.start(app)
        for _ in range(4):
            time.sleep(SETTLE / 4)
            self.assertEqual(wine.probe('count', LABEL_CLASS).number('count'), 0,
                             'a window of the label class exists with the option off')
        wine.probe('chars', '0x%x' % gui_thread(wine)['focus'], ' there')
        time.sleep(SETTLE)
        self.assertEqual(wine.probe('count', LABEL_CLASS).number('count'), 0, 'after typing')
        self.assertEqual(program.close(), 0)
        self.assertNotIn('TextCursor', dict(app.ini_sections().get('', [])), 'the key is not written while off')

    def test_beside_the_caret_follows_typing_and_never_takes_the_focus(self):
        wine = self.prefix(desktop=True, locale='ru_RU.UTF-8')
        window, edit, caret = self.notepad(wine, 'Привет')
        app, program = self.start(wine)
        found = self.wait_beside(wine, caret, "beside Notepad's caret")

        self.assertEqual(found['pid'], wine.probe('info', 'main').number('pid'), "the program's own window")
        self.assertEqual(found['style'] & ~(WS_VISIBLE | WS_CLIPSIBLINGS), WS_POPUP,
                         'styles 0x%08x: WS_POPUP alone (the system adds WS_CLIPSIBLINGS)' % found['style'])
        wanted = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TRANSPARENT
        self.assertEqual(found['exstyle'], wanted, 'extended styles 0x%08x, expected 0x%08x'
                         % (found['exstyle'], wanted))
        now = gui_thread(wine)
        self.assertEqual((now['foreground'], now['focus']), (window, edit), "the foreground and focus stay Notepad's")
        self.assert_label(wine, found, 'beside the caret')
        self.readme_screenshot(wine, window, caret, found)

        # Typing moves the caret; the label moves with it by as much.
        for text in (', мир', ' и всё'):
            wine.probe('chars', '0x%x' % edit, text)
            after = rig.wait_until(lambda: gui_thread(wine)['caret'] != caret and gui_thread(wine)['caret'])
            self.assertTrue(after, 'typing %r did not move the caret' % text)
            dx, dy = after[0] - caret[0], after[1] - caret[1]
            expected = moved(found['rect'], dx, dy)
            self.assertTrue(rig.wait_until(lambda: shown(wine) and shown(wine)['rect'] == expected, timeout=5),
                            'the caret moved by %d, %d: label %r, expected %r'
                            % (dx, dy, shown(wine) and shown(wine)['rect'], expected))
            caret, found = after, shown(wine)
            self.assert_beside(found, caret, 'after typing %r' % text)
            self.assert_label(wine, found, 'after typing %r' % text)
        now = gui_thread(wine)
        self.assertEqual((now['foreground'], now['focus']), (window, edit), 'after typing')

        # Disable and the option hide it; each switched back, it returns where it was.
        for command, what in ((rig.IDM_ENABLE, 'disabled'), (rig.IDM_TEXT_CURSOR, 'with the option off')):
            with self.subTest(what):
                program.command(command)
                try:
                    self.wait_hidden(wine, what)
                    self.assert_stays_hidden(wine, what)
                finally:
                    program.command(command)
                again = self.wait_shown(wine, 'switched back from %s' % what)
                self.assertEqual(again['rect'], found['rect'])
        self.assertEqual(program.close(), 0)
        self.assertEqual(dict(app.ini_sections()[''])['TextCursor'], '1')

    def readme_screenshot(self, wine, window, caret, found):
        # Wine leaves Notepad's caption drawn inactive although it is the foreground window, as
        # GetGUIThreadInfo says: WM_NCACTIVATE draws it the way Windows draws the foreground's.
        wine.probe('send', '0x%x' % window, WM_NCACTIVATE, 1, 0)
        left, top = wine.rect('0x%x' % window)[:2]
        # Taken while the blinking caret shows (black over the white page), when it does in time.
        rig.wait_until(lambda: b'\x00\x00\x00' in self.display.pixels(caret), timeout=2, interval=0.05)
        box = [left, top, found['rect'][2] + 150, found['rect'][3] + 36]
        self.cropped_screenshot('text-cursor', [box], margin=0)

    def test_hidden_in_a_menu_a_move_loop_and_the_programs_own_dialog(self):
        wine = self.prefix(desktop=True)
        window, edit, caret = self.notepad(wine)
        _, program = self.start(wine)
        notepad = '0x%x' % window

        def in_state(flag):
            return lambda: gui_thread(wine)['flags'] & flag

        def in_dialog():
            now = gui_thread(wine)
            return now['foreground'] == wine.probe('find', 'dialog:Hot Keys', check=False).handle() and now['caret']

        def escape(*targets):
            return lambda: [wine.probe('keys', target, VK_ESCAPE, check=False) for target in targets]

        def hold_caption():
            # The left button held on the caption, as when a window is dragged: Wine 10 ends a move
            # begun from the keyboard (the system menu's Move) at the first other message that comes
            # while the button is up, so only a held button keeps the move loop going.
            left, top, right, _ = wine.rect(notepad)
            caption = int(wine.probe('metric', SM_CYFRAME).words('metric')[0][1]) + \
                int(wine.probe('metric', SM_CYCAPTION).words('metric')[0][1]) // 2
            self.display.xdotool('mousemove', (left + right) // 2, top + caption, 'mousedown', 1)

        # Each keeps a system caret in the focus: Notepad's File menu opened as by Alt+F, its window
        # in a move loop (only the thread's flags tell those), and the program's Hot Keys dialog,
        # whose hot key field has a caret of its own.
        states = (('in a menu', lambda: wine.probe('post', notepad, WM_SYSCOMMAND, SC_KEYMENU, ord('f')),
                   in_state(GUI_INMENUMODE), escape('menu', notepad)),
                  ('moving a window', hold_caption, in_state(GUI_INMOVESIZE),
                   lambda: self.display.xdotool('mouseup', 1)),
                  ("in the program's own dialog", lambda: program.command(rig.IDM_HOTKEYS),
                   in_dialog, escape('dialog:Hot Keys')))
        for state, enter, entered, leave in states:
            with self.subTest(state):
                self.wait_beside(wine, caret, 'before %s' % state)
                enter()
                self.assertTrue(rig.wait_until(entered, timeout=10), 'not %s: %r' % (state, gui_thread(wine)))
                self.assertIsNotNone(gui_thread(wine)['caret'], 'a caret %s' % state)
                self.wait_hidden(wine, state)
                leave()
                self.assertTrue(rig.wait_until(lambda: not entered(), timeout=10), 'still %s' % state)
                wine.probe('foreground', notepad)
                self.wait_beside(wine, caret, 'after %s' % state)


class Labels(Typing):
    def test_display_mode_and_caps_lock_change_what_it_shows(self):
        wine = self.prefix(desktop=True, locale='ru_RU.UTF-8')
        self.notepad(wine)
        _, program = self.start(wine, flags=3, caps_lock='1')
        self.wait_shown(wine, 'as flags')
        time.sleep(SETTLE / 3)
        flag = self.snapshot(wine)

        # Each change shows another label, and changing back gives the first one again.
        changes = (('as symbols', lambda: program.command(rig.IDM_AS_SYMBOLS),
                    lambda: program.command(rig.IDM_AS_FLAGS)),
                   ('caps lock', lambda: self.assertEqual(wine.probe('capslock').number('capslock'), 1),
                    lambda: self.assertEqual(wine.probe('capslock').number('capslock'), 0)))
        for what, change, back in changes:
            with self.subTest(what):
                change()
                other = rig.wait_until(lambda: self.snapshot(wine) not in (None, flag) and self.snapshot(wine),
                                       timeout=10)
                self.assertTrue(other, 'the label did not change %s' % what)
                self.assertEqual(self.snapshot(wine), other, 'a steady label %s' % what)
                back()
                self.assertTrue(rig.wait_until(lambda: self.snapshot(wine) == flag, timeout=10),
                                'the flag did not come back after %s' % what)
        self.assertEqual(program.close(), 0)


class Carets(Typing):
    def test_the_accessible_caret_and_windows_without_one(self):
        wine = self.prefix(desktop=True)
        window, edit, caret = self.notepad(wine)
        self.start(wine)
        # Arguments of the caret target (its caret in client coordinates, or none) and on which side
        # of that caret the label shows: after it, before it where the screen ends, or not at all.
        # Then what is typed there, each text in turn ('' types nothing): each character moves the
        # target's caret 8 pixels to the right.
        targets = ((('accessible', 20, 30, 1, 16), 'after', ('', 'ab')),
                   (('accessible', 590, 30, 1, 16), 'before', ('',)),
                   (('accessible', 20, 30, 0, 0), None, ()),
                   (('none',), None, ()))
        for args, side, texts in targets:
            with self.subTest(args=args):
                wine.probe('foreground', '0x%x' % window)
                self.wait_beside(wine, caret, "beside Notepad's caret")
                target = wine.run_background(rig.test_program('caret_target.exe'), *args)
                handle = target.wait_line('window')
                wine.probe('foreground', handle)
                now = gui_thread(wine)
                self.assertEqual((now['focus'], now['caret']), (int(handle, 16), None), 'no system caret')
                if side is None:
                    self.wait_hidden(wine, 'over a window with no caret')
                    self.assert_stays_hidden(wine, 'over a window with no caret')
                    if args[0] == 'accessible':
                        self.assertIn('located', [line.split()[0] for line in target.lines],
                                      'the program did not ask the caret')
                    self.close_target(wine, handle)
                    continue
                for text in texts:
                    if text:
                        wine.probe('chars', handle, text)
                    located = rig.wait_until(lambda: self.located(target, args, 8 * len(text)), timeout=5)
                    self.assertTrue(located, 'the caret was not asked: %r' % target.lines[-3:])
                    found = self.wait_beside(wine, located, 'beside the accessible caret %r' % located)
                    if side == 'after':
                        self.assertGreaterEqual(found['rect'][0], located[2], 'after the caret')
                    else:
                        self.assertLessEqual(found['rect'][2], located[0], 'before the caret at the edge')
                    self.assertTrue(0 <= found['rect'][0] and found['rect'][2] <= self.display.width,
                                    'on the screen: %r' % found['rect'])
                self.assertEqual(gui_thread(wine)['foreground'], int(handle, 16), 'the foreground stays')
                self.close_target(wine, handle)

    @staticmethod
    def close_target(wine, handle):
        # Closed, not killed: Wine then gives the foreground back to Notepad at once.
        wine.probe('post', handle, rig.WM_CLOSE, 0, 0)
        wine.probe('gone', handle, 10000)

    @staticmethod
    def located(target, args, step):
        """The target's last answer to accLocation once its caret has moved STEP pixels."""
        answers = [[int(n) for n in line.split()[1:]] for line in target.lines if line.startswith('located ')]
        if not answers or answers[-1][2] - answers[-1][0] != args[3]:
            return None
        first = answers[0]
        return answers[-1] if answers[-1][0] - first[0] == step else None

    def test_a_layout_outside_the_sixteen_only_with_other_languages(self):
        wine = self.prefix(desktop=True, locale='it_IT.UTF-8')
        window, edit, caret = self.notepad(wine)
        self.assertEqual(wine.probe('layout', '0x%x' % window).value('layout'), '0x04100410')
        _, program = self.start(wine, other_languages='0')
        time.sleep(SETTLE)
        self.assert_stays_hidden(wine, 'for Italian with Other Languages off')
        program.command(rig.IDM_OTHER_LANGUAGES)
        self.wait_beside(wine, caret, 'for Italian with Other Languages on')
        program.command(rig.IDM_OTHER_LANGUAGES)
        self.wait_hidden(wine, 'for Italian with Other Languages off again')
        self.assertEqual(program.close(), 0)


class Versions(Typing):
    def test_layered_and_transparent_from_windows_2000_on(self):
        # The label in the tooltip colours of the test's scheme on both lines, the whole rectangle
        # shown with no region on the 95 line.
        wine = self.prefix(desktop=True)
        self.own_scheme(wine)
        window, edit, caret = self.notepad(wine)
        plain = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE
        for version, section, exstyle in (('win98', 'Windows98', plain),
                                          ('win2k', 'Windows2000', plain | WS_EX_LAYERED | WS_EX_TRANSPARENT)):
            with self.subTest(version):
                wine.set_version(version)
                _, program = self.start(wine, section=section)
                found = self.wait_beside(wine, caret, 'as %s' % version)
                self.assertEqual(found['exstyle'], exstyle, 'as %s: extended styles 0x%08x, expected 0x%08x'
                                 % (version, found['exstyle'], exstyle))
                self.assert_label(wine, found, 'as %s' % version)
                now = gui_thread(wine)
                self.assertEqual((now['foreground'], now['focus']), (window, edit))
                self.assertEqual(program.close(), 0)


class DisplayScale(Typing):
    def test_larger_at_each_larger_scale(self):
        # LogPixels 96, 144 and 192 (100, 150 and 200 per cent), set before the prefix's first Wine
        # process: the label is drawn from the cursors' 32-, 48- and 64-pixel images at
        # their size, and stays beside Notepad's caret, whose font grows too.
        sizes = []
        for dpi, label in ((96, (23, 17)), (144, (35, 26)), (192, (44, 32))):
            with self.subTest(dpi=dpi):
                wine = self.prefix(desktop=True)
                wine.set_reg(DESKTOP, 'LogPixels', dpi, 'REG_DWORD')
                self.own_scheme(wine)
                window, edit, caret = self.notepad(wine)
                _, program = self.start(wine)
                found = self.wait_beside(wine, caret, 'at %d dpi' % dpi)
                sizes.append((found['rect'][2] - found['rect'][0], found['rect'][3] - found['rect'][1]))
                self.assertEqual(sizes[-1], label, 'the label at %d dpi' % dpi)
                self.assert_label(wine, found, 'at %d dpi' % dpi)
                self.assertEqual(program.close(), 0)
                wine.close()
        width, height = sizes[0]
        self.assertTrue(8 <= width <= 32 and 8 <= height <= 32, 'at 96 dpi %dx%d' % sizes[0])
        for smaller, larger in zip(sizes, sizes[1:]):
            self.assertTrue(larger[0] > smaller[0] and larger[1] > smaller[1], 'sizes at 96, 144, 192: %r' % sizes)


if __name__ == '__main__':
    rig.main()
