"""A small ZIP writer that gives the same bytes on every run.

Python's zipfile would do most of this, but these archives need control over
member order, per-member compression and the alignment padding that Android
packages carry in the local headers' extra field.
"""

import struct
import zlib

# 1980-01-01 00:00:00, the earliest DOS time: no build clock leaks in.
_DOS_TIME = 0
_DOS_DATE = (0 << 9) | (1 << 5) | 1

STORED = 0
DEFLATED = 8

# Extra-field id Android's alignment tool uses for its padding.
_ALIGN_EXTRA_ID = 0xD935


class Member:
    def __init__(self, name, data, method=DEFLATED, pad=0):
        self.name = name
        self.data = data
        self.method = method
        self.pad = pad  # length of the local extra field holding alignment padding (0 or 6..65535)
        self.packed = _deflate(data) if method == DEFLATED else data

    def local_size(self):
        return 30 + len(self.name.encode("utf-8")) + self.pad + len(self.packed)

    def central_size(self):
        return 46 + len(self.name.encode("utf-8"))


def _deflate(data):
    c = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return c.compress(data) + c.flush()


def archive_size(members):
    return sum(m.local_size() + m.central_size() for m in members) + 22


def build(members):
    """Returns the archive bytes for the members, in the given order."""
    out = bytearray()
    central = bytearray()
    for m in members:
        name = m.name.encode("utf-8")
        flags = 0x0800 if any(b >= 0x80 for b in name) else 0
        version = 20 if m.method == DEFLATED else 10
        crc = zlib.crc32(m.data) & 0xFFFFFFFF
        extra = b""
        if m.pad:
            if not 6 <= m.pad <= 0xFFFF:
                raise ValueError("alignment extra field must be 6 to 65535 bytes")
            extra = struct.pack("<HHH", _ALIGN_EXTRA_ID, m.pad - 4, 4) + b"\0" * (m.pad - 6)
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, version, flags, m.method, _DOS_TIME, _DOS_DATE,
                           crc, len(m.packed), len(m.data), len(name), len(extra))
        out += name + extra + m.packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 0x0314, version, flags, m.method,
                               _DOS_TIME, _DOS_DATE, crc, len(m.packed), len(m.data), len(name), 0, 0, 0,
                               0, 0o100644 << 16, offset)
        central += name
    cd_offset = len(out)
    out += central
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(members), len(members), len(central), cd_offset, 0)
    return bytes(out)
