#!/usr/bin/env python3
"""Checks that a built program runs on a 486: disassembles every executable
section of it with the mingw-w64 binutils objdump and fails on any
instruction that a later processor generation brought (the table below).

Usage: check_instructions.py OBJDUMP EXE [MAP]
       check_instructions.py OBJDUMP EXE MAP --expect-in OBJECT
       check_instructions.py --self-test

Prints each address and instruction found, its generation and, with the
linker's map of EXE (-Wl,-Map), the object it came from and the nearest
symbol before it. Fails too when it read no code: when the image has no
executable section, or objdump did not decode every byte of one.

With --expect-in, the check must instead find an instruction of every
generation of the table in OBJECT (a part of the map's file name): it shows
that the table catches what objdump prints, and that the map names the
object.
"""
import re
import struct
import subprocess
import sys
import unittest

# The generations after the 486, each with the mnemonics (regular
# expressions for the whole mnemonic, AT&T size suffixes included) and the
# registers it brought. A 486 has the 386's instruction set, the x87 of the
# 387, and bswap, cmpxchg, xadd, invd, wbinvd and invlpg.
GENERATIONS = [
    ("Pentium",
     [r"rdtsc", r"cmpxchg8b", r"rdmsr", r"wrmsr"], None),
    ("Pentium Pro",
     [r"cmov\w+", r"fcmov\w+", r"f(u)?comip?", r"f(u)?compi", r"sysenter", r"sysexit", r"rdpmc",
      r"nop[wl]"], None),
    ("MMX and 3DNow!",
     [r"emms", r"femms", r"pf\w+", r"pi2f[dw]", r"pavgusb", r"pmulhrw", r"syscall", r"sysret\w*"],
     r"%mm[0-7]\b"),
    ("SSE, every level",
     [r"[slm]fence", r"prefetch\w*", r"movnti\w*", r"popcnt\w*", r"crc32\w*", r"[ls]dmxcsr",
      r"fxsave\w*", r"fxrstor\w*", r"fisttp\w*", r"clflush\w*", r"monitor", r"mwait"],
     r"%[xyz]mm\d+\b"),
    ("later additions",
     [r"lzcnt\w*", r"tzcnt\w*", r"movbe\w*", r"rdrand\w*", r"rdseed\w*", r"rdtscp", r"xgetbv",
      r"xsave\w*", r"xrstor\w*", r"andn\w*", r"bextr\w*", r"blsi\w*", r"blsmsk\w*", r"blsr\w*",
      r"bzhi\w*", r"pdep\w*", r"pext\w*", r"mulx\w*", r"rorx\w*", r"sarx\w*", r"shlx\w*",
      r"shrx\w*", r"adcx\w*", r"adox\w*"], None),
]

# Prefixes objdump prints before the mnemonic.
PREFIXES = {"lock", "rep", "repz", "repnz", "repe", "repne", "data16", "data32", "addr16",
            "addr32", "cs", "ds", "es", "fs", "gs", "ss", "notrack", "bnd", "xacquire",
            "xrelease"}

INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\t([0-9a-f ]+?)\s*\t(.*)$")
SECTION = re.compile(r"^Disassembly of section (\S+):$")


def generation(text):
    """The table's generation of one instruction as objdump prints it, or None."""
    words = text.split()
    while words and words[0] in PREFIXES:
        words.pop(0)
    if not words:
        return None
    mnemonic, operands = words[0], " ".join(words[1:])
    for name, mnemonics, registers in GENERATIONS:
        if any(re.fullmatch(m, mnemonic) for m in mnemonics):
            return name
        # A nop with an operand is the long one, 0f 1f, of the Pentium Pro.
        if name == "Pentium Pro" and mnemonic == "nop" and operands:
            return name
        if registers and re.search(registers, operands):
            return name
    return None


def executable_sections(path):
    """[(name, size)] of the PE sections that hold code or may be executed."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    nsections = struct.unpack_from("<H", data, pe + 6)[0]
    opt_size = struct.unpack_from("<H", data, pe + 20)[0]
    found = []
    for i in range(nsections):
        s = pe + 24 + opt_size + 40 * i
        name = data[s:s + 8].rstrip(b"\0").decode("ascii")
        vsize, _, rsize = struct.unpack_from("<III", data, s + 8)
        flags = struct.unpack_from("<I", data, s + 36)[0]
        if flags & 0x20 or flags & 0x20000000:   # code, or executable
            found.append((name, min(vsize, rsize) if vsize else rsize))
    return found


def parse_disassembly(text):
    """{section: [(address, length, instruction text)]} of objdump -D -z -w."""
    sections = {}
    current = None
    for line in text.splitlines():
        m = SECTION.match(line)
        if m:
            current = sections.setdefault(m.group(1), [])
            continue
        m = INSTRUCTION.match(line)
        if m and current is not None:
            current.append((int(m.group(1), 16), len(m.group(2).split()), m.group(3).strip()))
    return sections


class LinkMap:
    """The input sections and symbols of a GNU ld map: which object each
    address of the image comes from."""

    def __init__(self, text=""):
        self.pieces = []   # (start, end, section, file, [(address, symbol)])
        self.data = []     # (start, end): words the linker wrote, its constructor lists
        started = False
        pending = None
        for line in text.splitlines():
            if line.startswith("Linker script and memory map"):
                started = True
                continue
            if not started:
                continue
            m = re.match(r"^ (\.\S+)\s*$", line)
            if m:
                pending = m.group(1)
                continue
            m = re.match(r"^ (\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
            if not m and pending:
                m2 = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
                if m2 and not m2.group(3).startswith(("LONG", "SHORT", "BYTE", "QUAD", "FILL")):
                    m = (pending, m2.group(1), m2.group(2), m2.group(3))
            if m:
                section, start, size, where = m if isinstance(m, tuple) else m.groups()
                start, size = int(start, 16), int(size, 16)
                pending = None
                where = re.sub(r"^[^(]*/", "", where.strip())   # the file's name, not its folder
                if size:
                    if section.startswith((".ctors", ".dtors")):
                        self.data.append((start, start + size))
                    self.pieces.append((start, start + size, section, where.strip(), []))
                continue
            pending = None
            m = re.match(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(LONG|SHORT|BYTE|QUAD) ", line)
            if m:
                start = int(m.group(1), 16)
                self.data.append((start, start + int(m.group(2), 16)))
                continue
            m = re.match(r"^\s+0x([0-9a-f]+)\s+([^\s=]+)$", line)
            if m and self.pieces:
                address = int(m.group(1), 16)
                start, end, _, _, symbols = self.pieces[-1]
                if start <= address < end:
                    symbols.append((address, m.group(2)))

    def is_data(self, address):
        return any(start <= address < end for start, end in self.data)

    def origin(self, address):
        """'object (symbol+offset)' for an address, or None outside the map."""
        for start, end, _, where, symbols in self.pieces:
            if start <= address < end:
                before = [s for s in symbols if s[0] <= address]
                if before:
                    at, name = before[-1]
                    return "%s (%s+%#x)" % (where, name, address - at)
                return where
        return None


def check(sections, disassembly, link_map):
    """(findings, problems, instructions read): findings are
    (address, instruction, generation, origin) of the later instructions;
    problems say what of the code was not read."""
    findings, problems, count = [], [], 0
    if not sections:
        problems.append("no executable section in the image")
    for name, size in sections:
        lines = disassembly.get(name, [])
        read = sum(length for _, length, _ in lines)
        count += len(lines)
        if not lines:
            problems.append("section %s: no instruction read" % name)
        elif read < size:
            problems.append("section %s: %d of its %d bytes read" % (name, read, size))
        for address, _, text in lines:
            later = generation(text)
            if later and not link_map.is_data(address):
                findings.append((address, text, later, link_map.origin(address)))
    return findings, problems, count


def disassemble(objdump, exe, sections):
    text = ""
    for name, _ in sections:
        text += subprocess.run([objdump, "-D", "-z", "-w", "-j", name, exe], check=True,
                               capture_output=True, text=True).stdout
    return text


def report(findings, problems, count, sections):
    print("read %d instructions in %s" % (count, ", ".join(
        "%s (%d bytes)" % s for s in sections) or "no section"))
    for address, text, later, where in findings:
        print("  %08x  %-40s %-18s %s" % (address, text, later, where or "(not in the map)"))
    by_origin = {}
    for _, _, later, where in findings:
        key = (later, re.sub(r" \(.*\)$", "", where or "(not in the map)"))
        by_origin[key] = by_origin.get(key, 0) + 1
    for (later, where), n in sorted(by_origin.items()):
        print("  %4d %-18s %s" % (n, later, where))
    print("instructions newer than the 486: %d" % len(findings))
    for p in problems:
        print("not read: " + p)


def main(argv):
    expect = None
    if "--expect-in" in argv:
        i = argv.index("--expect-in")
        expect = argv[i + 1]
        argv = argv[:i] + argv[i + 2:]
    if len(argv) < 3:
        sys.exit(__doc__)
    objdump, exe = argv[1], argv[2]
    link_map = LinkMap(open(argv[3], encoding="utf-8", errors="replace").read()
                       if len(argv) > 3 else "")
    sections = executable_sections(exe)
    findings, problems, count = check(sections, parse_disassembly(
        disassemble(objdump, exe, sections)), link_map)
    report(findings, problems, count, sections)
    if expect is None:
        return 1 if findings or problems else 0
    seen = {later for _, _, later, where in findings if where and expect in where}
    missing = [name for name, _, _ in GENERATIONS if name not in seen]
    print("generations found in %s: %s; missing: %s" % (
        expect, ", ".join(sorted(seen)) or "none", ", ".join(missing) or "none"))
    return 1 if missing or problems else 0


class Table(unittest.TestCase):
    """The table against objdump's spelling, and what counts as read."""

    def test_generations(self):
        cases = [
            ("mov    0x4(%esp),%eax", None),
            ("lock cmpxchg %ecx,(%edx)", None),
            ("lock xadd %eax,(%edx)", None),
            ("bswap  %eax", None),
            ("nop", None),
            ("xchg   %ax,%ax", None),
            ("lea    0x0(%esi,%eiz,1),%esi", None),
            ("fldl   0x8(%esp)", None),
            ("fucompp", None),
            ("pause", None),
            ("rdtsc", "Pentium"),
            ("lock cmpxchg8b (%esi)", "Pentium"),
            ("cmove  %edx,%eax", "Pentium Pro"),
            ("cmovge 0x8(%esp),%eax", "Pentium Pro"),
            ("fcmovnbe %st(1),%st", "Pentium Pro"),
            ("fucomip %st(1),%st", "Pentium Pro"),
            ("fcomi  %st(2),%st", "Pentium Pro"),
            ("nopw   0x0(%eax,%eax,1)", "Pentium Pro"),
            ("cs nopw 0x0(%eax,%eax,1)", "Pentium Pro"),
            ("nopl   0x0(%eax)", "Pentium Pro"),
            ("sysenter", "Pentium Pro"),
            ("emms", "MMX and 3DNow!"),
            ("movq   %mm0,%mm1", "MMX and 3DNow!"),
            ("movd   %eax,%mm3", "MMX and 3DNow!"),
            ("pfadd  %mm1,%mm0", "MMX and 3DNow!"),
            ("movaps %xmm0,%xmm1", "SSE, every level"),
            ("cvtsi2sd %eax,%xmm0", "SSE, every level"),
            ("vmovdqu %ymm0,(%eax)", "SSE, every level"),
            ("sfence", "SSE, every level"),
            ("mfence", "SSE, every level"),
            ("prefetchnta (%eax)", "SSE, every level"),
            ("prefetchw (%eax)", "SSE, every level"),
            ("movnti %eax,(%edx)", "SSE, every level"),
            ("popcnt %eax,%edx", "SSE, every level"),
            ("ldmxcsr 0x4(%esp)", "SSE, every level"),
            ("fisttpl 0x4(%esp)", "SSE, every level"),
            ("tzcnt  %eax,%edx", "later additions"),
            ("movbe  (%eax),%edx", "later additions"),
        ]
        for text, expected in cases:
            self.assertEqual(generation(text), expected, text)

    def test_nothing_read_fails(self):
        disassembly = parse_disassembly("\nDisassembly of section .text:\n\n00401000 <.text>:\n")
        cases = [
            ([], {}, "no executable section in the image"),
            ([(".text", 16)], {}, "section .text: no instruction read"),
            ([(".text", 16)], disassembly, "section .text: no instruction read"),
            ([(".text", 16)], {".text": [(0x401000, 3, "ret")]}, "section .text: 3 of its 16 bytes read"),
        ]
        for sections, read, expected in cases:
            findings, problems, _ = check(sections, read, LinkMap())
            self.assertEqual((findings, problems), ([], [expected]), expected)

    def test_findings_name_their_object(self):
        text = ("\nDisassembly of section .text:\n\n00401000 <.text>:\n"
                "  401000:\t0f 44 c2             \tcmove  %edx,%eax\n"
                "  401003:\tff ff                \t(bad)\n"
                "  401005:\t0f 31                \trdtsc\n"
                "  401007:\tc3                   \tret\n")
        link_map = LinkMap("Linker script and memory map\n\n"
                           ".text           0x00401000        0x8\n"
                           " .text          0x00401000        0x3 lib/crt2.o\n"
                           "                0x00401000                WinMainCRTStartup\n"
                           "                0x00401003        0x2 LONG 0xffff\n"
                           " .text.startup\n"
                           "                0x00401005        0x3 main.cpp.obj\n")
        findings, problems, count = check([(".text", 8)], parse_disassembly(text), link_map)
        self.assertEqual(problems, [])
        self.assertEqual(count, 4)
        self.assertEqual(findings, [
            (0x401000, "cmove  %edx,%eax", "Pentium Pro", "crt2.o (WinMainCRTStartup+0x0)"),
            (0x401005, "rdtsc", "Pentium", "main.cpp.obj")])


if __name__ == "__main__":
    if "--self-test" in sys.argv:
        unittest.main(argv=sys.argv[:1])
    sys.exit(main(sys.argv))
