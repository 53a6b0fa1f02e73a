#!/usr/bin/env python3
"""Wine's warnings about the running program, read as a checked build of
Windows would be: Wine warns where a program hands it something that Windows
would refuse or read differently. The program goes through its main paths
with every channel's warnings and fixmes on (WINEDEBUG=warn+all,fixme+all,
errors as always): its tray icon with tip and balloon, the tray menu with its
Options and Language popups, each option switched on and off, the Hot Keys
and About dialogs, the label beside Notepad's caret, Exit. Every warn,
fixme or err line of the program's own process must be on the list below,
each entry with its reason; the lines of Wine's other processes (the
desktop, Notepad, the probe) are not the program's.
"""
import re
import time

import rig

VK_ESCAPE, VK_RIGHT, VK_DOWN = 0x1B, 0x27, 0x28
IDCANCEL = 2
LABEL_CLASS = 'Oru Text Cursor Window Class'

# time:pid:tid:class:channel:function text, as +timestamp and +pid write it.
_LINE = re.compile(r'^\d+\.\d+:([0-9a-f]{4,8}):[0-9a-f]{4,8}:(err|warn|fixme):(\S+?):(.*)$')

# The lines that are not the program's fault: (pattern, reason). A pattern
# matches "channel:function text" from its start.
EXPECTED = [
    # What the program is asked to do.
    (r'systray:Shell_NotifyIconA Invalid cbSize \(152\) - using only Win95 fields \(size=88\)$',
     'the tray icon is added and updated with the 152-byte record the program is specified to send; '
     'Windows XP and later read it as the Windows 95 record, as Wine does'),
    (r'system:NtUserSystemParametersInfo Unknown action: 4174$',
     'the input scope query (SPI_GETTHREADLOCALINPUTSETTINGS, 0x104E), asked on every version: '
     'Windows before 8 does not know it either, and the program then does as there'),
    # Limits of Wine that the platform notes describe.
    (r"win:NtUserGetKeyboardLayout couldn't return keyboard layout for thread [0-9a-f]+$",
     "Wine gives no other thread's keyboard layout (every thread follows the process locale); "
     'the program asks for it every tick'),
    (r'cursor:SetSystemCursor \([0-9A-Fa-f]+,00007f01\),stub!$',
     'SetSystemCursor is a stub in Wine: it returns 1 and changes nothing (7F01: the I-beam, the '
     'only cursor the program replaces)'),
    (r'system:NtUserSystemParametersInfo Unimplemented action: 87 \(SPI_SETCURSORS\)$',
     "SPI_SETCURSORS, which gives the user's cursors back, is not implemented in Wine"),
    (r'imm:(ImeSetActiveContext|ImmReleaseContext) \([0-9a-f, ]+\): stub$',
     "Wine's input method stubs, run when a window of the program gets the focus"),
    (r'gdi:handle_entry invalid handle 0x1$',
     "Wine's common controls painting a control's frame in the dialogs: WM_NCPAINT's region 1 "
     '(the whole window) handed on to GetDCEx as a region'),
    # Wine's environment.
    (r'virtual:free_ranges_insert_view range 0x[0-9a-f]+ - 0x[0-9a-f]+ is already mapped$',
     "Wine's loader reserving the address space at the start"),
    (r'globalmem:KernelBaseGetGlobalData semi-stub!$', "Wine's kernelbase at the start"),
    (r'file:NtCreateFile L"[^"]*\.(dll|drv|exe16|drv16)" not found',
     "the libraries Wine's loader looks for in the program's folder and on the path before its "
     'own: its own imports, those of its libraries, and as Windows 95 its 16-bit kernel and drivers'),
    (r'module:LdrGetProcedureAddress "__wine_spec_main_module" \(ordinal 0\) not found in L"[^"]*16"$',
     "Wine 10 loading its own 16-bit kernel and drivers, as Windows 95"),
    (r'file:NtCreateFile L"[^"]*fonts" not found', "Wine's search for its fonts folder"),
    (r'font:', "Wine's own fonts in the prefix, which its font code reads at the first text"),
    (r'(x11drv|cursor|keyboard):(load_xinerama|get_work_area|X11DRV_|x11drv_xinput2_)',
     "the test's X server (Xvfb): no Xinerama, XInput2 or Xcursor, no work-area hints, and its "
     'keyboard map'),
    (r'x11drv:window_configure_notify Ignoring window 0x[0-9a-f]+/[0-9a-f]+ (no-op|old) config ',
     "Wine 10's X11 driver passing over an X server event that changes nothing about a window, or "
     'that an event of its own has already overtaken (as the X server happens to order them)'),
    (r'(vulkan:(vulkan_init_once|d3dkmt_init_vulkan) |system:lock_display_devices Failed to find any vulkan GPU$)',
     'no Vulkan library or GPU on the test machine, which the display code of Wine 10 looks for'),
]


class WineWarnings(rig.TestCase):
    screen = '800x600'

    def open_tray_menu(self, wine, program, popup_keys=()):
        """Opens the tray menu, then a popup of it by the keys, and closes them all."""
        wine.probe('cursorpos', 400, 330)
        program.post(rig.WM_TRAY_CALLBACK, 1, rig.WM_RBUTTONUP)
        wine.probe('wait', 'menu', 10000)
        levels = 1
        if popup_keys:
            wine.probe('keys', 'menu', *popup_keys)
            self.assertTrue(rig.wait_until(lambda: len(wine.visible_rects('#32768')) == 2, timeout=10),
                            'the popup did not open')
            levels = 2
        for _ in range(levels):
            wine.probe('keys', 'menu', VK_ESCAPE, check=False)
            time.sleep(0.3)
        wine.probe('gone', 'menu', 5000)

    def open_and_cancel(self, wine, program, command, title):
        program.command(command)
        dialog = 'dialog:' + title
        wine.probe('wait', dialog, 10000)
        time.sleep(0.5)
        wine.probe('post', dialog, rig.WM_COMMAND, IDCANCEL, 0)
        wine.probe('gone', dialog, 5000)

    def program_lines(self, program, pid):
        """[(class, 'channel:function text')] of the program's own process."""
        lines = []
        for line in program.trace_text().splitlines():
            match = _LINE.match(line)
            if match and int(match.group(1), 16) == pid:
                lines.append((match.group(2), '%s:%s' % (match.group(3), match.group(4))))
        return lines

    def walk(self, version, section, caret):
        """Runs the program through its main paths; returns [(class, 'channel:function text')]
        of its process."""
        wine = self.prefix(version=version, desktop=True)
        app = wine.install()
        app.write_ini('[%s]\r\nFlags=7\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\nLangFile=\r\n' % section)
        program = wine.start(app, warnings=True)
        pid = [w['pid'] for w in wine.windows() if w['class'] == rig.MAIN_CLASS][0]
        time.sleep(1.5)   # the tray icon, its tip and the start-up balloon

        # The tray menu, and its Options and Language popups.
        self.open_tray_menu(wine, program)
        self.open_tray_menu(wine, program, [VK_DOWN] * 5 + [VK_RIGHT])
        self.open_tray_menu(wine, program, [VK_DOWN] * 6 + [VK_RIGHT])

        # Every option on and off, the display mode both ways, a language file and back.
        for command in (rig.IDM_OTHER_LANGUAGES, rig.IDM_CAPS_LOCK, rig.IDM_TEXT_CURSOR, rig.IDM_AS_SYMBOLS,
                        rig.IDM_AS_FLAGS, rig.IDM_ENABLE, rig.IDM_AUTOSTART, rig.IDM_LANG_FIRST):
            self.assertEqual(1, program.send(rig.WM_COMMAND, command), command)
            time.sleep(0.3)
        for command in (rig.IDM_OTHER_LANGUAGES, rig.IDM_CAPS_LOCK, rig.IDM_TEXT_CURSOR, rig.IDM_ENABLE,
                        rig.IDM_AUTOSTART, rig.IDM_LANG_DEFAULT):
            self.assertEqual(1, program.send(rig.WM_COMMAND, command), command)
            time.sleep(0.3)

        self.open_and_cancel(wine, program, rig.IDM_HOTKEYS, 'Hot Keys')
        self.open_and_cancel(wine, program, rig.IDM_ABOUT, 'About Oru Quelt')

        if caret:
            # The label beside Notepad's caret.
            self.assertEqual(1, program.send(rig.WM_COMMAND, rig.IDM_TEXT_CURSOR))
            wine.run_background('notepad.exe')
            notepad = wine.probe('wait', 'class:Notepad', 20000).handle()
            wine.probe('foreground', '0x%x' % notepad)
            focus = int(wine.probe('guithread').value('focus'), 16)
            wine.probe('chars', '0x%x' % focus, 'Hello')
            self.assertTrue(rig.wait_until(lambda: self.label_shown(wine), timeout=10),
                            'the label did not show beside the caret')
            time.sleep(1)

        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())
        self.assertIn(section, app.ini_sections(), 'the settings file was read and written')
        return self.program_lines(program, pid), program.trace_path

    def label_shown(self, wine):
        found = wine.probe('info', 'class:' + LABEL_CLASS, check=False)
        return found.rc == 0 and found.number('visible') == 1

    def assert_explained(self, lines, trace_path):
        self.assertTrue(lines, 'no warning at all from the program: is the trace on?')
        counts = {}
        for kind, text in lines:
            if not any(re.match(pattern, text) for pattern, _ in EXPECTED):
                counts['%s:%s' % (kind, text)] = counts.get('%s:%s' % (kind, text), 0) + 1
        self.assertEqual([], ['%s (x%d)' % (line, n) for line, n in counts.items()],
                         'warnings of the program that the list does not explain (trace: %s)' % trace_path)

    def test_main_paths_as_windows_7(self):
        # Wine's default version; the label beside the caret needs Windows 98 or NT 4.0 SP3.
        self.assert_explained(*self.walk(None, 'WindowsVista', caret=True))

    def test_main_paths_as_windows_95(self):
        # One-line tips, no balloon, no label beside the caret.
        self.assert_explained(*self.walk('win95', 'Windows95', caret=False))

if __name__ == '__main__':
    rig.main()
