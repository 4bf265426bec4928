#!/usr/bin/env bash
# Rebuilds the object files in this folder: small real COFF objects written by clang and by the
# mingw-w64 GCC, and a few members taken from the mingw-w64 runtime archives (foreign/). The
# objects are committed, so building and testing Tarnwick needs none of these tools; run this
# only to change or add a fixture.
#
# The output does not depend on the machine: clang is told to write a zero time stamp, debug
# information records the source folder as ".", and .file symbols hold base names only.
set -euo pipefail
data=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$data/../.." && pwd)
. "$root/scripts/packages.sh"
ensure_packages clang gcc-mingw-w64-x86-64 gcc-mingw-w64-i686 binutils binutils-mingw-w64-x86-64 \
    llvm lld python3

cd "$data"

clang_object() {  # target, source, output
    clang --target="$1" -O0 -mno-incremental-linker-compatible -c "$2" -o "$3"
}

# The sample object the run command opens, and the same program for the other targets clang has.
clang_object x86_64-pc-windows-msvc src/sample.c clang-x64.obj
clang_object i686-pc-windows-msvc src/sample.c clang-x86.obj
# Windows on ARM: machine 0x1C4 (ARMNT, Thumb-2) and 0xAA64 (ARM64).
clang_object thumbv7-pc-windows-msvc src/sample.c clang-thumb.obj
clang_object aarch64-pc-windows-msvc src/sample.c clang-arm64.obj
# An object refused for its Machine alone: the x64 sample with Machine 0x8665, one past x64, a
# value no machine type has. It lies in refused/, which the tests that compare objects with
# llvm-readobj do not walk (llvm-readobj does not read it either).
mkdir -p refused
python3 - clang-x64.obj refused/unknown-machine.obj <<'EOF'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[0:2] = (0x8665).to_bytes(2, "little")
open(sys.argv[2], "wb").write(data)
EOF
# COMDAT sections, long mangled names, .CRT$XCU.
clang_object x86_64-pc-windows-msvc src/comdat.cpp clang-x64-comdat.obj

# GCC adds a .file symbol, function-definition auxiliary records and .rdata$zzz with its version.
x86_64-w64-mingw32-gcc -O1 -c src/sample.c -o mingw-x64.obj
i686-w64-mingw32-gcc -O1 -c src/sample.c -o mingw-x86.obj
# DWARF sections with long names held in the string table, and many relocations.
x86_64-w64-mingw32-gcc -O1 -g -fdebug-prefix-map="$data"=. -c src/sample.c -o mingw-x64-g.obj

# Source file names longer than the 18 characters of one auxiliary record. Both compilers keep
# only the base name. clang spreads the name over as many auxiliary records as it needs; GNU as
# writes one auxiliary record that points into the string table instead.
long=src/a-file-name-too-long-for-one-auxiliary-record.c
clang_object x86_64-pc-windows-msvc $long clang-x64-longname.obj
x86_64-w64-mingw32-gcc -O1 -c $long -o mingw-x64-longname.obj

# Objects nobody here wrote: members of the mingw-w64 runtime archives.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
extract() {  # archive, member, output
    (cd "$scratch" && ar x "$1" "$2" && mv "$2" "$data/foreign/$3")
}
x64=/usr/x86_64-w64-mingw32/lib
x86=/usr/i686-w64-mingw32/lib
mkdir -p foreign
extract $x64/libmingwex.a lib64_libmingwex_a-mingw_longjmp.o x64-mingwex-mingw_longjmp.o
extract $x64/libmingwex.a lib64_libmingwex_a-arithchk.o x64-mingwex-arithchk.o
extract $x64/libmingwex.a lib64_libmingwex_a-mingw_getsp.o x64-mingwex-mingw_getsp.o
extract $x64/libmsvcrt.a lib64_libmsvcrt_extra_a-__p__fmode.o x64-msvcrt-__p__fmode.o
extract $x64/libmsvcrt.a libmsvcrt_defs00949.o x64-msvcrt-defs00949.o
extract $x64/libmsvcrt.a libmsvcrt_deft.o x64-msvcrt-deft.o
extract $x86/libmingwex.a lib32_libmingwex_a-signgam.o x86-mingwex-signgam.o
extract $x86/libkernel32.a libkernel32s00888.o x86-kernel32-s00888.o
extract $x86/libkernel32.a libkernel32t.o x86-kernel32-t.o

# Objects whose header starts 00 00 FF FF (anonymous/). They are kept apart from the ordinary
# objects above, which every object test walks as ordinary COFF.
mkdir -p anonymous
# A big object from GNU as, and the same source as an ordinary object: the two differ in the
# headers and record sizes only. GNU as writes a zero time stamp and keeps the .file name in
# the string table (one auxiliary record pointing there).
x86_64-w64-mingw32-as -mbig-obj src/three-sections.s -o anonymous/mingw-x64-bigobj.obj
x86_64-w64-mingw32-as src/three-sections.s -o anonymous/mingw-x64-bigobj-ordinary.obj

# Short import members (import header version 0) of import libraries made from one .def file,
# by llvm-dlltool (the MinGW naming rules) and by lld-link (the MSVC rules that llvm-lib
# applies too; llvm-lib of LLVM 14 reads no .def file). All members of a library share the
# DLL's name, so they are picked by the symbol they import (with the underscore that i386
# names carry).
dlltool_x64=$scratch/dlltool-x64.lib
dlltool_x86=$scratch/dlltool-x86-kill-at.lib
llvm-dlltool -m i386:x86-64 -d src/tiny.def -l "$dlltool_x64"
# --kill-at drops the @8 of the stdcall name in the DLL: name type "undecorate".
llvm-dlltool -m i386 -k -d src/tiny.def -l "$dlltool_x86"
lld-link /def:src/tiny.def /machine:x64 /out:"$scratch/lld-x64.dll"
lld-link /def:src/tiny.def /machine:x86 /out:"$scratch/lld-x86.dll"
member() {  # library, symbol, output
    python3 import-member.py "$1" "$2" "anonymous/$3"
}
member "$dlltool_x64" hinted_function dlltool-x64-name-hint.obj
member "$dlltool_x64" by_ordinal dlltool-x64-ordinal.obj
member "$dlltool_x64" some_data dlltool-x64-data.obj
member "$dlltool_x64" some_constant dlltool-x64-const.obj
member "$dlltool_x86" _named_function dlltool-x86-noprefix.obj
member "$dlltool_x86" _decorated@8 dlltool-x86-undecorate.obj
member "$scratch/lld-x64.lib" named_function lld-link-x64-name.obj
member "$scratch/lld-x86.lib" decorated@8 lld-link-x86-decorated-name.obj
