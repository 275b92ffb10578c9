"""Android's binary XML form, enough for a package manifest."""

import struct

ANDROID_NS = "http://schemas.android.com/apk/res/android"

# Framework resource ids of the manifest attributes used here.
ATTR_IDS = {
    "label": 0x01010001, "icon": 0x01010002, "name": 0x01010003, "hasCode": 0x0101000C,
    "exported": 0x01010010, "screenOrientation": 0x0101001E, "configChanges": 0x0101001F,
    "minSdkVersion": 0x0101020C, "versionCode": 0x0101021B, "versionName": 0x0101021C,
    "targetSdkVersion": 0x01010270, "usesCleartextTraffic": 0x010104EC,
}

_TYPE_STRING = 0x03
_TYPE_INT_DEC = 0x10
_TYPE_INT_HEX = 0x11
_TYPE_BOOLEAN = 0x12


class Element:
    def __init__(self, tag, attrs=None, children=()):
        self.tag = tag
        self.attrs = attrs or {}  # "android:x" or plain name -> str | int | bool
        self.children = list(children)


def _walk(el):
    yield el
    for ch in el.children:
        yield from _walk(ch)


def encode(root):
    # String pool: android attribute names first, in the order of the resource map.
    android_names = sorted({k.split(":", 1)[1] for el in _walk(root) for k in el.attrs if k.startswith("android:")},
                           key=lambda n: ATTR_IDS[n])
    strings = list(android_names)

    def idx(s):
        if s not in strings:
            strings.append(s)
        return strings.index(s)

    for s in ("android", ANDROID_NS):
        idx(s)
    for el in _walk(root):
        idx(el.tag)
        for k, v in el.attrs.items():
            idx(k.split(":", 1)[-1])
            if isinstance(v, str):
                idx(v)

    body = bytearray()
    line = 1
    ns_chunk = struct.pack("<HHIIiII", 0x0100, 0x10, 0x18, line, -1, idx("android"), idx(ANDROID_NS))
    body += ns_chunk

    def emit(el):
        nonlocal line
        attrs = []
        for k, v in el.attrs.items():
            android = k.startswith("android:")
            name = k.split(":", 1)[-1]
            ns = idx(ANDROID_NS) if android else -1
            if isinstance(v, bool):
                raw, typ, data = -1, _TYPE_BOOLEAN, 0xFFFFFFFF if v else 0
            elif isinstance(v, int):
                raw, typ, data = -1, _TYPE_INT_DEC, v
            else:
                raw, typ, data = idx(v), _TYPE_STRING, idx(v)
            attrs.append((ATTR_IDS.get(name, 0xFFFFFFFF) if android else 0xFFFFFFFF, ns, idx(name), raw, typ, data))
        attrs.sort(key=lambda a: a[0])  # the platform looks attributes up by id
        payload = b"".join(struct.pack("<iiiHBBI", ns, name, raw, 8, 0, typ, data) for _, ns, name, raw, typ, data in attrs)
        head = struct.pack("<iiHHHHHH", -1, idx(el.tag), 0x14, 0x14, len(attrs), 0, 0, 0)
        body.extend(struct.pack("<HHIIi", 0x0102, 0x10, 16 + len(head) + len(payload), line, -1) + head + payload)
        line += 1
        for ch in el.children:
            emit(ch)
        body.extend(struct.pack("<HHIIiii", 0x0103, 0x10, 0x18, line, -1, -1, idx(el.tag)))
        line += 1

    emit(root)
    body += struct.pack("<HHIIiII", 0x0101, 0x10, 0x18, line, -1, idx("android"), idx(ANDROID_NS))

    data = bytearray()
    offsets = []
    for s in strings:
        offsets.append(len(data))
        u = s.encode("utf-16-le")
        data += struct.pack("<H", len(u) // 2) + u + b"\0\0"
    while len(data) % 4:
        data += b"\0"
    header_size = 0x1C
    strings_start = header_size + 4 * len(strings)
    pool = struct.pack("<HHIIIIII", 0x0001, header_size, strings_start + len(data), len(strings), 0, 0,
                       strings_start, 0)
    pool += b"".join(struct.pack("<I", o) for o in offsets) + data
    resmap = struct.pack("<HHI", 0x0180, 8, 8 + 4 * len(android_names)) + b"".join(
        struct.pack("<I", ATTR_IDS[n]) for n in android_names)
    chunks = pool + resmap + bytes(body)
    return struct.pack("<HHI", 0x0003, 8, 8 + len(chunks)) + chunks
