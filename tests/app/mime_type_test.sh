#!/usr/bin/env bash
# The installed MIME type names COFF objects application/x-coff, while a Wavefront text .obj keeps
# its own type: merged with the system's database, as installing it does.
set -euo pipefail
probe=$1 package=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$package" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1
printf 'mtllib cube.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n' > "$work/cube.obj"
printf 'v 0 0 0\nf 1 1 1\n' > "$work/plain.obj"
cp "$data/clang-x64.obj" "$work/coff.obj"
cp "$data/mingw-x86.obj" "$work/coff86.obj"
expected=$'model/obj\nmodel/obj\napplication/x-coff\napplication/x-coff'
actual=$(XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work/none" "$probe" "$work/cube.obj" "$work/plain.obj" \
         "$work/coff.obj" "$work/coff86.obj")
if [ "$actual" != "$expected" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$actual" >&2
    exit 1
fi
