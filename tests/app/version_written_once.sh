#!/usr/bin/env bash
# The version number is written only in the project() line of CMakeLists.txt: the code, --version,
# the About box, the man page and the package all take it from there. A copy anywhere else would
# drift from it at the next release.
set -euo pipefail
root=$1
version=$(sed -n 's/^project(Tarnwick VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
if [ -z "$version" ]; then
    echo "no version in the project() line of $root/CMakeLists.txt" >&2
    exit 1
fi
pattern="(^|[^0-9.])${version//./\\.}([^0-9]|$)"
copies=$(grep -rnIE "$pattern" "$root" --exclude-dir=.git --exclude-dir=build |
         grep -v "^$root/CMakeLists.txt:" || true)
if [ -n "$copies" ]; then
    printf 'version %s written outside the project() line:\n%s\n' "$version" "$copies" >&2
    exit 1
fi
