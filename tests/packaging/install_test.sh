#!/usr/bin/env bash
# Installing from a build tree puts exactly the expected files under the prefix.
set -euo pipefail
build=$1 expected=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort) > "$work/installed"
diff -u "$expected" "$work/installed"
