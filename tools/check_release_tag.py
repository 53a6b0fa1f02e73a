#!/usr/bin/env python3
"""Whether a release tag names the project's version:

    python3 tools/check_release_tag.py TAG [CMAKELISTS]

TAG is the pushed tag ("v1.76"), CMAKELISTS the top CMakeLists.txt (the one
beside this script's folder unless given). Exits 0 when the tag is exactly
"v" followed by the version of its project(... VERSION ...) line, and 1
otherwise, saying what it expected; 2 when the version cannot be read.
"""
import os
import re
import sys

PROJECT_VERSION = re.compile(r"^\s*project\s*\(\s*\w+\s+VERSION\s+([0-9]+(?:\.[0-9]+)*)\b", re.M | re.I)


def project_version(text):
    found = PROJECT_VERSION.search(text)
    return found.group(1) if found else None


def main(args):
    if len(args) not in (1, 2):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    tag = args[0]
    if tag.startswith("refs/tags/"):
        tag = tag[len("refs/tags/"):]
    path = args[1] if len(args) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                       "CMakeLists.txt")
    try:
        with open(path, encoding="utf-8") as cmake:
            version = project_version(cmake.read())
    except OSError as error:
        print("check_release_tag: %s" % error, file=sys.stderr)
        return 2
    if version is None:
        print("check_release_tag: no project(... VERSION ...) in %s" % path, file=sys.stderr)
        return 2
    expected = "v" + version
    if tag != expected:
        print("check_release_tag: the tag is %s, the project's version %s: expected the tag %s"
              % (tag, version, expected), file=sys.stderr)
        return 1
    print("check_release_tag: the tag %s names the project's version %s" % (tag, version))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
