#!/usr/bin/python3
"""Writes the bitmap kinds ImageMagick cannot write itself: palettes top-down, RLE4, RLE8 with
every escape, 16-bit BI_RGB, bit fields in 40-, 52-, 56- and 108-byte headers, OS/2 core
headers. Pictures are a few pixels with odd widths, so row padding is exercised."""
import struct
import sys
import os

out = sys.argv[1]


def palette(n):
    # distinct, non-grey colours
    return [((37 * i + 11) % 256, (91 * i + 50) % 256, (173 * i + 7) % 256) for i in range(n)]


def info_header(size, w, h, bits, compression, image_size, clr_used=0, masks=None):
    hdr = struct.pack('<IiiHHIIiiII', size, w, h, 1, bits, compression, image_size, 2835, 2835,
                      clr_used, 0)
    if size > 40:
        m = list(masks or [0, 0, 0, 0]) + [0] * 4
        hdr += struct.pack('<IIII', *m[:4])[:size - 40]
    if size > 56:
        hdr += b'\0' * (size - len(hdr))
        if size >= 108:  # LCS_sRGB
            hdr = hdr[:56] + struct.pack('<I', 0x73524742) + hdr[60:]
    return hdr


def write(name, header, pal_bytes, pixels, extra=b''):
    off = 14 + len(header) + len(extra) + len(pal_bytes)
    data = header + extra + pal_bytes + pixels
    with open(os.path.join(out, name), 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + len(data), 0, 0, off) + data)


def pal_bytes(pal, core=False):
    return b''.join(bytes([b, g, r]) if core else bytes([b, g, r, 0]) for (r, g, b) in pal)


def pack_rows(rows, bits):
    """rows of indices (top row first) into padded file rows, in the order given."""
    res = b''
    for row in rows:
        acc, n, line = 0, 0, bytearray()
        for v in row:
            acc = (acc << bits) | v
            n += bits
            if n == 8:
                line.append(acc)
                acc, n = 0, 0
        if n:
            line.append(acc << (8 - n))
        while len(line) % 4:
            line.append(0)
        res += bytes(line)
    return res


def indices(w, h, colours, seed):
    return [[(x * 7 + y * 13 + seed * (x ^ y)) % colours for x in range(w)] for y in range(h)]


def paletted(name, w, h, bits, colours, top_down, header_size=40, clr_used=None):
    rows = indices(w, h, colours, bits + w)
    pal = palette(colours)
    pixels = pack_rows(rows if top_down else rows[::-1], bits)
    core = header_size == 12
    if core:
        header = struct.pack('<IHHHH', 12, w, h, 1, bits)
    else:
        header = info_header(header_size, w, -h if top_down else h, bits, 0, len(pixels),
                             colours if clr_used is None else clr_used)
    write(name, header, pal_bytes(pal, core), pixels)


# 1, 4 and 8 bits, bottom-up and top-down, short palettes and full ones.
paletted('pal1.bmp', 13, 3, 1, 2, False)
paletted('pal1-topdown.bmp', 9, 4, 1, 2, True)
paletted('pal4.bmp', 7, 3, 4, 11, False)
paletted('pal4-topdown.bmp', 5, 4, 4, 16, True, clr_used=0)
paletted('pal8.bmp', 5, 3, 8, 200, False)
paletted('pal8-topdown.bmp', 3, 5, 8, 256, True, clr_used=0)
paletted('pal8-v4.bmp', 6, 3, 8, 40, False, header_size=108)
paletted('pal8-v5.bmp', 7, 2, 8, 30, True, header_size=124)
# OS/2 core headers: 16-bit sizes, three-byte palette entries, always bottom-up.
paletted('os2-pal1.bmp', 11, 3, 1, 2, False, header_size=12)
paletted('os2-pal4.bmp', 5, 3, 4, 16, False, header_size=12)
paletted('os2-pal8.bmp', 6, 4, 8, 256, False, header_size=12)


def rgb_pixels(w, h, seed):
    return [[((x * 53 + seed) % 256, (y * 97 + x * 11) % 256, (x * y * 31 + seed * 7) % 256)
             for x in range(w)] for y in range(h)]


def os2_24(name, w, h):
    rows = rgb_pixels(w, h, 3)[::-1]
    data = b''
    for row in rows:
        line = b''.join(bytes([b, g, r]) for (r, g, b) in row)
        data += line + b'\0' * (-len(line) % 4)
    write(name, struct.pack('<IHHHH', 12, w, h, 1, 24), b'', data)


os2_24('os2-rgb24.bmp', 5, 3)


def word_rows(rows, top_down, word):
    res = b''
    for row in (rows if top_down else rows[::-1]):
        line = b''.join(struct.pack(word, v) for v in row)
        res += line + b'\0' * (-len(line) % 4)
    return res


def fields(name, w, h, bits, masks, top_down, header_size, compression=3, seed=1):
    # Raw values with every bit exercised, random-ish.
    full = (1 << bits) - 1
    rows = [[(x * 0x9E3779B1 + y * 0x85EBCA77 + seed * 0x27D4EB2F) % (1 << 32) & full
             for x in range(w)] for y in range(h)]
    pixels = word_rows(rows, top_down, '<H' if bits == 16 else '<I')
    extra = b''
    if header_size == 40 and compression == 3:
        extra = struct.pack('<III', *masks[:3])
    if header_size == 52:
        extra = b'\0' * 4  # ImageMagick reads an alpha mask here
    header = info_header(header_size, w, -h if top_down else h, bits, compression,
                         len(pixels), masks=masks)
    write(name, header, b'', pixels, extra)


R565 = (0xF800, 0x07E0, 0x001F, 0)
R555 = (0x7C00, 0x03E0, 0x001F, 0)
fields('rgb555.bmp', 5, 3, 16, R555, False, 40, compression=0)
fields('rgb555-topdown.bmp', 3, 4, 16, R555, True, 40, compression=0)
fields('fields565.bmp', 5, 3, 16, R565, False, 40)
fields('fields565-topdown.bmp', 7, 2, 16, R565, True, 40)
fields('fields555-v2.bmp', 3, 3, 16, R555, False, 52)
fields('fields565-v3.bmp', 5, 2, 16, R565, True, 56)
fields('fields555-v4.bmp', 3, 2, 16, R555, False, 108)
fields('fields565-v5.bmp', 1, 3, 16, R565, False, 124)
# 32-bit with the colours in other places than the usual ones.
fields('fields32-rgbx.bmp', 3, 3, 32, (0x000000FF, 0x0000FF00, 0x00FF0000, 0), False, 40)
fields('fields32-xbgr-topdown.bmp', 2, 3, 32, (0x0000FF00, 0x00FF0000, 0xFF000000, 0), True, 40)


def rle(name, w, h, bits, colours, stream, clr_used=None):
    pal = palette(colours)
    header = info_header(40, w, h, bits, 1 if bits == 8 else 2, len(stream),
                         colours if clr_used is None else clr_used)
    write(name, header, pal_bytes(pal), stream)


EOL, EOB = b'\0\0', b'\0\1'


def delta(dx, dy):
    return bytes([0, 2, dx, dy])


def absolute(vals, bits):
    """absolute mode: n values, padded to a 16-bit boundary."""
    if bits == 8:
        body = bytes(vals)
    else:
        body = bytes(((vals[i] << 4) | (vals[i + 1] if i + 1 < len(vals) else 0))
                     for i in range(0, len(vals), 2))
    return bytes([0, len(vals)]) + body + (b'\0' if len(body) % 2 else b'')


# RLE8, 7 x 5 (file rows from the bottom): runs, absolute runs of odd and even length, a
# delta, a row ended early, and the end of the picture before its last row.
rle8 = (bytes([7, 3]) + EOL +                                   # row 0: all 3
        absolute([1, 2, 4], 8) + bytes([4, 5]) + EOL +          # row 1: odd absolute run
        bytes([2, 6]) + delta(3, 1) + bytes([2, 7]) + EOL +     # rows 2 and 3 by a delta
        absolute([8, 9, 10, 11], 8) + EOL +                     # row 4 cut short
        EOB)
rle('rle8.bmp', 7, 6, 8, 12, rle8)
# As ImageMagick's own writer does: runs through the row's padding.
rle('rle8-padded.bmp', 5, 2, 8, 4, bytes([5, 1, 3, 0]) + EOL + bytes([2, 2, 6, 3]) + EOL + EOB)
# RLE4: runs alternate two colours; absolute runs of odd length end mid-byte.
rle4 = (bytes([9, 0x12]) + EOL +                                # row 0: 1 2 1 2 ...
        absolute([3, 4, 5], 4) + bytes([6, 0x66]) + EOL +      # row 1
        bytes([3, 0x70]) + delta(1, 0) + absolute([8, 9, 10, 11, 12], 4) + EOL +  # row 2
        delta(4, 1) + bytes([5, 0xDE]) + EOL + EOB)            # row 3 skipped, row 4 from x 4
rle('rle4.bmp', 9, 5, 4, 16, rle4, clr_used=0)
rle('rle4-short-palette.bmp', 3, 2, 4, 5, bytes([3, 0x34]) + EOL + absolute([1, 2, 0], 4) + EOB)
