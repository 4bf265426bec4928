#!/usr/bin/env python3
"""import-member.py LIBRARY SYMBOL OUTPUT: copies the short import member that imports SYMBOL
out of an import library. Every member of such a library carries the DLL's name as its archive
name, so `ar x` cannot tell them apart; this walks the archive and picks the member by the
symbol name that follows its 20-byte import header."""
import struct
import sys

SIGNATURE = b"!<arch>\n"
MEMBER_HEADER = 60
IMPORT_HEADER = 20


def members(data):
    if not data.startswith(SIGNATURE):
        sys.exit("not an archive")
    offset = len(SIGNATURE)
    while offset + MEMBER_HEADER <= len(data):
        size = int(data[offset + 48:offset + 58].decode().strip())
        start = offset + MEMBER_HEADER
        yield data[start:start + size]
        offset = start + size + (size & 1)


def imported_symbol(member):
    if len(member) < IMPORT_HEADER:
        return None
    sig1, sig2, version = struct.unpack_from("<HHH", member)
    if (sig1, sig2, version) != (0, 0xFFFF, 0):
        return None
    return member[IMPORT_HEADER:].split(b"\0", 1)[0].decode()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    library, symbol, output = sys.argv[1:]
    with open(library, "rb") as f:
        data = f.read()
    found = [m for m in members(data) if imported_symbol(m) == symbol]
    if len(found) != 1:
        sys.exit(f"{library}: {len(found)} import members for {symbol}")
    with open(output, "wb") as f:
        f.write(found[0])


main()
