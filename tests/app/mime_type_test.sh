#!/usr/bin/env bash
# The installed MIME data name COFF objects application/x-coff and static and import libraries
# (.a and .lib, thin ones too) the system's application/x-archive, while a Wavefront text .obj and
# a text .lib keep their own types: merged with the system's database, as installing it does. The
# desktop entry offers the viewer for the types objects and libraries get, and for no other.
set -euo pipefail
probe=$1 package=$2 data=$3 libraries=$4 desktop=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$package" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1
printf 'mtllib cube.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n' > "$work/cube.obj"
printf 'v 0 0 0\nf 1 1 1\n' > "$work/plain.obj"
# A schematic symbol library, one of the text formats named .lib.
printf 'EESchema-LIBRARY Version 2.4\n#encoding utf-8\n' > "$work/symbols.lib"
cp "$data/clang-x64.obj" "$work/coff.obj"
cp "$data/mingw-x86.obj" "$work/coff86.obj"
cp "$data/clang-thumb.obj" "$work/coffarmnt.obj"
cp "$libraries/llvm-lib-ms.lib" "$work/static.lib"
cp "$libraries/lld-link.lib" "$work/import.lib"
cp "$libraries/gnu-ar-longname.a" "$work/static.a"
cp "$libraries/thin.a" "$work/thin.a"
cp "$libraries/thin.a" "$work/thin.lib"
files=(cube.obj plain.obj symbols.lib coff.obj coff86.obj coffarmnt.obj static.lib import.lib static.a thin.a thin.lib)
expected=$'model/obj\nmodel/obj\ntext/plain\napplication/x-coff\napplication/x-coff\napplication/x-coff'
expected+=$'\napplication/x-archive\napplication/x-archive\napplication/x-archive'
expected+=$'\napplication/x-archive\napplication/x-archive'
actual=$(XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work/none" "$probe" "${files[@]/#/$work/}")
if [ "$actual" != "$expected" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$actual" >&2
    exit 1
fi

offered=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
wanted=$(printf 'application/x-archive\napplication/x-coff\n')
if [ "$offered" != "$wanted" ]; then
    printf 'the desktop entry offers:\n%s\nexpected:\n%s\n' "$offered" "$wanted" >&2
    exit 1
fi
