#!/usr/bin/env bash
# `cpack -G DEB` in a Release tree: the package holds exactly the installed files, depends on the
# libraries dpkg-shlibdeps finds, has no maintainer scripts, lintian finds no error and no warning
# in it, and its binary runs from a copy.
set -euo pipefail
release=$1 expected=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$release/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
package=$(ls "$work"/out/*.deb)
echo "built $(basename "$package"), $(stat -c %s "$package") bytes"

dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort \
    >"$work/contents"
diff -u "$expected" "$work/contents"

depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -qxF "$library" <<<"$names" || { echo "Depends lacks $library" >&2; exit 1; }
done
dpkg-deb --ctrl-tarfile "$package" | tar -t >"$work/control-files"
if grep -Eq 'postinst|postrm|preinst|prerm' "$work/control-files"; then
    echo "unexpected maintainer scripts:" >&2
    cat "$work/control-files" >&2
    exit 1
fi

# Lintian's default profile. Information tags are shown but do not fail the package. As root,
# lintian would add a warning of its own about being run as root.
if ! lintian --allow-root --display-info --fail-on error,warning "$package" >"$work/lintian" 2>&1; then
    echo "lintian:" >&2
    cat "$work/lintian" >&2
    exit 1
fi
echo "lintian: $(if [ -s "$work/lintian" ]; then cat "$work/lintian"; else echo clean; fi)"

dpkg-deb -x "$package" "$work/root"
actual=$(env -i "$work/root/usr/bin/tarnwick" --version)
if [ "$actual" != "tarnwick $version" ]; then
    echo "the packaged binary says '$actual', not 'tarnwick $version'" >&2
    exit 1
fi
