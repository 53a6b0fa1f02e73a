#!/usr/bin/env python3
"""The program's folders are floors: a folder includes only from itself and
from the floors below it. Folders on one floor stand beside each other and
include nothing of each other. Reads every #include "folder/..." of the
program's sources (src/) and fails on one that reaches up or sideways."""
import pathlib
import re
import sys

# Bottom first; a tuple is one floor of folders side by side. res/ holds only
# the resource script and its header. pictures/ is what both the pointer's
# cursor and the caret's label show; caret/ finds the caret and label/ shows
# the label beside it; indicator/ is the tick over them, with
# the choice of cursor it makes. The hot key, Start with Windows and the web
# site stand side by side under the tray and the dialogs that use them.
FLOORS = ["res", "platform", "settings", "text", "pictures", ("pointer", "caret", "label"),
          "indicator", ("hotkey", "autostart", "web_site"), "tray", "dialogs", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^/"]+)/[^"]+"', re.MULTILINE)


def folders_of(floor):
    return floor if isinstance(floor, tuple) else (floor,)


def main(root):
    root = pathlib.Path(root) / "src"
    rank = {name: i for i, floor in enumerate(FLOORS) for name in folders_of(floor)}
    faults = []
    for folder in rank:
        for source in sorted((root / folder).glob("*")):
            if source.suffix not in (".cpp", ".h", ".rc"):
                continue
            for target in INCLUDE.findall(source.read_text(encoding="latin-1")):
                if target not in rank:
                    faults.append(f"{source.relative_to(root)}: includes from {target}/, which is no floor")
                elif rank[target] > rank[folder]:
                    faults.append(f"{source.relative_to(root)}: includes from {target}/, "
                                  f"a floor above {folder}/")
                elif rank[target] == rank[folder] and target != folder:
                    faults.append(f"{source.relative_to(root)}: includes from {target}/, "
                                  f"which stands beside {folder}/")
    missing = [f for f in rank if not (root / f).is_dir()]
    faults += [f"floor {f}/ is missing" for f in missing]
    for fault in faults:
        print(fault)
    names = [" | ".join(folders_of(floor)) for floor in FLOORS]
    print(f"{len(faults)} faults in the floors {' < '.join(names)}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]))
