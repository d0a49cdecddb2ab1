#!/usr/bin/env python3
# xwd2png.py XWD PNG: an X display's frame buffer as Xvfb keeps it (an XWD image of 32-bit
# pixels) written as a PNG, with nothing but the standard library.
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
fields = struct.unpack('>25I', data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
masks = fields[14:17]
if bits_per_pixel != 32:
    sys.exit('unexpected frame buffer format')
pixels = data[header_size + 12 * ncolors:]
shifts = [(m & -m).bit_length() - 1 for m in masks]
rows = []
for y in range(height):
    line = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
    values = struct.unpack(('<' if byte_order == 0 else '>') + '%dI' % width, line)
    rows.append(b'\0' + bytes(c for v in values for c in ((v >> shifts[0]) & 255, (v >> shifts[1]) & 255, (v >> shifts[2]) & 255)))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
       + chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))
open(sys.argv[2], 'wb').write(png)
