#!/usr/bin/env python3
"""microsoft-layout.py INPUT OUTPUT: rewrites a GNU-layout archive in the layout that Microsoft's
librarian writes, keeping every member's header fields and bytes.

The LLVM 14 tools Debian has (llvm-lib, lld-link, llvm-dlltool) all write the GNU layout: one
linker member "/" (big-endian offsets) and long names ending "/\\n". Libraries from Microsoft's
tools have two linker members: the first as GNU's, the second with little-endian member offsets,
16-bit member indices and the names sorted; and their long names end with a NUL. Both linker
members are written with date 0 and mode 0 so the output depends on the input only.

The output is checked by independent readers in make-libraries.sh (llvm-ar, llvm-nm)."""
import struct
import sys

SIGNATURE = b"!<arch>\n"
HEADER = 60
HEADER_END = b"`\n"


def pad(data):
    return data + b"\n" if len(data) & 1 else data


def header(name, size, date=b"0", uid=b"", gid=b"", mode=b"0"):
    fields = (name.ljust(16), date.ljust(12), uid.ljust(6), gid.ljust(6), mode.ljust(8),
              str(size).encode().ljust(10), HEADER_END)
    result = b"".join(fields)
    assert len(result) == HEADER
    return result


def read_members(data):
    """Yields (offset, raw header, body) for every member of a GNU archive."""
    if not data.startswith(SIGNATURE):
        sys.exit("not an archive")
    offset = len(SIGNATURE)
    while offset < len(data):
        raw = data[offset:offset + HEADER]
        if len(raw) != HEADER or raw[58:60] != HEADER_END:
            sys.exit(f"bad member header at {offset}")
        size = int(raw[48:58].decode().strip())
        body = data[offset + HEADER:offset + HEADER + size]
        yield offset, raw, body
        offset += HEADER + size + (size & 1)


def gnu_symbols(body):
    """The GNU symbol table: (member header offset, name) per symbol, in table order."""
    (count,) = struct.unpack_from(">I", body)
    offsets = struct.unpack_from(f">{count}I", body, 4)
    names = body[4 + 4 * count:].split(b"\0")[:count]
    return list(zip(offsets, names))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        data = f.read()

    symbols = []
    long_names = b""
    members = []  # (old offset, name, raw header, body)
    for offset, raw, body in read_members(data):
        field = raw[:16].rstrip(b" ")
        if field == b"/":
            symbols = gnu_symbols(body)
        elif field == b"//":
            long_names = body
        else:
            if field.startswith(b"/"):
                start = int(field[1:])
                name = long_names[start:long_names.index(b"/\n", start)]
            else:
                name = field[:-1] if field.endswith(b"/") else field
            members.append((offset, name, raw, body))

    # The Microsoft long-name member: NUL-terminated names, in member order.
    names = b""
    member_fields = []
    for _, name, _, _ in members:
        if len(name) <= 15:
            member_fields.append(name + b"/")
        else:
            member_fields.append(b"/" + str(len(names)).encode())
            names += name + b"\0"

    string_table = b"".join(name + b"\0" for _, name in symbols)
    first_size = 4 + 4 * len(symbols) + len(string_table)
    sorted_symbols = sorted(symbols, key=lambda s: s[1])
    second_strings = b"".join(name + b"\0" for _, name in sorted_symbols)
    second_size = 4 + 4 * len(members) + 4 + 2 * len(symbols) + len(second_strings)

    position = len(SIGNATURE) + HEADER + first_size + (first_size & 1)
    position += HEADER + second_size + (second_size & 1)
    if names:
        position += HEADER + len(names) + (len(names) & 1)
    new_offsets = {}
    for old, _, _, body in members:
        new_offsets[old] = position
        position += HEADER + len(body) + (len(body) & 1)
    member_index = {old: i + 1 for i, (old, _, _, _) in enumerate(members)}

    first = struct.pack(">I", len(symbols))
    first += b"".join(struct.pack(">I", new_offsets[old]) for old, _ in symbols) + string_table
    second = struct.pack("<I", len(members))
    second += b"".join(struct.pack("<I", new_offsets[old]) for old, _, _, _ in members)
    second += struct.pack("<I", len(symbols))
    second += b"".join(struct.pack("<H", member_index[old]) for old, _ in sorted_symbols)
    second += second_strings

    out = SIGNATURE + header(b"/", len(first)) + pad(first) + header(b"/", len(second)) + pad(second)
    if names:
        out += header(b"//", len(names)) + pad(names)
    for (old, _, raw, body), field in zip(members, member_fields):
        assert len(out) == new_offsets[old]
        out += field.ljust(16) + raw[16:] + pad(body)
    with open(sys.argv[2], "wb") as f:
        f.write(out)


main()
