#!/usr/bin/env bash
# make-libraries.sh OUTDIR: writes small static and import libraries into OUTDIR, made by the
# tools Debian has, for the tests that read libraries. CTest runs it (the Fixtures.Libraries test)
# so that no library is committed; it needs llvm (llvm-mc, llvm-lib, llvm-dlltool, llvm-ar,
# llvm-nm, llvm-readobj), lld (lld-link), binutils (ar), clang and python3, which scripts/test
# installs.
#
# What OUTDIR holds afterwards (members are the x64 objects of src/library/*.s, assembled by
# llvm-mc; "a long name" is one over the 15 characters a member header holds):
#   llvm-lib.lib          llvm-lib of alpha, beta and a long name, as LLVM 14 writes it: GNU
#                         layout (one linker member "/", long names ending "/\n")
#   llvm-lib-ms.lib       the same members in Microsoft's layout: two linker members, long names
#                         ending in NUL (microsoft-layout.py; no LLVM 14 tool writes this layout)
#   llvm-dlltool.lib      llvm-dlltool import library of src/tiny.def: short import members
#   lld-link.lib          lld-link /def: import library of src/tiny.def, and lld-link-ms.lib the
#                         same in Microsoft's layout
#   gnu-ar.a              binutils ar of alpha and beta: short names only, no long-name member
#   gnu-ar-longname.a     binutils ar of alpha and a long name: a long-name member
#   stamped.lib           llvm-ar of a short import member (tiny.dll), a big object and an
#                         object stamped as clang-cl stamps (llvm-mc -incremental-linker-
#                         compatible), each with TimeDateStamp 0x5323A11B
#   thin.a                llvm-ar --thin archive naming members/alpha.obj and members/beta.obj,
#                         which stay beside it
#   sym64.a               llvm-ar --format=gnu of the members of llvm-lib.lib with SYM64_THRESHOLD=0:
#                         GNU's 64-bit symbol index "/SYM64/" first, as llvm-ar writes it for a
#                         library past 4 GiB
#   machines.lib          llvm-ar of arm64.obj and armnt.obj, src/sample.c compiled by clang for
#                         ARM64 and ARMNT (Windows on ARM)
#   cut.lib               llvm-lib-ms.lib cut 7 bytes short: its last member runs past the end
#
# The output depends on the tools' versions only: archives are written with the D modifier (zero
# dates, ids and modes), llvm-mc writes a zero stamp unless asked, and stamps are set to one fixed
# value. Every library is read back with llvm-ar t, llvm-readobj --file-headers and llvm-nm, and
# the run fails if a tool wrote anything else than described above.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
data=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in llvm-mc llvm-lib llvm-dlltool llvm-ar llvm-nm llvm-readobj lld-link ar clang python3; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/test installs it)" >&2; exit 2; }
done
mkdir -p "$1/members"
out=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stamp=5323A11B

assemble() {  # source (in src/library), object, extra llvm-mc arguments...
    llvm-mc -filetype=obj -triple=x86_64-pc-windows-msvc "${@:3}" "$data/src/library/$1" -o "$2"
}
# Sets the 32-bit little-endian TimeDateStamp: bytes 4-7 of an ordinary object, bytes 8-11 of an
# object whose header starts 00 00 FF FF (import members and big objects); "get" prints it.
stamp_of() {  # get|set file
    python3 - "$@" "$stamp" <<'EOF'
import sys
action, path, stamp = sys.argv[1], sys.argv[2], int(sys.argv[3], 16)
with open(path, "r+b") as f:
    at = 8 if f.read(4) == bytes.fromhex("0000ffff") else 4
    f.seek(at)
    if action == "get":
        print(f"{int.from_bytes(f.read(4), 'little'):08X}")
    else:
        f.write(stamp.to_bytes(4, "little"))
EOF
}
long=a-member-name-longer-than-fifteen
cd "$scratch"
for name in alpha beta $long; do assemble $name.s $name.obj; done
cp alpha.obj beta.obj "$out/members/"

# Static libraries.
# llvm-lib names members by their path from the library's folder: write it beside them.
llvm-lib /out:llvm-lib.lib alpha.obj beta.obj $long.obj
mv llvm-lib.lib "$out/"
python3 "$data/microsoft-layout.py" "$out/llvm-lib.lib" "$out/llvm-lib-ms.lib"
rm -f "$out/gnu-ar.a" "$out/gnu-ar-longname.a" "$out/stamped.lib" "$out/thin.a" "$out/sym64.a" \
    "$out/machines.lib"
ar rcsD "$out/gnu-ar.a" alpha.obj beta.obj
ar rcsD "$out/gnu-ar-longname.a" alpha.obj $long.obj
# llvm-ar writes "/SYM64/" once the members pass the threshold, 4 GiB unless the variable says.
SYM64_THRESHOLD=0 llvm-ar --format=gnu rcD "$out/sym64.a" alpha.obj beta.obj $long.obj
for target in arm64:aarch64 armnt:thumbv7; do
    clang --target="${target#*:}-pc-windows-msvc" -O0 -mno-incremental-linker-compatible \
        -c "$data/src/sample.c" -o "${target%%:*}.obj"
done
llvm-ar rcD "$out/machines.lib" arm64.obj armnt.obj

# Import libraries.
llvm-dlltool -m i386:x86-64 -d "$data/src/tiny.def" -l "$out/llvm-dlltool.lib"
lld-link /def:"$data/src/tiny.def" /machine:x64 /out:"$scratch/tiny.dll"
mv "$scratch/tiny.lib" "$out/lld-link.lib"
python3 "$data/microsoft-layout.py" "$out/lld-link.lib" "$out/lld-link-ms.lib"

# Stamped members. LLVM writes a big object only past 65,279 sections (megabytes), so the big
# object is GNU as's small one committed beside this script. llvm-mc stamps the time of the run,
# which is replaced by the fixed stamp like the others.
python3 "$data/import-member.py" "$out/llvm-dlltool.lib" named_function tiny.dll
cp "$data/anonymous/mingw-x64-bigobj.obj" bigobj.obj
assemble beta.s stamped.obj -incremental-linker-compatible
for member in tiny.dll bigobj.obj stamped.obj; do stamp_of set $member; done
llvm-ar rcD "$out/stamped.lib" tiny.dll bigobj.obj stamped.obj

# A thin archive records the members' paths relative to itself.
(cd "$out" && llvm-ar rcD --thin thin.a members/alpha.obj members/beta.obj)

size=$(stat -c %s "$out/llvm-lib-ms.lib")
head -c $((size - 7)) "$out/llvm-lib-ms.lib" >"$out/cut.lib"

# Read everything back with LLVM's reader.
fail() { echo "$0: $*" >&2; exit 1; }
expect_members() {  # library, expected member names...
    local listed
    listed=$(llvm-ar t "$out/$1" | tr '\n' ' ')
    [ "$listed" = "${*:2} " ] || fail "$1 lists '$listed', expected '${*:2} '"
    llvm-readobj --file-headers "$out/$1" >/dev/null || fail "llvm-readobj cannot read $1"
}
expect_members llvm-lib.lib alpha.obj beta.obj $long.obj
expect_members llvm-lib-ms.lib alpha.obj beta.obj $long.obj
expect_members gnu-ar.a alpha.obj beta.obj
expect_members gnu-ar-longname.a alpha.obj $long.obj
expect_members stamped.lib tiny.dll bigobj.obj stamped.obj
expect_members sym64.a alpha.obj beta.obj $long.obj
expect_members machines.lib arm64.obj armnt.obj
# llvm-ar lists a thin archive's members by the paths it resolves.
expect_members thin.a "$out/members/alpha.obj" "$out/members/beta.obj"
for lib in llvm-dlltool.lib lld-link.lib lld-link-ms.lib; do
    [ "$(llvm-ar t "$out/$lib" | sort -u)" = tiny.dll ] || fail "$lib holds other members than tiny.dll"
    llvm-readobj --file-headers "$out/$lib" >/dev/null || fail "llvm-readobj cannot read $lib"
done
! llvm-ar t "$out/cut.lib" >/dev/null 2>&1 || fail "llvm-ar reads cut.lib whole"

# The layouts: what the first bytes after the signature say, and the symbol maps LLVM reads.
layout() {  # library -> "gnu" or "microsoft" (a second linker member follows the first)
    python3 - "$out/$1" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
first = int(data[56:66].decode().strip())
second = 8 + 60 + first + (first & 1)
print("microsoft" if data[second:second + 16].rstrip() == b"/" else "gnu")
EOF
}
for lib in llvm-lib.lib lld-link.lib llvm-dlltool.lib gnu-ar.a stamped.lib; do
    [ "$(layout $lib)" = gnu ] || fail "$lib is not in the GNU layout"
done
armap() { llvm-nm --print-armap "$out/$1" | sed -n '/^Archive map/,/^$/p' | sort; }
for lib in llvm-lib-ms.lib lld-link-ms.lib; do
    [ "$(layout $lib)" = microsoft ] || fail "$lib is not in Microsoft's layout"
    [ "$(armap $lib | grep -c ' in ')" -ge 4 ] || fail "llvm-nm finds no symbol map in $lib"
    [ "$(armap $lib)" = "$(armap "${lib%-ms.lib}.lib")" ] ||
        fail "$lib maps other symbols than ${lib%-ms.lib}.lib"
done
[ "$(head -c 24 "$out/sym64.a" | tail -c 16)" = "/SYM64/         " ] ||
    fail "sym64.a does not start with a /SYM64/ member"
[ "$(armap sym64.a)" = "$(armap llvm-lib.lib)" ] || fail "sym64.a maps other symbols than llvm-lib.lib"
for machine in 'ARM64 (0xAA64)' 'ARMNT (0x1C4)'; do
    [ "$(llvm-readobj --file-headers "$out/machines.lib" | grep -c "Machine: IMAGE_FILE_MACHINE_$machine")" = 1 ] ||
        fail "machines.lib holds no one object of machine $machine"
done
grep -q "$long.obj/" "$out/gnu-ar-longname.a" || fail "gnu-ar-longname.a has no long name"
! grep -q '^//' "$out/gnu-ar.a" || fail "gnu-ar.a has a long-name member"
for member in tiny.dll bigobj.obj stamped.obj; do
    llvm-ar p "$out/stamped.lib" $member >"$scratch/check"
    [ "$(stamp_of get "$scratch/check")" = $stamp ] || fail "$member in stamped.lib has no stamp"
done
[ "$(llvm-readobj --file-headers "$out/stamped.lib" | grep -c "TimeDateStamp: .*(0x$stamp)")" = 2 ] ||
    fail "llvm-readobj does not see the stamp of the objects in stamped.lib"
