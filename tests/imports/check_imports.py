#!/usr/bin/env python3
"""Checks the import table of the built OruQuelt.exe against the lists of
functions known to exist on Windows 95 and NT 4.

Usage: check_imports.py EXE LIST [STARTUP_EXE STARTUP_LIST]
       check_imports.py EXE --print     (prints the imports)
       check_imports.py FIXTURE --expect-refused DLL FUNCTION

STARTUP_EXE is a program that does nothing, built with the same compiler and
options: its imports are those of the toolchain's start-up code and runtime,
which change with the toolchain and must each be in STARTUP_LIST
(tests/imports/startup.txt). Every other import of EXE comes from the
program's own code and must be in LIST (tests/imports/imports.txt), even where
STARTUP_LIST names it. Fails on a DLL other than the five that every Windows
the program names has, on an imported function that its list does not name
or that is newer than Windows 95 and NT 4, on a wide-character function, and
on an import by ordinal. Also checks the PE header: 32-bit, GUI subsystem,
OS and subsystem version 4.0.

With --expect-refused, the checks of the DLLs and of the wide functions must
instead fail on FIXTURE, a program built with the C runtime that calls a
wide function, and name DLL and FUNCTION: it shows that they catch both.
"""
import os
import struct
import sys
import unittest

# Every Windows the program names has these; everything else (the common
# controls, COM, accessibility) is loaded at run time from the system folder.
ALLOWED_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll"}
HERE = os.path.dirname(os.path.abspath(__file__))


def read_pe(path):
    """Returns (header fields, {dll: [function names or '#ordinal']})."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    machine, nsections = struct.unpack_from("<HH", data, pe + 4)
    opt_size = struct.unpack_from("<H", data, pe + 20)[0]
    opt = pe + 24
    magic = struct.unpack_from("<H", data, opt)[0]
    header = {
        "machine": machine,
        "magic": magic,
        "os_version": struct.unpack_from("<HH", data, opt + 40),
        "subsystem_version": struct.unpack_from("<HH", data, opt + 48),
        "subsystem": struct.unpack_from("<H", data, opt + 68)[0],
    }
    import_rva = struct.unpack_from("<I", data, opt + 96 + 8)[0]
    sections = []
    for i in range(nsections):
        s = opt + opt_size + 40 * i
        vsize, va, rsize, raw = struct.unpack_from("<IIII", data, s + 8)
        sections.append((va, max(vsize, rsize), raw))

    def off(rva):
        for va, size, raw in sections:
            if va <= rva < va + size:
                return rva - va + raw
        raise ValueError("RVA %#x outside every section" % rva)

    def cstr(rva):
        o = off(rva)
        return data[o:data.index(b"\0", o)].decode("ascii")

    imports = {}
    d = off(import_rva)
    while True:
        lookup, _, _, name_rva, thunk = struct.unpack_from("<IIIII", data, d)
        if name_rva == 0:
            break
        names = []
        t = off(lookup or thunk)
        while True:
            entry = struct.unpack_from("<I", data, t)[0]
            if entry == 0:
                break
            if entry & 0x80000000:
                names.append("#%d" % (entry & 0xFFFF))
            else:
                names.append(cstr(entry + 2))
            t += 4
        imports[cstr(name_rva).lower()] = names
        d += 20
    return header, imports


def read_list(path):
    """{(dll, function): (win95, nt4)} from the kept list."""
    known = {}
    for line in open(path, encoding="ascii"):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        dll, function, win95, nt4 = line.split()
        known[(dll.lower(), function)] = (win95, nt4)
    return known


def names(imports):
    """{(dll, function)} of a read_pe() import table."""
    return {(dll, f) for dll, functions in imports.items() for f in functions}


def is_wide(function):
    """Whether an export name is the wide-character form of a function: its
    last letter is the capital W of the Windows names (CreateWindowExW,
    CreateDCW, GetTextExtentPoint32W, wsprintfW)."""
    return function.endswith("W")


def predates(availability):
    """Whether a list's (win95, nt4) columns say Windows 95 and NT 4 have it."""
    win95, nt4 = availability
    return win95 == "95" and nt4 in ("3.1", "3.5", "3.51", "4.0")


class ImportTable(unittest.TestCase):
    exe = None
    listing = os.path.join(HERE, "imports.txt")
    startup_exe = None
    startup_listing = os.path.join(HERE, "startup.txt")

    @classmethod
    def setUpClass(cls):
        cls.header, cls.imports = read_pe(cls.exe)
        cls.known = read_list(cls.listing)
        cls.startup = names(read_pe(cls.startup_exe)[1]) if cls.startup_exe else set()
        cls.startup_known = read_list(cls.startup_listing) if cls.startup_exe else {}

    def entry(self, import_):
        """The list entry that covers one import: the program's own list, else
        the start-up list for what the start-up code imports."""
        if import_ in self.known:
            return self.known[import_]
        if import_ in self.startup:
            return self.startup_known.get(import_)
        return None

    def test_header(self):
        self.assertEqual(self.header["machine"], 0x14C, "i386 machine")
        self.assertEqual(self.header["magic"], 0x10B, "PE32 optional header")
        self.assertEqual(self.header["subsystem"], 2, "Windows GUI subsystem")
        self.assertEqual(self.header["os_version"], (4, 0), "OS version")
        self.assertEqual(self.header["subsystem_version"], (4, 0), "subsystem version")

    def test_only_allowed_dlls(self):
        extra = sorted(set(self.imports) - ALLOWED_DLLS)
        self.assertEqual(extra, [], "DLLs other than %s" % ", ".join(sorted(ALLOWED_DLLS)))

    def test_every_import_is_listed(self):
        unknown = ["%s!%s" % (dll, f) for dll, f in sorted(names(self.imports))
                   if (dll, f) not in self.known and (dll, f) not in self.startup]
        self.assertEqual(unknown, [], "imports of the program's own code missing from "
                         "tests/imports/imports.txt (add them with their first Windows 95 "
                         "and NT 4 availability)")

    def test_every_startup_import_is_listed(self):
        unknown = ["%s!%s" % (dll, f) for dll, f in sorted(self.startup)
                   if (dll, f) not in self.startup_known]
        self.assertEqual(unknown, [], "imports of this toolchain's start-up code missing "
                         "from tests/imports/startup.txt (add them with their first "
                         "Windows 95 and NT 4 availability)")

    def test_startup_code_is_the_programs(self):
        # The program that does nothing must start as the program does;
        # otherwise its imports tell nothing about the program's start-up.
        lacking = ["%s!%s" % i for i in sorted(self.startup - names(self.imports))]
        self.assertEqual(lacking, [], "imports of the start-up code that the program lacks")

    def test_listed_entries_predate_windows_95_and_nt4(self):
        late = ["%s!%s (%s, %s)" % (dll, f, *self.entry((dll, f)))
                for dll, f in sorted(names(self.imports) | self.startup)
                if self.entry((dll, f)) is not None and not predates(self.entry((dll, f)))]
        self.assertEqual(late, [], "imports newer than Windows 95 / NT 4")

    def test_set_system_cursor_is_not_imported(self):
        self.assertNotIn("SetSystemCursor", self.imports.get("user32.dll", []),
                         "SetSystemCursor must be looked up at run time")

    def test_no_wide_or_newer_entry_points(self):
        wide = ["%s!%s" % (dll, f) for dll, f in sorted(names(self.imports) | self.startup)
                if is_wide(f)]
        self.assertEqual(wide, [], "wide-character system calls")


class WideNames(unittest.TestCase):
    def test_every_form(self):
        cases = [("CreateWindowExW", True), ("CreateDCW", True), ("GetTextExtentPoint32W", True),
                 ("wsprintfW", True), ("lstrlenW", True), ("SHGetFolderPathW", True),
                 ("CreateWindowExA", False), ("CreateDCA", False), ("lstrlenA", False),
                 ("ShowWindow", False), ("DrawIconEx", False), ("GetKeyboardLayout", False)]
        for function, wide in cases:
            self.assertEqual(is_wide(function), wide, function)


def expect_refused(fixture, dll, function):
    """Runs the DLL and wide-function checks on the fixture: both must fail,
    naming dll and function. Returns the exit status."""
    ImportTable.exe = fixture
    ImportTable.startup_exe = None
    loader = unittest.TestLoader()
    faults = 0
    for check, expected in (("test_only_allowed_dlls", dll),
                            ("test_no_wide_or_newer_entry_points", function)):
        result = unittest.TestResult()
        loader.loadTestsFromName(check, ImportTable).run(result)
        messages = "".join(text for _, text in result.failures + result.errors)
        if len(result.failures) == 1 and expected in messages:
            print("%s: refuses the fixture, naming %s" % (check, expected))
        else:
            print("%s: expected a failure naming %s, saw %s"
                  % (check, expected, messages.strip() or "none"))
            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if "--expect-refused" in sys.argv:
        at = sys.argv.index("--expect-refused")
        sys.exit(expect_refused(sys.argv[1], sys.argv[at + 1], sys.argv[at + 2]))
    if "--print" in sys.argv:
        for dll, functions in sorted(read_pe(sys.argv[1])[1].items()):
            for f in functions:
                print(dll, f)
        sys.exit(0)
    ImportTable.exe = sys.argv[1]
    if len(sys.argv) > 2:
        ImportTable.listing = sys.argv[2]
    if len(sys.argv) > 4:
        ImportTable.startup_exe = sys.argv[3]
        ImportTable.startup_listing = sys.argv[4]
    unittest.main(argv=sys.argv[:1])
