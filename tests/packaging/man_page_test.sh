#!/usr/bin/env bash
# The man page renders without a single groff warning, names the version it documents, and lists
# the same exit statuses as --help.
set -euo pipefail
page=$1 binary=$2 version=$3
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
    printf 'groff warns:\n%s\n' "$warnings" >&2
    exit 1
fi
grep -q "^\.TH TARNWICK 1 .*\"Tarnwick $version\"" "$page" ||
    { echo "the title line does not name version $version" >&2; exit 1; }
# The statuses: in the page, the tags under .SH "EXIT STATUS"; in --help, the lines after
# "Exit status:".
in_page=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /{/^\.TP/{n;s/^\.B //p}}' "$page")
in_help=$("$binary" --help | sed -n '/^Exit status:/,${s/^  \([0-9]\)  .*/\1/p}')
if [ -z "$in_page" ] || [ "$in_page" != "$in_help" ]; then
    printf 'exit statuses differ: man page [%s], --help [%s]\n' "$in_page" "$in_help" >&2
    exit 1
fi
