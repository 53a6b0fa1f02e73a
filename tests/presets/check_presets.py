#!/usr/bin/env python3
"""The CMake presets as CMake itself reads them, without configuring:
check_presets.py CMAKE SOURCE_DIR WORKFLOW...

The MSYS2 preset, with which the Windows job of the workflow builds on
Windows itself, parses, has its build and test presets, and brings in no
cross toolchain and so no Wine to run the tests with; the Debian preset
still does. Every preset a workflow names exists.
"""
import re
import subprocess
import sys
import unittest

NATIVE = "msys2-mingw32"
CROSS = "release"


def run(*args):
    done = subprocess.run([Presets.cmake, *args], cwd=Presets.source, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def listed(kind):
    """The preset names of one kind ("configure", "build", "test")."""
    code, text = run("--list-presets=all")
    if code != 0:
        raise AssertionError(text)
    section = re.search(r"Available %s presets:\n\n(.*?)(?:\n\n|\Z)" % kind, text, re.S)
    return re.findall(r'^\s+"([^"]+)"', section.group(1), re.M) if section else []


def preset_variables(name):
    code, text = run("--preset", name, "-N")
    return code, dict(re.findall(r'^\s+([A-Z_]+)(?::[A-Z]+)?="(.*)"$', text, re.M)), text


class Presets(unittest.TestCase):
    cmake = None
    source = None
    workflows = []

    def test_each_kind_lists_both(self):
        for kind in ("configure", "build", "test"):
            for name in (CROSS, NATIVE):
                self.assertIn(name, listed(kind), "%s preset %s" % (kind, name))

    def test_native_preset_has_no_cross_toolchain(self):
        code, variables, text = preset_variables(NATIVE)
        self.assertEqual(code, 0, text)
        self.assertEqual(variables.get("CMAKE_BUILD_TYPE"), "Release", text)
        for name in ("CMAKE_TOOLCHAIN_FILE", "CMAKE_CROSSCOMPILING_EMULATOR", "CMAKE_SYSTEM_NAME"):
            self.assertNotIn(name, variables, "the %s preset runs its tests without Wine" % NATIVE)

    def test_cross_preset_keeps_its_toolchain(self):
        code, variables, text = preset_variables(CROSS)
        self.assertEqual(code, 0, text)
        self.assertTrue(variables.get("CMAKE_TOOLCHAIN_FILE", "").endswith("cmake/i686-w64-mingw32.cmake"), text)

    def test_presets_named_by_the_workflows_exist(self):
        self.assertTrue(self.workflows, "no workflow files given")
        kinds = {"configure": listed("configure"), "build": listed("build"), "test": listed("test")}
        for path in self.workflows:
            with open(path, encoding="utf-8") as workflow:
                text = workflow.read()
            for tool, name in re.findall(r"\b(cmake --build|cmake|ctest) --preset[ =]([\w.-]+)", text):
                kind = {"cmake": "configure", "cmake --build": "build", "ctest": "test"}[tool]
                self.assertIn(name, kinds[kind], "%s: %s preset %s" % (path, kind, name))


if __name__ == "__main__":
    Presets.cmake, Presets.source = sys.argv[1], sys.argv[2]
    Presets.workflows = sys.argv[3:]
    unittest.main(argv=sys.argv[:1])
