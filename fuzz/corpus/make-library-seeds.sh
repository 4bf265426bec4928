#!/usr/bin/env bash
# Copies the library seeds of library/ from the test libraries (tests/data/make-libraries.sh): one
# in Microsoft's layout (two linker members, a long name), an import library in the GNU layout
# (short import members), the first cut 7 bytes short, a thin archive whose members are files
# beside it, which a seed does not have, and one whose symbol index is GNU's 64-bit "/SYM64/". Run
# it from anywhere to rewrite them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bash "$here/../../tests/data/make-libraries.sh" "$scratch"
cp "$scratch/llvm-lib-ms.lib" "$here/library/microsoft.lib"
cp "$scratch/llvm-dlltool.lib" "$here/library/import-gnu.lib"
cp "$scratch/cut.lib" "$here/library/cut.lib"
cp "$scratch/thin.a" "$here/library/thin.a"
cp "$scratch/sym64.a" "$here/library/sym64.a"
