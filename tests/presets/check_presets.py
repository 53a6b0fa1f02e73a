#!/usr/bin/env python3
"""The CMake presets as CMake itself reads them, without configuring, and
the test filters of the workflows as ctest reads them:
check_presets.py CMAKE CTEST SOURCE_DIR BUILD_DIR WORKFLOW...

The MSYS2 preset, with which the workflow's msys2 job builds on Windows
itself, parses, has its build and test presets, and brings in no
cross toolchain and so no Wine to run the tests with; the Debian preset
still does. Every preset a workflow names exists. Every `ctest -R` and
`ctest -L` filter a workflow names selects at least one test of the build
tree BUILD_DIR (a filter that selects none runs nothing and passes); that it
is caught is shown with tests/presets/fixtures/no_such_test.yml.
"""
import os
import re
import subprocess
import sys
import unittest

NATIVE = "msys2-mingw32"
CROSS = "release"


def run(*args):
    done = subprocess.run([Presets.cmake, *args], cwd=Presets.source, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


# A ctest filter in a command: -R/-L (or their long names) and the value,
# quoted or bare.
FILTER = re.compile(r"""(?:^|\s)(-R|-L|--tests-regex|--label-regex)(?:\s+|=)(?:'([^']*)'|"([^"]*)"|([^\s'"]+))""")
RUN = re.compile(r"^(\s*)(?:-\s+)?run:\s*(.*?)\s*$")


def run_commands(path):
    """(line number, command) of each command in the run: values of a
    workflow: a folded block (>) is one command, a literal block (|) one per
    line except where a line goes on with a backslash or a backtick."""
    with open(path, encoding="utf-8") as workflow:
        lines = workflow.read().split("\n")
    commands = []
    at = 0
    while at < len(lines):
        key = RUN.match(lines[at])
        at += 1
        if not key:
            continue
        indent, value = len(key.group(1)), key.group(2)
        if not value.startswith((">", "|")):
            commands.append((at, value))
            continue
        block = []
        while at < len(lines) and (not lines[at].strip() or len(lines[at]) - len(lines[at].lstrip()) > indent):
            block.append((at + 1, lines[at].strip()))
            at += 1
        if value.startswith(">"):
            commands.append((block[0][0] if block else at, " ".join(text for _, text in block)))
            continue
        start, pieces = None, []
        for number, text in block:
            start = start or number
            pieces.append(text.rstrip("\\`"))
            if not text.endswith(("\\", "`")):
                commands.append((start, " ".join(pieces)))
                start, pieces = None, []
        if pieces:
            commands.append((start, " ".join(pieces)))
    return commands


def workflow_filters(path):
    """(line number, option, value) of each ctest filter in a workflow file."""
    found = []
    for number, command in run_commands(path):
        if re.search(r"\bctest\b", command.split("#", 1)[0]):
            for option, single, double, bare in FILTER.findall(command.split("#", 1)[0]):
                found.append((number, option, single or double or bare))
    return found


def selected(option, value):
    """How many tests of the build tree a filter selects."""
    done = subprocess.run([Presets.ctest, "--test-dir", Presets.build, "-N", option, value],
                          capture_output=True, text=True)
    total = re.search(r"^Total Tests: (\d+)", done.stdout, re.M)
    if done.returncode != 0 or total is None:
        raise AssertionError("ctest -N %s %s: %s" % (option, value, done.stdout + done.stderr))
    return int(total.group(1))


def filters_selecting_nothing(path):
    """The filters of a workflow that select no test, each printed with its count."""
    empty = []
    for number, option, value in workflow_filters(path):
        count = selected(option, value)
        print("%s:%d: ctest %s '%s' selects %d test(s)" % (os.path.basename(path), number, option, value, count))
        if count == 0:
            empty.append("%s:%d: ctest %s '%s'" % (path, number, option, value))
    return empty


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
    ctest = None
    source = None
    build = None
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

    def test_every_filter_the_workflows_name_selects_a_test(self):
        self.assertTrue(self.workflows, "no workflow files given")
        for path in self.workflows:
            with self.subTest(workflow=path):
                self.assertEqual(filters_selecting_nothing(path), [], "filters that select no test")

    def test_a_filter_that_selects_nothing_is_caught(self):
        fixture = os.path.join(self.source, "tests", "presets", "fixtures", "no_such_test.yml")
        self.assertEqual([value for _, _, value in workflow_filters(fixture)],
                         ["unit", "^no_such_test$", "^imports$"])
        self.assertEqual(filters_selecting_nothing(fixture), ["%s:16: ctest -R '^no_such_test$'" % fixture])


if __name__ == "__main__":
    Presets.cmake, Presets.ctest, Presets.source, Presets.build = sys.argv[1:5]
    Presets.workflows = sys.argv[5:]
    unittest.main(argv=sys.argv[:1])
