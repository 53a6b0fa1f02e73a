#!/usr/bin/env python3
"""Checks the release package: check_package.py ZIP"""
import sys
import unittest
import zipfile

REQUIRED_LANGUAGES = ["russian", "ukrainian", "german", "french", "spanish", "polish"]


class Package(unittest.TestCase):
    path = None

    def setUp(self):
        with zipfile.ZipFile(self.path) as z:
            self.names = z.namelist()
            self.readme = z.read("OruQuelt-1.76/ReadMe.txt") if "OruQuelt-1.76/ReadMe.txt" in self.names else b""

    def test_contents(self):
        expected = ["OruQuelt-1.76/OruQuelt.exe", "OruQuelt-1.76/ReadMe.txt"] + \
                   ["OruQuelt-1.76/%s.lng" % name for name in REQUIRED_LANGUAGES]
        missing = [n for n in expected if n not in self.names]
        self.assertEqual(missing, [], "files missing from the package")
        stray = [n for n in self.names if not n.startswith("OruQuelt-1.76/")
                 or n.count("/") != 1]
        self.assertEqual(stray, [], "everything lies in one folder")

    def test_readme_for_windows_users(self):
        text = self.readme.decode("ascii")
        self.assertNotIn("\n", text.replace("\r\n", ""), "CRLF line ends for Notepad")
        for words in ("OruQuelt.ini", "Start wth Windows", "Exit", "Delete the folder", "80486"):
            self.assertIn(words, text)


if __name__ == "__main__":
    Package.path = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
