#!/usr/bin/env python3
"""The release job's version check (tools/check_release_tag.py):
test_release_tag.py SOURCE_DIR

Against a fixture CMakeLists.txt of version 2.5 only the tag v2.5 passes;
against the project's own, the tag of its version passes and a neighbour
fails.
"""
import os
import re
import subprocess
import sys
import unittest

SOURCE = None


def check(tag, cmakelists):
    script = os.path.join(SOURCE, "tools", "check_release_tag.py")
    done = subprocess.run([sys.executable, script, tag, cmakelists], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class ReleaseTag(unittest.TestCase):
    def test_fixture_tags(self):
        fixture = os.path.join(SOURCE, "tests", "release", "fixtures", "CMakeLists.txt")
        cases = [
            ("v2.5", 0),
            ("refs/tags/v2.5", 0),   # the full ref, as GITHUB_REF gives it
            ("v2.6", 1),
            ("v2.50", 1),
            ("v2.5.0", 1),
            ("v2.5-rc1", 1),
            ("2.5", 1),              # no "v"
            ("v3.0", 1),             # another line's version
            ("", 1),
        ]
        for tag, expected in cases:
            with self.subTest(tag=tag):
                code, text = check(tag, fixture)
                self.assertEqual(code, expected, text)
                if expected:
                    self.assertIn("expected the tag v2.5", text)

    def test_the_projects_own_version(self):
        cmakelists = os.path.join(SOURCE, "CMakeLists.txt")
        with open(cmakelists, encoding="utf-8") as text:
            version = re.search(r"project\(OruQuelt VERSION ([0-9.]+)", text.read()).group(1)
        major, minor = version.split(".")[:2]
        self.assertEqual(check("v" + version, cmakelists)[0], 0)
        self.assertEqual(check("v%s.%d" % (major, int(minor) + 1), cmakelists)[0], 1)

    def test_unreadable_version_is_its_own_failure(self):
        self.assertEqual(check("v1.0", os.path.join(SOURCE, "tests", "release", "no_such_file.txt"))[0], 2)


if __name__ == "__main__":
    SOURCE = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
