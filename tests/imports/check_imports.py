#!/usr/bin/env python3
"""Checks the import table of the built OruQuelt.exe against the list of
functions known to exist on Windows 95 and NT 4 (tests/imports/imports.txt).

Usage: check_imports.py EXE [LIST]     (prints the imports with --print)

Fails on a DLL outside the allowed set, on an imported function that the list
does not name, and on an import by ordinal. Also checks the PE header: 32-bit,
GUI subsystem, OS and subsystem version 4.0.
"""
import os
import struct
import sys
import unittest

ALLOWED_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll",
                "comctl32.dll", "advapi32.dll", "msvcrt.dll"}
HERE = os.path.dirname(os.path.abspath(__file__))


def read_pe(path):
    """Returns (header fields, {dll: [function names or '#ordinal']})."""
    data = open(path, "rb").read()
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


class ImportTable(unittest.TestCase):
    exe = None
    listing = os.path.join(HERE, "imports.txt")

    @classmethod
    def setUpClass(cls):
        cls.header, cls.imports = read_pe(cls.exe)
        cls.known = read_list(cls.listing)

    def test_header(self):
        self.assertEqual(self.header["machine"], 0x14C, "i386 machine")
        self.assertEqual(self.header["magic"], 0x10B, "PE32 optional header")
        self.assertEqual(self.header["subsystem"], 2, "Windows GUI subsystem")
        self.assertEqual(self.header["os_version"], (4, 0), "OS version")
        self.assertEqual(self.header["subsystem_version"], (4, 0), "subsystem version")

    def test_only_allowed_dlls(self):
        extra = sorted(set(self.imports) - ALLOWED_DLLS)
        self.assertEqual(extra, [], "DLLs outside the allowed set")

    def test_every_import_is_listed(self):
        unknown = ["%s!%s" % (dll, f) for dll, names in sorted(self.imports.items())
                   for f in names if (dll, f) not in self.known]
        self.assertEqual(unknown, [], "imports missing from tests/imports/imports.txt "
                         "(add them with their first Windows 95 and NT 4 availability)")

    def test_listed_entries_predate_windows_95_and_nt4(self):
        late = ["%s!%s (%s, %s)" % (dll, f, *self.known[(dll, f)])
                for dll, names in self.imports.items() for f in names
                if (dll, f) in self.known and
                (self.known[(dll, f)][0] not in ("95",) or
                 self.known[(dll, f)][1] not in ("3.1", "3.5", "3.51", "4.0"))]
        self.assertEqual(late, [], "imports newer than Windows 95 / NT 4")

    def test_set_system_cursor_is_not_imported(self):
        self.assertNotIn("SetSystemCursor", self.imports.get("user32.dll", []),
                         "SetSystemCursor must be looked up at run time")

    def test_no_wide_or_newer_entry_points(self):
        wide = [f for names in self.imports.values() for f in names
                if f.endswith("W") and f[-2].islower()]
        self.assertEqual(wide, [], "wide-character system calls")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ImportTable.exe = sys.argv[1]
    if len(sys.argv) > 2 and sys.argv[2] != "--print":
        ImportTable.listing = sys.argv[2]
    if "--print" in sys.argv:
        for dll, names in sorted(read_pe(sys.argv[1])[1].items()):
            for f in names:
                print(dll, f)
        sys.exit(0)
    unittest.main(argv=sys.argv[:1])
