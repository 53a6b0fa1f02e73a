#!/usr/bin/env python3
"""Checks the release package: check_package.py ZIP VERSION (the project's version)"""
import sys
import unittest
import zipfile

REQUIRED_LANGUAGES = ["russian", "ukrainian", "german", "french", "spanish", "polish"]


class Package(unittest.TestCase):
    path = None
    version = None

    def setUp(self):
        with zipfile.ZipFile(self.path) as z:
            self.names = z.namelist()
            self.folder = "OruQuelt-%s/" % self.version
            readme = self.folder + "ReadMe.txt"
            self.readme = z.read(readme) if readme in self.names else b""

    def test_contents(self):
        expected = [self.folder + "OruQuelt.exe", self.folder + "ReadMe.txt"] + \
                   [self.folder + "%s.lng" % name for name in REQUIRED_LANGUAGES]
        missing = [n for n in expected if n not in self.names]
        self.assertEqual(missing, [], "files missing from the package")
        stray = [n for n in self.names if not n.startswith(self.folder)
                 or n.count("/") != 1]
        self.assertEqual(stray, [], "everything lies in one folder")

    def test_readme_for_windows_users(self):
        text = self.readme.decode("ascii")
        self.assertNotIn("\n", text.replace("\r\n", ""), "CRLF line ends for Notepad")
        for words in ("OruQuelt.ini", "Start wth Windows", "Exit", "Delete the folder", "80486"):
            self.assertIn(words, text)
        self.assertEqual(text.split("\r\n")[0], "Oru Quelt " + self.version, "the first line names the version")


if __name__ == "__main__":
    Package.path, Package.version = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1])
