"""The product logo at every size the program and its installers need, from icons/logo.svg."""

import io
import struct
import subprocess

from PIL import Image

# Sizes of the Windows icon group and of the hicolor theme icons.
ICON_SIZES = (16, 24, 32, 48, 64, 72, 96, 128, 256)


def render(svg_path, size):
    """Renders the SVG at size x size through librsvg; returns an RGBA image."""
    png = subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), svg_path],
                         check=True, capture_output=True).stdout
    image = Image.open(io.BytesIO(png))
    image.load()
    return image.convert("RGBA")


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def ico_bytes(images):
    """A .ico with one 32-bit entry per image: BMP entries below 256 px, PNG at 256 px."""
    blobs = []
    for im in images:
        w, h = im.size
        if w >= 256:
            blobs.append(png_bytes(im))
            continue
        # BITMAPINFOHEADER with doubled height (colour rows + AND mask), rows bottom-up, BGRA.
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        r, g, b, a = im.split()
        bgra = Image.merge("RGBA", (b, g, r, a)).transpose(Image.Transpose.FLIP_TOP_BOTTOM).tobytes()
        mask_row = ((w + 31) // 32) * 4
        blobs.append(header + bgra + b"\0" * (mask_row * h))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for im, blob in zip(images, blobs):
        w, h = im.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


# Apple icon types that hold PNG data, by pixel size.
_ICNS_TYPES = (
    (b"icp4", 16), (b"icp5", 32), (b"ic11", 32), (b"icp6", 64), (b"ic12", 64),
    (b"ic07", 128), (b"ic08", 256), (b"ic13", 256), (b"ic09", 512), (b"ic14", 512),
)


def icns_bytes(png_by_size):
    body = b"".join(kind + struct.pack(">I", 8 + len(png_by_size[size])) + png_by_size[size]
                    for kind, size in _ICNS_TYPES)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def generate(svg_path, write):
    """Writes the icon files through write(relative_path, bytes); returns the 415 px logo PNG."""
    # 144, 192 and 640 px serve the phone package's launcher icons and launch screen.
    images = {size: render(svg_path, size) for size in sorted(set(ICON_SIZES) | {144, 192, 415, 512, 640})}
    pngs = {size: png_bytes(im) for size, im in images.items()}
    logo = pngs[415]
    write("icons/logo.png", logo)
    write("icons/logo.ico", ico_bytes([images[s] for s in ICON_SIZES]))
    write("icons/logo.icns", icns_bytes(pngs))
    write("icons/logo-16.rgba", images[16].tobytes())
    for size in ICON_SIZES:
        write(f"icons/hicolor/{size}x{size}.png", pngs[size])
    write("ui/public/logo.png", logo)
    return images
