#!/usr/bin/env python3
"""Writes assembly for an x86-64 COFF object with about N symbol records, for LLVM's assembler
(llvm-mc -filetype=obj -triple=x86_64-pc-windows-msvc) or GNU as for mingw-w64, so that the
benchmarks also run on objects that another program wrote. Half the records are functions, each
calling an external function of its own (one relocation each, and the external's record); every
third name is too long for the record and goes to the string table."""
import sys

def main():
    if len(sys.argv) != 3:
        sys.exit("usage: coff_asm_generator.py SYMBOLS OUTPUT.s")
    count, path = int(sys.argv[1]), sys.argv[2]
    with open(path, "w") as out:
        out.write('\t.file\t"generated-by-the-benchmark-assembly-writer.c"\n\t.text\n')
        name = lambda i: f"function_with_a_long_name_{i}" if i % 3 == 0 else f"f{i}"
        lines = []
        for i in range(0, count, 2):
            lines.append(f"\t.globl\t{name(i)}\n{name(i)}:\n\tcall\t{name(i + 1)}\n\tret\n")
            if len(lines) == 10000:
                out.write("".join(lines))
                lines.clear()
        out.write("".join(lines))
        out.write('\t.data\nvalue:\t.quad\t0\n')

main()
