#!/usr/bin/env bash
# make-mingw-library.sh OUTPUT [ARCHIVES...]: packs every member of the mingw-w64 x64 import and
# static libraries (Debian package mingw-w64-x86-64-dev, /usr/x86_64-w64-mingw32/lib/*.a, or the
# ARCHIVES given) into one library with llvm-ar: about 99,000 members, 83 MiB, the size of a big
# real library. Members keep their names; members of equal names, within one library or across
# several, are kept apart (each library is taken apart in a folder of its own, and a name that a
# library holds more than once is taken out once per instance). The members keep their order,
# library after library, and the output is written with the D modifier, so it depends only on
# the libraries and llvm-ar's version. Prints the number of members written.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 OUTPUT [ARCHIVES...]" >&2; exit 2; }
output=$(realpath -m "$1")
shift
archives=("$@")
[ ${#archives[@]} -gt 0 ] || archives=(/usr/x86_64-w64-mingw32/lib/*.a)
[ -e "${archives[0]}" ] || { echo "$0: no libraries in /usr/x86_64-w64-mingw32/lib (install mingw-w64-x86-64-dev)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
list="$work/members.txt"
: >"$list"
index=0
for archive in "${archives[@]}"; do
    archive=$(realpath "$archive")
    folder="$work/$index"
    index=$((index + 1))
    mkdir -p "$folder"
    (cd "$folder" && llvm-ar x "$archive")
    # The k-th member of a name goes to the folder "k" (the first stays in the library's own).
    declare -A seen=()
    while IFS= read -r name; do
        k=$((${seen[$name]:-0} + 1))
        seen[$name]=$k
        if [ "$k" -eq 1 ]; then
            printf '%s\n' "$folder/$name" >>"$list"
        else
            mkdir -p "$folder/$k"
            (cd "$folder/$k" && llvm-ar xN "$k" "$archive" "$name")
            printf '%s\n' "$folder/$k/$name" >>"$list"
        fi
    done < <(llvm-ar t "$archive")
    unset seen
done

# One argument per line of a response file: the command line would be megabytes long. "q" appends
# without looking for a member of the same name, which "r" would replace.
sed 's/.*/"&"/' "$list" >"$work/arguments.rsp"
rm -f "$output"
llvm-ar qcD --format=gnu "$output" @"$work/arguments.rsp"
written=$(llvm-ar t "$output" | wc -l)
expected=$(wc -l <"$list")
[ "$written" -eq "$expected" ] || { echo "$0: $output holds $written members, expected $expected" >&2; exit 1; }
echo "$written"
