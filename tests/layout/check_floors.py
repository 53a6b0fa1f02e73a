#!/usr/bin/env python3
"""The program's folders are floors: a folder includes only from itself and
from the floors below it. Reads every #include "folder/..." of the program's
sources and fails on one that reaches up or sideways."""
import pathlib
import re
import sys

# Bottom first. res/ holds only the resource script and its header.
FLOORS = ["res", "platform", "settings", "text", "indicator", "tray", "dialogs", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]+"', re.MULTILINE)


def main(root):
    root = pathlib.Path(root)
    rank = {name: i for i, name in enumerate(FLOORS)}
    faults = []
    for folder in FLOORS:
        for source in sorted((root / folder).glob("*")):
            if source.suffix not in (".cpp", ".h", ".rc"):
                continue
            for target in INCLUDE.findall(source.read_text(encoding="latin-1")):
                if target not in rank:
                    faults.append(f"{source.relative_to(root)}: includes from {target}/, which is no floor")
                elif rank[target] > rank[folder]:
                    faults.append(f"{source.relative_to(root)}: includes from {target}/, "
                                  f"a floor above {folder}/")
    missing = [f for f in FLOORS if not (root / f).is_dir()]
    faults += [f"floor {f}/ is missing" for f in missing]
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults in the floors {' < '.join(FLOORS)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]))
