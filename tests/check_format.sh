#!/usr/bin/env bash
# Fails when a C++ source file of the repository differs from what clang-format makes of it with
# the repository's .clang-format, and names the files and lines that do.
set -euo pipefail
root=${1:?usage: check_format.sh REPOSITORY}
formatter=$(command -v clang-format-14 || command -v clang-format) ||
    { echo "clang-format is not installed" >&2; exit 1; }
cd "$root"
mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ ${#files[@]} -gt 0 ] || { echo "no sources found under $root" >&2; exit 1; }
"$formatter" --dry-run -Werror "${files[@]}"
echo "${#files[@]} files formatted"
