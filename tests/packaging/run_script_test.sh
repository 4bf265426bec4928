#!/usr/bin/env bash
# scripts/run without a display: it builds (messages on stderr) and falls back to the dump, so
# its stdout is exactly what `tarnwick --dump` prints. Builds the Release tree it is given.
set -euo pipefail
root=$1 release=$2 tarnwick=$3
sample="$root/tests/data/clang-x64.obj"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TARNWICK_RELEASE_BUILD="$release" \
    bash "$root/scripts/run" "$sample" >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -ne 0 ]; then
    printf 'scripts/run exited with %s:\n' "$status" >&2
    tail -n 30 "$work/err" >&2
    exit 1
fi
"$tarnwick" --dump "$sample" >"$work/expected"
if ! cmp -s "$work/expected" "$work/out"; then
    echo "scripts/run's stdout is not the dump; it begins:" >&2
    head -n 5 "$work/out" >&2
    exit 1
fi
