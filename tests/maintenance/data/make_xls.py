#!/usr/bin/env python3
"""Writes assets-sample.xls: a minimal Excel 97-2003 workbook (BIFF8 records
in a compound file) with one sheet "资产清单" of two asset rows.
Run: python3 make_xls.py  (writes the file beside this script)."""
import os
import struct

def rec(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data

def short_text(s):  # ShortXLUnicodeString, stored as UTF-16
    return struct.pack("<BB", len(s), 1) + s.encode("utf-16-le")

def text(s):  # XLUnicodeString, stored as UTF-16
    return struct.pack("<HB", len(s), 1) + s.encode("utf-16-le")

strings = ["资产编码", "资产名称", "原值", "XLS001", "复印机", "XLS002", "碎纸机"]
cells = [  # (row, col, value): str -> shared string, float -> number
    (0, 0, "资产编码"), (0, 1, "资产名称"), (0, 2, "原值"),
    (1, 0, "XLS001"), (1, 1, "复印机"), (1, 2, 12500.5),
    (2, 0, "XLS002"), (2, 1, "碎纸机"), (2, 2, 800.0),
]

def bof(kind):
    return rec(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 0x06))

font = rec(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 1, 0) + short_text("Arial"))
xf = rec(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0x0001, 0x20, 0, 0, 0, 0, 0, 0x20C0))
sst = rec(0x00FC, struct.pack("<II", len(strings), len(strings)) + b"".join(text(s) for s in strings))

sheet = bof(0x0010) + rec(0x0200, struct.pack("<IIHHH", 0, 3, 0, 3, 0))
for r, c, v in cells:
    if isinstance(v, str):
        sheet += rec(0x00FD, struct.pack("<HHHI", r, c, 0, strings.index(v)))
    else:
        sheet += rec(0x0203, struct.pack("<HHHd", r, c, 0, v))
sheet += rec(0x000A)

def globals_with(offset):
    sheet_entry = rec(0x0085, struct.pack("<IBB", offset, 0, 0) + short_text("资产清单"))
    return bof(0x0005) + rec(0x0042, struct.pack("<H", 0x04B0)) + font + xf + sheet_entry + sst + rec(0x000A)

head = globals_with(0)
stream = globals_with(len(head)) + sheet
stream += b"\0" * (4096 - len(stream))  # a regular stream, not one of the mini stream

# Compound file: header, one FAT sector, one directory sector, the stream.
SECTOR = 512
ENDOFCHAIN, FREESECT, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
n = len(stream) // SECTOR
fat = [FATSECT, ENDOFCHAIN] + [3 + i for i in range(n - 1)] + [ENDOFCHAIN]
fat += [FREESECT] * (128 - len(fat))
header = (bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
          + struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\0" * 6
          + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, ENDOFCHAIN, 0, ENDOFCHAIN, 0)
          + struct.pack("<I", 0) + struct.pack("<I", FREESECT) * 108)

def entry(name, kind, child, start, size):
    raw = name.encode("utf-16-le") + b"\0\0" if name else b""
    return (raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, 1 if kind else 0)
            + struct.pack("<III", NOSTREAM, NOSTREAM, child) + b"\0" * 16 + struct.pack("<I", 0)
            + b"\0" * 16 + struct.pack("<III", start, size, 0))

directory = (entry("Root Entry", 5, 1, ENDOFCHAIN, 0) + entry("Workbook", 2, NOSTREAM, 2, len(stream))
             + entry("", 0, NOSTREAM, 0, 0) * 2)
data = header + struct.pack("<128I", *fat) + directory + stream
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "assets-sample.xls"), "wb") as f:
    f.write(data)
