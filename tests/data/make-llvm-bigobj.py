#!/usr/bin/env python3
"""make-llvm-bigobj.py OUTPUT [SECTIONS]: writes a big object with LLVM's assembler.

LLVM has no switch for the big-object format: it writes one only when an object has more than
65,279 sections, which makes it megabytes, too large to commit. So the tests write it into the
build tree. It holds the sections of src/three-sections.s (.text, .data, .bss and a section whose
name goes to the string table, with relocations between them and to an external), a .file name
spread over several auxiliary records, and enough sections of one byte each to pass the limit.
SECTIONS (default 65,540) also passes 65,535, so that section numbers need more than 16 bits in
the symbol records and in the section-definition auxiliary records.

The assembler is llvm-mc (Debian package llvm), or the one named by $LLVM_MC. The output is
checked to be a big object: the run fails if LLVM wrote anything else."""
import os
import subprocess
import sys

BIG_OBJECT_START = bytes.fromhex("0000ffff")
BIG_OBJECT_CLASS = bytes.fromhex("c7a1bad1eebaa94baf20faf66aa4dcb8")

PROLOGUE = """\t.file\t"a-source-file-name-spread-over-several-auxiliary-records.c"
\t.text
\t.globl\tanswer
answer:
\tmovl\tcounter(%rip), %eax
\tcall\texternal_helper
\tleaq\tmessage(%rip), %rcx
\tret
\t.data
\t.globl\tcounter
counter:
\t.long\t42
\t.quad\tanswer
\t.section\t.rdata$a_section_name_longer_than_eight,"dr"
message:
\t.asciz\t"hello"
\t.quad\tcounter
"""
SECTIONS_IN_PROLOGUE = 4  # .text, .data, .bss, .rdata$...


def assembly(sections):
    filler = (f'\t.section\t.s{i:x},"dr"\n\t.byte\t{i & 0xFF}\n'
              for i in range(sections - SECTIONS_IN_PROLOGUE))
    return PROLOGUE + "".join(filler)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    output = sys.argv[1]
    sections = int(sys.argv[2]) if len(sys.argv) == 3 else 65540
    source = output + ".s"
    with open(source, "w") as out:
        out.write(assembly(sections))
    llvm_mc = os.environ.get("LLVM_MC", "llvm-mc")
    try:
        subprocess.run([llvm_mc, "-filetype=obj", "-triple=x86_64-pc-windows-msvc", source, "-o",
                        output], check=True)
    finally:
        os.remove(source)
    with open(output, "rb") as f:
        head = f.read(28)
    if not head.startswith(BIG_OBJECT_START) or head[12:28] != BIG_OBJECT_CLASS:
        sys.exit(f"{llvm_mc} wrote no big object for {sections} sections: {head[:4].hex()}")


main()
