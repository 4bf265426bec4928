#!/usr/bin/env python3
"""Writes the crafted seed objects of this folder. Each reaches a path that the compiled objects
in tests/data never take: MIPS PAIR relocations, shared relocation tables, tables cut off by the
end of the file, counts whose byte sizes pass 32 bits, headers starting 00 00 FF FF (big objects,
import members, other anonymous objects), and the like. Run it from anywhere; it
rewrites the .obj files next to itself."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def file_header(machine, sections, symtab, symbols, opt=0, characteristics=0):
    return struct.pack("<HHIIIHH", machine, sections, 0x5F5E100, symtab, symbols, opt,
                       characteristics)


def section(name, raw_size=0, raw_ptr=0, reloc_ptr=0, relocs=0, characteristics=0x60000020):
    return struct.pack("<8sIIIIIIHHI", name, 0, 0, raw_size, raw_ptr, reloc_ptr, 0, relocs, 0,
                       characteristics)


def relocation(address, symbol, type_):
    return struct.pack("<IIH", address, symbol, type_)


def symbol(name, value=0, section_number=0, type_=0, storage=2, aux=0):
    return struct.pack("<8sIhHBB", name, value, section_number, type_, storage, aux)


def long_name(offset, **fields):
    return symbol(struct.pack("<II", 0, offset), **fields)


def strings(*names):
    body = b"".join(n + b"\0" for n in names)
    return struct.pack("<I", 4 + len(body)) + body


def mips_pair():
    # A REFHI followed by its PAIR, whose symbol index is a displacement, then a plain entry.
    header_size, table = 20, 40
    raw = b"\0" * 8
    relocs = relocation(0, 1, 0x0004) + relocation(0, 0x1234, 0x0025) + relocation(4, 3, 0x0002)
    raw_ptr = header_size + table
    reloc_ptr = raw_ptr + len(raw)
    symtab = reloc_ptr + len(relocs)
    syms = (symbol(b".file", section_number=-2, storage=0x67, aux=2) +
            b"a_rather_long_source_file_name.c".ljust(36, b"\0") +
            symbol(b".text", section_number=1, storage=3, aux=1) +
            struct.pack("<I", len(raw)).ljust(18, b"\0") +
            long_name(4, section_number=1, type_=0x20, storage=2))
    return (file_header(0x0166, 1, symtab, 6) +
            section(b".text", len(raw), raw_ptr, reloc_ptr, 3) + raw + relocs + syms +
            strings(b"a_function_with_a_long_name"))


def shared_relocations():
    # Sixteen sections that all claim 65,535 relocations in one table of sixteen records: listed
    # in full for every section, that would be more nodes than the file has bytes.
    count = 16
    reloc_ptr = 20 + 40 * count
    relocs = b"".join(relocation(i * 4, 0, 0x0004) for i in range(16))
    symtab = reloc_ptr + len(relocs)
    heads = b"".join(section(b".s%d" % i, 0, 0, reloc_ptr, 0xFFFF) for i in range(count))
    return file_header(0x8664, count, symtab, 1) + heads + relocs + symbol(b"sym") + strings()


def cut_tables():
    # The symbol table claims more records than the file holds; a long name points past the end,
    # the string table lacks its final NUL, and the section table claims more headers than fit.
    symtab = 20 + 40
    syms = (symbol(b".file", storage=0x67, aux=3) + b"cut.c".ljust(18, b"\0") +
            long_name(0x7FFFFFF0) + long_name(4))
    table = struct.pack("<I", 100) + b"no_final_nul"
    return (file_header(0x014C, 5, symtab, 40) + section(b".data", 0x40, 0x10, 0x30, 2) +
            syms + table)


def machine_zero_import():
    # A short import header from a reproducible build (time stamp 0): its first u16 is 0, so it
    # passes as a COFF object of unknown machine, whose header then claims 65,535 sections.
    names = b"ExitProcess\0KERNEL32.dll\0"
    return struct.pack("<HHHHIIHH", 0, 0xFFFF, 0, 0x8664, 0, len(names), 0, 0x0008) + names


def count_overflow():
    # 18 times NumberOfSymbols wraps past 32 bits, so the string table lands at the very start of
    # the file; relocations name indexes at and past NumberOfSymbols.
    symbols = 0x0E38E38F
    reloc_ptr = 20 + 40
    relocs = relocation(0, symbols, 0x0004) + relocation(0, 0xFFFFFFFF, 0x0004) + \
        relocation(0, 1, 0x0004)
    symtab = reloc_ptr + len(relocs)
    syms = symbol(b".text", section_number=1, storage=3, aux=1) + b"\x1c".ljust(18, b"\0") + \
        long_name(0) + symbol(b"8letters", aux=200)
    return file_header(0x8664, 1, symtab, symbols) + section(b".text", 0, 0, reloc_ptr, 3) + \
        relocs + syms


BIG_OBJECT_CLASS = bytes.fromhex("c7a1bad1eebaa94baf20faf66aa4dcb8")


def anonymous_header(version, machine, class_id, size_of_data=0):
    # Sig1 0 and Sig2 0xFFFF, then what every anonymous header has.
    return struct.pack("<HHHHI", 0, 0xFFFF, version, machine, 0) + class_id + \
        struct.pack("<I", size_of_data)


def big_header(sections, symtab, symbols):
    return anonymous_header(2, 0x8664, BIG_OBJECT_CLASS) + struct.pack("<IIIIII", 0, 0, 0,
                                                                        sections, symtab, symbols)


def big_symbol(name, value=0, section_number=0, type_=0, storage=2, aux=0):
    return struct.pack("<8sIiHBB", name, value, section_number, type_, storage, aux)


def big_object():
    # Two sections behind the 56-byte header, 20-byte symbol records: a .file name over two
    # auxiliary records, a section definition whose number needs its high 16 bits (bytes 16-17),
    # a long name in the string table, and a relocation naming an auxiliary record.
    header_size, table = 56, 2 * 40
    raw = b"\x90" * 8
    relocs = relocation(0, 2, 0x0004) + relocation(4, 1, 0x0004)
    raw_ptr = header_size + table
    reloc_ptr = raw_ptr + len(raw)
    symtab = reloc_ptr + len(relocs)
    syms = (big_symbol(b".file", section_number=-2, storage=0x67, aux=2) +
            b"a_big_object_source_file.c".ljust(40, b"\0") +
            big_symbol(b".text", section_number=1, storage=3, aux=1) +
            struct.pack("<IHHIHBBH", len(raw), 2, 0, 0, 0x0002, 2, 0, 0x0001).ljust(20, b"\0") +
            big_symbol(struct.pack("<II", 0, 4), section_number=2, type_=0x20))
    return (big_header(2, symtab, 6) + section(b".text", len(raw), raw_ptr, reloc_ptr, 2) +
            section(b".data") + raw + relocs + syms + strings(b"a_function_in_a_big_object"))


def big_object_cut():
    # The same object cut off inside its symbol table, its header claiming 70,000 sections.
    whole = bytearray(big_object())
    struct.pack_into("<I", whole, 44, 70000)
    return bytes(whole[:56 + 80 + 8 + 20 + 30])


def import_member_past_end():
    # An i386 import by ordinal whose SizeOfData runs past the file and whose DLL name has no
    # final NUL.
    names = b"_by_ordinal\0tiny.d"
    return struct.pack("<HHHHIIHH", 0, 0xFFFF, 0, 0x014C, 0, 64, 7, 0x0000) + names


def other_anonymous():
    # Version 1 with a class id that is not the big object's (as link-time code generation
    # writes), SizeOfData larger than what follows.
    class_id = bytes(range(0x10, 0x20))
    return anonymous_header(1, 0x8664, class_id, 0x100) + bytes(range(40))


SEEDS = {
    "mips-pair.obj": mips_pair,
    "shared-relocations.obj": shared_relocations,
    "cut-tables.obj": cut_tables,
    "machine-zero-import.obj": machine_zero_import,
    "count-overflow.obj": count_overflow,
    "big-object.obj": big_object,
    "big-object-cut.obj": big_object_cut,
    "import-member-past-end.obj": import_member_past_end,
    "other-anonymous.obj": other_anonymous,
}

if __name__ == "__main__":
    for name, make in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(make())
