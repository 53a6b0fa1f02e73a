#!/usr/bin/env python3
"""The unit test programs built for Windows itself, on Debian:
check_windows_tests.py SOURCE_DIR BUILD_DIR CTEST

tools/windows_tests.sh configures and builds them into BUILD_DIR. Then each
folder of tests/unit has its program, a 32-bit Windows executable; each was
compiled to expect Windows' answers, not Wine's; and the tree's ctest runs
none of them (no unit test, no end-to-end test, nothing under Wine).
"""
import glob
import os
import re
import struct
import subprocess
import sys
import unittest

IMAGE_FILE_MACHINE_I386 = 0x14C


def pe_machine(path):
    with open(path, "rb") as exe:
        data = exe.read(4096)
    if data[:2] != b"MZ":
        return None
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[offset:offset + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<H", data, offset + 4)[0]


class WindowsTestPrograms(unittest.TestCase):
    source = build = ctest = None

    @classmethod
    def setUpClass(cls):
        done = subprocess.run(["bash", os.path.join(cls.source, "tools", "windows_tests.sh"), cls.build],
                              capture_output=True, text=True)
        cls.built = done
        print(done.stdout + done.stderr)

    def setUp(self):
        self.assertEqual(self.built.returncode, 0, self.built.stdout + self.built.stderr)

    # Every folder of tests/unit with sources but fakes/, which each program links.
    def areas(self):
        folders = sorted(glob.glob(os.path.join(self.source, "tests", "unit", "*", "")))
        return [os.path.basename(os.path.dirname(f)) for f in folders
                if glob.glob(os.path.join(f, "*.cpp")) and os.path.basename(os.path.dirname(f)) != "fakes"]

    def test_each_folder_has_its_windows_program(self):
        self.assertTrue(self.areas())
        for area in self.areas():
            with self.subTest(area=area):
                program = os.path.join(self.build, "tests", area + "_tests.exe")
                self.assertTrue(os.path.isfile(program), "no %s" % program)
                self.assertEqual(pe_machine(program), IMAGE_FILE_MACHINE_I386, program)

    def test_programs_expect_windows_not_wine(self):
        for area in self.areas():
            with self.subTest(area=area):
                flags = os.path.join(self.build, "tests", "CMakeFiles", area + "_tests.dir", "flags.make")
                with open(flags, encoding="utf-8") as text:
                    defines = text.read()
                self.assertIn("-DORU_TESTS_UNDER_WINE=0", defines, flags)

    def test_nothing_runs_under_wine_in_this_tree(self):
        done = subprocess.run([self.ctest, "--test-dir", self.build, "-N"], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        names = re.findall(r"Test\s+#\d+: (\S+)", done.stdout)
        seen = [n for n in names if n.startswith(("unit_", "e2e")) or n in ("gtest_lookup",)]
        self.assertEqual(seen, [], done.stdout)


if __name__ == "__main__":
    WindowsTestPrograms.source, WindowsTestPrograms.build, WindowsTestPrograms.ctest = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1])
