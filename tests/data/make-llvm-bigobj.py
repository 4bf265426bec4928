#!/usr/bin/env python3
"""make-llvm-bigobj.py [--stamped] OUTPUT [SECTIONS]: writes a big object with LLVM's assembler.

LLVM has no switch for the big-object format: it writes one only when an object has more than
65,279 sections, which makes it megabytes, too large to commit. So the tests write it into the
build tree. It holds the sections of src/three-sections.s (.text, .data, .bss and a section whose
name goes to the string table, with relocations between them and to an external), a .file name
spread over several auxiliary records, and enough sections of one byte each to pass the limit.
SECTIONS (default 65,540) also passes 65,535, so that section numbers need more than 16 bits in
the symbol records and in the section-definition auxiliary records.

With --stamped the object carries a time stamp, as clang-cl writes it by default
(-incremental-linker-compatible): a value LLVM derives from what it assembled, far larger than the
file. The run fails if it is not.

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
    args = sys.argv[1:]
    stamped = "--stamped" in args
    if stamped:
        args.remove("--stamped")
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    output = args[0]
    sections = int(args[1]) if len(args) == 2 else 65540
    source = output + ".s"
    with open(source, "w") as out:
        out.write(assembly(sections))
    llvm_mc = os.environ.get("LLVM_MC", "llvm-mc")
    try:
        stamp = ["-incremental-linker-compatible"] if stamped else []
        subprocess.run([llvm_mc, "-filetype=obj", "-triple=x86_64-pc-windows-msvc", *stamp, source,
                        "-o", output], check=True)
    finally:
        os.remove(source)
    with open(output, "rb") as f:
        head = f.read(28)
    if not head.startswith(BIG_OBJECT_START) or head[12:28] != BIG_OBJECT_CLASS:
        sys.exit(f"{llvm_mc} wrote no big object for {sections} sections: {head[:4].hex()}")
    stamp = int.from_bytes(head[8:12], "little")
    if stamped and stamp <= os.path.getsize(output):
        sys.exit(f"{llvm_mc} wrote the time stamp {stamp:#x}, not past the end of the file")


main()
