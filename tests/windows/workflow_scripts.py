#!/usr/bin/env python3
"""The PowerShell of a workflow's run: blocks, parsed as the scripts are:
workflow_scripts.py NODE PARSER MODULES OUT_DIR [--expect TEXT] WORKFLOW...

Each run: block whose shell is PowerShell (the step's shell, else the job's
or the workflow's default, else the runner's: pwsh on Windows) is written
to OUT_DIR as a script of its own, at the same line numbers as in the
workflow, and PARSER (parse_powershell.js, run by NODE with the packages in
MODULES) parses them all; --expect TEXT is handed on to it. Before that, as
GitHub and PowerShell would:
  ${{ ... }}    GitHub puts the expression's value there before the shell
                runs: a word stands for it;
  ./x.ps1       a command at the start of a line named with forward slashes
                is .\\x.ps1 to PowerShell, and the grammar knows only that
                spelling.
Fails when a workflow has no PowerShell block at all (a shell read wrongly
would otherwise leave nothing to parse).
"""
import os
import re
import subprocess
import sys

import yaml

POWERSHELL = ("pwsh", "powershell")
EXPRESSION = re.compile(r"\$\{\{.*?\}\}")
SLASHED_COMMAND = re.compile(r"^(\s*)\./", re.M)


def mapping_get(node, key):
    """The value node of a key in a YAML mapping node, or None."""
    if not isinstance(node, yaml.MappingNode):
        return None
    for name, value in node.value:
        if name.value == key:
            return value
    return None


def scalar(node, *keys):
    for key in keys:
        node = mapping_get(node, key)
    return node.value if isinstance(node, yaml.ScalarNode) else None


def on_windows(job):
    runs_on = mapping_get(job, "runs-on")
    texts = [runs_on.value] if isinstance(runs_on, yaml.ScalarNode) else \
        [item.value for item in getattr(runs_on, "value", []) if isinstance(item, yaml.ScalarNode)]
    if any("matrix." in text for text in texts):
        matrix = mapping_get(mapping_get(job, "strategy"), "matrix")
        texts = [item.value for _, values in (matrix.value if matrix else [])
                 if isinstance(values, yaml.SequenceNode) for item in values.value
                 if isinstance(item, yaml.ScalarNode)]
    return any(text.startswith("windows") for text in texts)


def powershell_blocks(path):
    """[(job, step number, step name, first line, text)] of the PowerShell run: blocks."""
    with open(path, encoding="utf-8") as workflow:
        root = yaml.compose(workflow)
    default = scalar(root, "defaults", "run", "shell")
    blocks = []
    jobs = mapping_get(root, "jobs")
    for job_name, job in (jobs.value if jobs else []):
        job_default = scalar(job, "defaults", "run", "shell") or default or \
            ("pwsh" if on_windows(job) else "bash")
        steps = mapping_get(job, "steps")
        for number, step in enumerate(steps.value if steps else [], 1):
            run = mapping_get(step, "run")
            if run is None:
                continue
            shell = scalar(step, "shell") or job_default
            if shell.split()[0] not in POWERSHELL:
                continue
            # A block scalar's text starts on the line after its | or >.
            first = run.start_mark.line + (2 if run.style in ("|", ">") else 1)
            name = scalar(step, "name") or "step %d" % number
            blocks.append((job_name.value, number, name, first, run.value))
    return blocks


def write_scripts(path, out_dir):
    written = []
    for job, number, name, first, text in powershell_blocks(path):
        text = SLASHED_COMMAND.sub(lambda found: found.group(1) + ".\\", EXPRESSION.sub("EXPRESSION", text))
        header = "# %s, job %s, step %d (%s), from line %d\n" % (os.path.basename(path), job, number, name, first)
        script = os.path.join(out_dir, "%s.%s.%02d.ps1" % (os.path.splitext(os.path.basename(path))[0], job, number))
        with open(script, "w", encoding="utf-8") as out:
            out.write(header + "\n" * (first - 2) + text)
        written.append(script)
    return written


def main(args):
    node, parser, modules, out_dir = args[:4]
    rest = args[4:]
    expect = rest[:2] if rest[:1] == ["--expect"] else []
    workflows = rest[len(expect):]
    os.makedirs(out_dir, exist_ok=True)
    for old in os.listdir(out_dir):
        if old.endswith(".ps1"):
            os.remove(os.path.join(out_dir, old))
    for path in workflows:
        written = write_scripts(path, out_dir)
        print("%s: %d PowerShell run: block(s)" % (path, len(written)))
        if not written:
            print("%s: no PowerShell run: block at all" % path)
            return 1
    sys.stdout.flush()
    return subprocess.run([node, parser, modules, *expect, out_dir]).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
