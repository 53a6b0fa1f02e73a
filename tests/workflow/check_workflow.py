#!/usr/bin/env python3
"""The CI workflow's shape, which nothing here runs:
check_workflow.py SOURCE_DIR WORKFLOW

Its jobs, each on its runner and waiting for exactly the jobs it needs, as
the table below says; the header comment of the workflow names exactly its
jobs, and docs/ci.md has an entry for each; no job's steps may take longer
than the job's own limit allows (the Windows job's unit test programs
counted from tests/unit, each at most UNIT_TEST_MINUTES). A change to any
of these fails with a message naming the job and what changed; the same
checks are shown to fail on copies of the workflow with a job removed, a
job rewired and a job renamed.
"""
import copy
import glob
import os
import re
import sys
import unittest

import yaml

# job: (runner, or the runners of its matrix; container image or None; needs)
JOBS = {
    "tag": ("ubuntu-latest", None, []),
    "debian-12": ("ubuntu-latest", "debian:12", []),
    "debian-13": ("ubuntu-latest", "debian:13", []),
    "windows": (["windows-2022", "windows-2025"], None, ["debian-12"]),
    "msys2": ("windows-2022", None, []),
    "release": ("ubuntu-latest", None, ["tag", "debian-12", "windows"]),
}
# Jobs whose failure must hold up no other job.
NEEDED_BY_NOTHING = ["debian-13", "msys2"]

HEADER_NAME = re.compile(r"^# ([a-z0-9-]+) {2,}\S")
DOC_ENTRY = re.compile(r"^- \*\*([a-z0-9-]+)\*\*", re.M)


def load(path):
    with open(path, encoding="utf-8") as workflow:
        text = workflow.read()
    return text, yaml.safe_load(text)


def as_list(value):
    if value is None:
        return []
    return [value] if isinstance(value, str) else list(value)


def runner(job):
    runs_on = job.get("runs-on")
    matrix = re.fullmatch(r"\$\{\{\s*matrix\.(\w+)\s*\}\}", str(runs_on))
    if matrix:
        return list(job.get("strategy", {}).get("matrix", {}).get(matrix.group(1), []))
    return runs_on


def image(job):
    container = job.get("container")
    return container.get("image") if isinstance(container, dict) else container


def shape_faults(workflow):
    """What differs from the table, one line for each difference."""
    jobs = workflow.get("jobs", {})
    faults = []
    for name in JOBS:
        if name not in jobs:
            faults.append("job %s: missing (jobs there: %s)" % (name, ", ".join(jobs)))
    for name in jobs:
        if name not in JOBS:
            faults.append("job %s: not in the table of jobs" % name)
    for name, (runs_on, container, needs) in JOBS.items():
        job = jobs.get(name)
        if job is None:
            continue
        if runner(job) != runs_on:
            faults.append("job %s: runs on %s, expected %s" % (name, runner(job), runs_on))
        if image(job) != container:
            faults.append("job %s: container %s, expected %s" % (name, image(job), container))
        seen = as_list(job.get("needs"))
        if sorted(seen) != sorted(needs):
            faults.append("job %s: needs [%s], expected [%s]" % (name, ", ".join(seen), ", ".join(needs)))
    for name in NEEDED_BY_NOTHING:
        waiting = [other for other, job in jobs.items() if name in as_list(job.get("needs"))]
        if waiting:
            faults.append("job %s: needed by %s, expected by nothing" % (name, ", ".join(waiting)))
    return faults


def header_faults(text, workflow):
    """The jobs the header comment names against the jobs there are."""
    named = []
    for line in text.split("\n"):
        if not line.startswith("#"):
            break
        found = HEADER_NAME.match(line)
        if found:
            named.append(found.group(1))
    jobs = list(workflow.get("jobs", {}))
    return (["header comment: no entry for job %s" % name for name in jobs if name not in named] +
            ["header comment: an entry for %s, which is no job" % name for name in named if name not in jobs])


def doc_faults(doc, workflow):
    """The jobs docs/ci.md's list of jobs names against the jobs there are."""
    section = re.search(r"^## The jobs\n(.*?)(?=^## |\Z)", doc, re.M | re.S)
    named = DOC_ENTRY.findall(section.group(1)) if section else []
    jobs = list(workflow.get("jobs", {}))
    return (["docs/ci.md: no entry for job %s" % name for name in jobs if name not in named] +
            ["docs/ci.md: an entry for %s, which is no job" % name for name in named if name not in jobs])


def unit_programs(source):
    """One unit test program for each folder of tests/unit with sources, but fakes/."""
    folders = glob.glob(os.path.join(source, "tests", "unit", "*", ""))
    return sorted(os.path.basename(os.path.dirname(f)) for f in folders
                  if glob.glob(os.path.join(f, "*.cpp")) and os.path.basename(os.path.dirname(f)) != "fakes")


def budget_faults(workflow, programs):
    """Jobs whose steps, each at its own limit, would outlast the job's limit.
    The unit test step, whose limit is computed on the runner, may take
    UNIT_TEST_MINUTES for each program."""
    faults = []
    for name, job in workflow.get("jobs", {}).items():
        limit = job.get("timeout-minutes")
        if not isinstance(limit, int):
            faults.append("job %s: no time limit of its own" % name)
            continue
        total, parts = 0, []
        for step in job.get("steps", []):
            minutes = step.get("timeout-minutes")
            if isinstance(minutes, int):
                total += minutes
                parts.append(str(minutes))
            elif minutes is not None and "UNIT_TEST_MINUTES" in str(step.get("run", "")):
                each = int(job.get("env", {}).get("UNIT_TEST_MINUTES", 0))
                total += len(programs) * each
                parts.append("%d unit test programs x %d" % (len(programs), each))
            elif minutes is not None:
                faults.append("job %s, step %s: a time limit %s this check cannot read" %
                              (name, step.get("name", step.get("uses")), minutes))
        if total > limit:
            faults.append("job %s: its steps may take %d minutes (%s), more than its limit of %d" %
                          (name, total, " + ".join(parts), limit))
    return faults


def without_job(text, name):
    """The workflow's text without one job (its lines, up to the next job)."""
    lines = text.split("\n")
    if "  %s:" % name not in lines:
        raise AssertionError("no job %s in the workflow to take out" % name)
    start = lines.index("  %s:" % name)
    end = start + 1
    while end < len(lines) and not re.match(r"^  \S|^\S", lines[end]):
        end += 1
    return "\n".join(lines[:start] + lines[end:])


class WorkflowShape(unittest.TestCase):
    source = None
    path = None

    def setUp(self):
        self.text, self.workflow = load(self.path)
        with open(os.path.join(self.source, "docs", "ci.md"), encoding="utf-8") as doc:
            self.doc = doc.read()

    def assertNoFaults(self, faults):
        if faults:
            self.fail("%s:\n  %s" % (self.path, "\n  ".join(faults)))

    def test_jobs_runners_and_needs_are_the_tables(self):
        self.assertNoFaults(shape_faults(self.workflow))

    def test_header_comment_names_exactly_the_jobs(self):
        self.assertNoFaults(header_faults(self.text, self.workflow))

    def test_docs_name_each_job(self):
        self.assertNoFaults(doc_faults(self.doc, self.workflow))

    def test_steps_fit_their_jobs_limits(self):
        programs = unit_programs(self.source)
        self.assertTrue(programs, "no unit test programs in tests/unit")
        self.assertNoFaults(budget_faults(self.workflow, programs))

    def test_changes_are_named(self):
        """Copies of the workflow, each changed one way, and what the checks say of each."""
        renamed = copy.deepcopy(self.workflow)
        renamed["jobs"]["debian-trixie"] = renamed["jobs"].pop("debian-13")
        rewired = copy.deepcopy(self.workflow)
        rewired["jobs"]["windows"]["needs"] = ["debian-12", "debian-13"]
        one_more = copy.deepcopy(self.workflow)
        one_more["jobs"]["windows"].setdefault("env", {})["UNIT_TEST_MINUTES"] = 4
        dropped_text = without_job(self.text, "msys2")
        dropped = yaml.safe_load(dropped_text)
        cases = [
            ("msys2 removed", shape_faults(dropped),
             ["job msys2: missing (jobs there: tag, debian-12, debian-13, windows, release)"]),
            ("msys2 removed, its header line kept", header_faults(dropped_text, dropped),
             ["header comment: an entry for msys2, which is no job"]),
            ("msys2 removed, its docs kept", doc_faults(self.doc, dropped),
             ["docs/ci.md: an entry for msys2, which is no job"]),
            ("debian-13 renamed", shape_faults(renamed),
             ["job debian-13: missing (jobs there: tag, debian-12, windows, msys2, release, debian-trixie)",
              "job debian-trixie: not in the table of jobs"]),
            ("windows waits for debian-13", shape_faults(rewired),
             ["job windows: needs [debian-12, debian-13], expected [debian-12]",
              "job debian-13: needed by windows, expected by nothing"]),
        ]
        for case, seen, expected in cases:
            with self.subTest(case=case):
                self.assertEqual(seen, expected)
        programs = unit_programs(self.source)
        limit = self.workflow["jobs"]["windows"]["timeout-minutes"]
        self.assertIn("job windows: its steps may take", "\n".join(budget_faults(one_more, programs)),
                      "%d unit test programs at 4 minutes each fit in %d minutes" % (len(programs), limit))


if __name__ == "__main__":
    WorkflowShape.source, WorkflowShape.path = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1])
