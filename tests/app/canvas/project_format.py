#!/usr/bin/python3
"""An independent reader and writer of the canvas's project files, written
from the file format's description alone.

  project_format.py dump PROJECT   one line per archive entry and per record field
  project_format.py write PROJECT  a project of a foreign writer
"""
import struct
import sys

SEPARATOR = b"\xfe" * 5 + b"\xff" * 5 + b"\xfe" * 5
END_MARK = b"\xff" * 5 + b"\xfe" * 5 + b"\xff" * 5
MAGIC = b"capsilo\0\0\0"


def read_archive(data):
    dims, count, lower = struct.unpack_from("<HIi", data, 0)
    if dims != 1 or lower != 0:
        raise ValueError("not an archive")
    (upper,) = struct.unpack_from("<i", data, len(data) - 4)
    if upper != count - 1:
        raise ValueError("upper bound %d for %d entries" % (upper, count))
    pos = 10
    entries = []

    def counted():
        nonlocal pos
        (length,) = struct.unpack_from("<H", data, pos)
        pos += 2
        if length == 0xFFFF:
            (length,) = struct.unpack_from("<I", data, pos)
            pos += 4
        if pos + length > len(data) - 4:
            raise ValueError("string beyond the file")
        value = data[pos:pos + length]
        pos += length
        return value

    for _ in range(count):
        name = counted()
        entries.append((name, counted()))
    if pos != len(data) - 4:
        raise ValueError("bytes after the entries")
    return entries


def records(text):
    if text[:7].lower() != b"capsilo":
        raise ValueError("no magic")
    out = []
    for piece in text.split(SEPARATOR)[1:]:
        at = piece.find(END_MARK)
        if at >= 0:
            piece = piece[:at]
        out.append(piece.split(b"\0"))
    return out


def counted(value):
    if len(value) >= 0xFFFF:
        return struct.pack("<HI", 0xFFFF, len(value)) + value
    return struct.pack("<H", len(value)) + value


def write_archive(entries):
    out = struct.pack("<HIi", 1, len(entries), 0)
    for name, data in entries:
        out += counted(name) + counted(data)
    return out + struct.pack("<i", len(entries) - 1)


def hexfield(value, bits=32):
    return ("%X" % (value & ((1 << bits) - 1))).encode()


def record(kind, left, top, width, height, fill, font_size, text, filename, fields=56):
    f = [b"%d" % kind, hexfield(top), hexfield(left), hexfield(height), hexfield(width), b"0",
         hexfield(0xFFFFFF), hexfield(fill), b"0", hexfield(0xFF), b"2", b"0",
         "Arial".encode("cp1252"), font_size, b"-1", b"0", b"0", b"-1", text.encode("cp1252"), b"1", b"3"]
    f += [hexfield(-1)] * 8
    f += [b"0", hexfield(640), hexfield(480), hexfield(-1), filename.encode("cp1252"), hexfield(0xFF00),
          hexfield(255), hexfield(-1), hexfield(-1, 16), b"1", b"A"]
    f += [hexfield(-1)] * 10
    f += [b"3", b"0", b"0", b"32", b"4", b"5"]
    assert len(f) == 56
    return SEPARATOR + b"\0".join(f[:fields])


def main():
    command, project = sys.argv[1], sys.argv[2]
    if command == "dump":
        with open(project, "rb") as f:
            entries = read_archive(f.read())
        for k, (name, data) in enumerate(entries):
            print("entry", k, name.hex() or "-", len(data), data[:8].hex() or "-")
        for i, fields in enumerate(records(entries[0][1])):
            for j, value in enumerate(fields):
                print("field", i, j, value.hex() or "-")
    elif command == "write":
        text = b"CAPSILO\0\0\0"
        text += record(2, 10, 20, 30, 40, 0xFFFF, b"10.5", "Grüße\r\nzwei", "")
        text += record(5, -5, 7, 64, 48, -1, b"8", "", "C:\\Users\\x\\fremd.png", fields=54)
        picture = bytes(range(256)) * 300
        with open(project, "wb") as f:
            f.write(write_archive([(b"C:\\Users\\x\\p.TMP", text), (b"C:\\Users\\x\\fremd.png", picture)]))
    else:
        sys.exit("unknown command " + command)


main()
