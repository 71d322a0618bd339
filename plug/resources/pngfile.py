"""Minimal 8-bit RGB/RGBA PNG reading and writing on the standard library.

The editor's resources must keep exact pixel formats, which the renderer
does not let us choose, so we decode its output and write our own files.
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # colour type: RGB, RGBA


class Image:
    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows


def chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def header(data):
    """(width, height, bit depth, colour type, interlace) of a PNG file."""
    kind, body = next(chunks(data))
    if kind != b"IHDR":
        raise ValueError("PNG does not start with IHDR")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
    return width, height, depth, colour, interlace


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(kind, line, prior, bpp):
    out = bytearray(line)
    if kind == 2:
        return bytearray((x + u) & 255 for x, u in zip(line, prior))
    for i in range(len(out)):
        a = out[i - bpp] if i >= bpp else 0
        if kind == 1:
            out[i] = (out[i] + a) & 255
        elif kind == 3:
            out[i] = (out[i] + ((a + prior[i]) >> 1)) & 255
        elif kind == 4:
            c = prior[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + paeth(a, prior[i], c)) & 255
    return out


def read(path):
    with open(path, "rb") as f:
        return decode(f.read())


def decode(data):
    width, height, depth, colour, interlace = header(data)
    if depth != 8 or colour not in CHANNELS or interlace:
        raise ValueError("only non-interlaced 8-bit RGB/RGBA is read")
    channels = CHANNELS[colour]
    raw = zlib.decompress(b"".join(body for kind, body in chunks(data) if kind == b"IDAT"))
    stride = width * channels
    rows, prior = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        prior = unfilter(raw[start], raw[start + 1:start + 1 + stride], prior, channels)
        rows.append(bytes(prior))
    return Image(width, height, channels, rows)


def filtered(kind, line, prior, bpp):
    left = bytes(bpp) + line[:-bpp]
    upleft = bytes(bpp) + prior[:-bpp]
    if kind == 0:
        return line
    if kind == 1:
        return bytes((x - a) & 255 for x, a in zip(line, left))
    if kind == 2:
        return bytes((x - b) & 255 for x, b in zip(line, prior))
    if kind == 3:
        return bytes((x - ((a + b) >> 1)) & 255 for x, a, b in zip(line, left, prior))
    return bytes((x - paeth(a, b, c)) & 255 for x, a, b, c in zip(line, left, prior, upleft))


def cost(line):
    """The usual heuristic: small signed residuals compress best."""
    return sum(x if x < 128 else 256 - x for x in line)


def encode(image, choose):
    stride = image.width * image.channels
    prior, out = bytes(stride), bytearray()
    for row in image.rows:
        kind, line = choose(row, prior, image.channels)
        out += bytes([kind]) + line
        prior = row
    return zlib.compress(bytes(out), 9)


def fixed(kind):
    return lambda row, prior, bpp: (kind, filtered(kind, row, prior, bpp))


def adaptive(row, prior, bpp):
    return min(((k, filtered(k, row, prior, bpp)) for k in range(5)), key=lambda c: cost(c[1]))


def write(path, image):
    """Writes with whichever row filtering compresses smallest."""
    idat = min((encode(image, choose) for choose in [adaptive] + [fixed(k) for k in range(5)]), key=len)
    colour = {3: 2, 4: 6}[image.channels]

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    ihdr = struct.pack(">IIBBBBB", image.width, image.height, 8, colour, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(SIGNATURE + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b""))
