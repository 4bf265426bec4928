#!/usr/bin/env bash
# make-machine-objects.sh OUTDIR: writes objects of the machines Windows on ARM uses into OUTDIR,
# for the tests that compare them with llvm-readobj. CTest runs it (the Fixtures.MachineObjects
# test) so that compilers of today write them on every run; it needs clang (clang 14), clang-16 and
# llvm-16 (llvm-readobj-16: LLVM 14 reads no ARM64EC object), which scripts/test installs.
#
# What OUTDIR holds afterwards (the sources are those of src/, as make-fixtures.sh compiles them):
#   clang-arm64-comdat.obj       clang, aarch64-pc-windows-msvc, comdat.cpp: ARM64 (0xAA64)
#   clang-armnt-comdat.obj       clang, thumbv7-pc-windows-msvc, comdat.cpp: ARMNT (0x1C4)
#   clang16-arm64ec.obj          clang-16, arm64ec-pc-windows-msvc, sample.c: ARM64EC (0xA641)
#   clang16-arm64ec-comdat.obj   the same of comdat.cpp
# Each is read back with llvm-readobj (llvm-readobj-16 for ARM64EC), and the run fails if one has
# another machine than listed here.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
data=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in clang clang-16 llvm-readobj llvm-readobj-16; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/test installs it)" >&2; exit 2; }
done
mkdir -p "$1"
out=$(cd "$1" && pwd)

compile() {  # compiler, target, source (in src/), object
    "$1" --target="$2" -O0 -mno-incremental-linker-compatible -c "$data/src/$3" -o "$out/$4"
}
compile clang aarch64-pc-windows-msvc comdat.cpp clang-arm64-comdat.obj
compile clang thumbv7-pc-windows-msvc comdat.cpp clang-armnt-comdat.obj
compile clang-16 arm64ec-pc-windows-msvc sample.c clang16-arm64ec.obj
compile clang-16 arm64ec-pc-windows-msvc comdat.cpp clang16-arm64ec-comdat.obj

expect_machine() {  # llvm-readobj, object, machine as llvm-readobj prints it
    "$1" --file-headers "$out/$2" | grep -q "Machine: $3\$" ||
        { echo "$0: $2 is not of machine $3" >&2; exit 1; }
}
expect_machine llvm-readobj clang-arm64-comdat.obj 'IMAGE_FILE_MACHINE_ARM64 (0xAA64)'
expect_machine llvm-readobj clang-armnt-comdat.obj 'IMAGE_FILE_MACHINE_ARMNT (0x1C4)'
expect_machine llvm-readobj-16 clang16-arm64ec.obj 'IMAGE_FILE_MACHINE_ARM64EC (0xA641)'
expect_machine llvm-readobj-16 clang16-arm64ec-comdat.obj 'IMAGE_FILE_MACHINE_ARM64EC (0xA641)'
