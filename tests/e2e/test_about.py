#!/usr/bin/env python3
"""The About dialog of the running program, opened by the About command, on a
Wine desktop that fills the X display. The pointer and its buttons are real
(xdotool moves and presses them); the addresses the dialog opens show in the relay
trace of ShellExecuteA, which prints its texts.
"""
import re
import time

import rig

VK_RETURN, VK_ESCAPE = 0x0D, 0x1B
IDCANCEL = 2
TITLE = 'About Oru Quelt'
_OPENED = re.compile(r'Call shell32\.ShellExecuteA\(([0-9a-f]+),[0-9a-f]+ "open",[0-9a-f]+ "([^"]*)",'
                     r'00000000,00000000,00000003\)')


class AboutDialog(rig.TestCase):
    screen = '800x600'

    def start_program(self, lang_file=''):
        wine = self.prefix(version='winxp', desktop=True)
        app = wine.install()
        app.write_ini('[WindowsXP]\r\nFlags=3\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\nLangFile=%s\r\n' % lang_file)
        program = wine.start(app, relay=('shell32.ShellExecuteA',), relay_from=('OruQuelt.exe',))
        return wine, app, program

    def open_about(self, wine, program, title):
        program.command(rig.IDM_ABOUT)
        wine.probe('wait', 'dialog:' + title, 10000)
        return 'dialog:' + title

    def controls(self, wine, target):
        """{control id: text} of the dialog's children (the two unnamed statics share 65535)."""
        return {int(words[0]): rig.unquote(words[-1]) for words in wine.probe('texts', target).words('control')}

    def opened(self, program):
        """[(owner hwnd, address)] that the program asked the shell to open, in order."""
        return [(int(m.group(1), 16), m.group(2)) for m in _OPENED.finditer(program.trace_text())]

    def tooltip(self, wine, pid):
        tips = [w for w in wine.windows() if w['class'] == 'tooltips_class32' and w['pid'] == pid]
        return tips[0] if tips else None

    def test_built_in_texts_links_drag_and_keys(self):
        wine, app, program = self.start_program()
        dialog = self.open_about(wine, program, TITLE)
        info = wine.probe('info', dialog)
        self.assertEqual('#32770', rig.unquote(info.value('class')))
        pid = int(info.value('pid'))
        texts = self.controls(wine, dialog)
        site, forum = rig.resource_text('ORU_SITE_HOST'), rig.resource_text('ORU_FORUM_HOST')
        self.assertEqual('Oru Quelt ' + rig.project_version(), texts[1003])
        self.assertEqual('Release Date: ' + rig.resource_text('ORU_RELEASE_DATE'), texts[1006])
        self.assertEqual((site, forum, 'Click Me!!!'), (texts[1004], texts[1005], texts[1007]))

        # The common controls are loaded in the running program: the dialog has its tooltip.
        tip = self.tooltip(wine, pid)
        self.assertIsNotNone(tip, 'no tooltip window in the program')
        self.assertFalse(tip['visible'])

        # The pointer over the site link shows its tip; off the links it goes.
        link = wine.rect(dialog + '@1004')
        self.display.xdotool('mousemove', (link[0] + link[2]) // 2, (link[1] + link[3]) // 2)
        self.assertTrue(rig.wait_until(lambda: self.tooltip(wine, pid)['visible'], timeout=5),
                        'the site link shows no tip')
        # The dialog and its tip, cropped, into the artifacts (and docs/ for the
        # README); the tray's balloon, another tooltip window, stays out.
        self.cropped_screenshot('about', [wine.rect(dialog)] + wine.visible_rects('tooltips_class32', pid))

        # A click on the link opens it.
        self.display.xdotool('click', 1)
        opened = rig.wait_until(lambda: self.opened(program), timeout=5)
        self.assertEqual([('http://' + site)], [address for _, address in opened])
        self.assertEqual(wine.probe('find', dialog).handle(), opened[0][0], 'the dialog owns the shell call')

        version = wine.rect(dialog + '@1003')
        self.display.xdotool('mousemove', version[0] + 4, version[1] + 4)
        self.assertTrue(rig.wait_until(lambda: not self.tooltip(wine, pid)['visible'], timeout=5),
                        'the tip stays off the links')

        # A press elsewhere, the version label included, drags the dialog.
        before = wine.rect(dialog)
        self.display.xdotool('mousedown', 1)
        for _ in range(5):
            self.display.xdotool('mousemove_relative', '--', 8, 6)
            time.sleep(0.1)
        self.display.xdotool('mouseup', 1)
        after = rig.wait_until(lambda: wine.rect(dialog) != before and wine.rect(dialog), timeout=5)
        self.assertEqual([before[0] + 40, before[1] + 30, before[2] + 40, before[3] + 30], after)
        self.assertEqual(1, len(self.opened(program)), 'the drag opened an address')

        # Enter is the Click Me button: the site opens and the dialog stays.
        wine.probe('keys', dialog, VK_RETURN)
        opened = rig.wait_until(lambda: len(self.opened(program)) == 2 and self.opened(program), timeout=5)
        self.assertEqual('http://' + site, opened[1][1])
        wine.probe('find', dialog)

        # Escape ends it; the program goes on and ends normally.
        wine.probe('keys', dialog, VK_ESCAPE)
        wine.probe('gone', dialog, 5000)
        self.assertIsNone(self.tooltip(wine, pid), 'the tooltip outlived the dialog')
        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())

    def test_language_file_renames_dialog_and_redirects_link(self):
        wine = self.prefix(version='winxp', desktop=True)
        app = wine.install()
        with open(app.unix_path('custom.lng'), 'wb') as f:
            f.write(b'[Strings]\r\n7=Built:\r\n14=Ignored\r\n'
                    b'[About]\r\nCAPTION=Renamed About\r\n1004=example.org/oru\r\n1007=Go!\r\n')
        app.write_ini('[WindowsXP]\r\nFlags=3\r\nHotKeyModifier=0\r\nHotKeyKey=123\r\n'
                      'LangFile=%s\\custom.lng\r\n' % app.folder)
        program = wine.start(app, relay=('shell32.ShellExecuteA',), relay_from=('OruQuelt.exe',))

        dialog = self.open_about(wine, program, 'Renamed About')
        texts = self.controls(wine, dialog)
        self.assertEqual('Built: ' + rig.resource_text('ORU_RELEASE_DATE'), texts[1006])
        self.assertEqual(('example.org/oru', rig.resource_text('ORU_FORUM_HOST'), 'Go!'),
                         (texts[1004], texts[1005], texts[1007]))

        link = wine.rect(dialog + '@1004')
        self.display.xdotool('mousemove', link[0] + 3, (link[1] + link[3]) // 2)
        time.sleep(0.3)
        self.display.xdotool('click', 1)
        opened = rig.wait_until(lambda: self.opened(program), timeout=5)
        self.assertEqual(['http://example.org/oru'], [address for _, address in opened])

        dialog_handle = wine.probe('find', dialog).handle()
        wine.probe('post', '0x%x' % dialog_handle, rig.WM_COMMAND, IDCANCEL, 0)
        wine.probe('gone', dialog, 5000)
        program.command(rig.IDM_EXIT)
        self.assertEqual(0, program.wait_exit())


if __name__ == '__main__':
    rig.main()
