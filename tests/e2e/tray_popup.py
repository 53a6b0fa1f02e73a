"""The tray menu and its Language popup as Wine's +menu channel draws them,
opened the way a user opens them: a right click on the tray icon (the
callback message posted to the main window), then the keyboard. A TestCase
mixes it in; the program must run with channels=('menu',). Standard library
and rig only."""
import time

import rig
from wine_trace import drawn_popups

VK_RETURN, VK_ESCAPE, VK_RIGHT, VK_DOWN = 0x0D, 0x1B, 0x27, 0x28
LANGUAGE_POPUP_DOWNS = 6   # Down presses from the closed selection to "Language"


class TrayPopups:
    def open_language_popup(self, wine, program):
        """Opens the tray menu and its Language popup; returns (tray items,
        Language items) as drawn in this opening."""
        return self.open_popup(wine, program, LANGUAGE_POPUP_DOWNS)

    def open_options_popup(self, wine, program):
        """The same for the Options popup, the item above Language."""
        return self.open_popup(wine, program, LANGUAGE_POPUP_DOWNS - 1)

    def open_popup(self, wine, program, downs):
        start = len(program.trace_text())
        wine.probe('cursorpos', 560, 380)
        program.post(rig.WM_TRAY_CALLBACK, 1, rig.WM_RBUTTONUP)
        wine.probe('wait', 'menu', 10000)
        self.wait_drawn(program, start, 1)
        wine.probe('keys', 'menu', *([VK_DOWN] * downs + [VK_RIGHT]))
        popups = self.wait_drawn(program, start, 2)
        return popups[0], popups[1]

    def choose_language_item(self, wine, language, text):
        """Chooses the item of the open Language popup that shows text, with
        the keyboard: Down from "English" to it, Enter."""
        position = [item.text for item in language].index(text)
        wine.probe('keys', 'menu', *([VK_DOWN] * position + [VK_RETURN]))
        wine.probe('gone', 'menu', 5000)
        time.sleep(0.5)

    def wait_drawn(self, program, start, count, timeout=15):
        deadline = time.monotonic() + timeout
        while True:
            popups = drawn_popups(program.trace_text()[start:])
            if len(popups) >= count:
                time.sleep(0.3)   # let the last drawing finish
                return drawn_popups(program.trace_text()[start:])
            if time.monotonic() > deadline:
                self.fail('%d popup(s) drawn within %d s, %d wanted' % (len(popups), timeout, count))
            time.sleep(0.2)

    def close_menu(self, wine, levels):
        for _ in range(levels):
            wine.probe('keys', 'menu', VK_ESCAPE, check=False)
            time.sleep(0.3)
        wine.probe('gone', 'menu', 5000)
