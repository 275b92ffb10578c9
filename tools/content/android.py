"""The phone app offered as "Android(.apk)": the greenhouse web page laid out as an Android package.

Layout: a binary AndroidManifest.xml, the page under assets/www/, the launcher icons under res/,
a launch screen, and a JAR manifest with the digest of every entry. Members that are already compressed (PNG) are
stored and 4-byte aligned the way Android's alignment tool does it; the padding of that alignment
field also brings the package to its published size.
"""

import base64
import hashlib
import os

from PIL import Image, ImageOps

from . import axml, sketches, zipwrite

APK_SIZE = 1743561
PACKAGE = "com.kovaplan.gh"
_HERE = os.path.dirname(__file__)

# Phone-sized layouts for the page's screen strip: (panels on a 12 x 8 grid, theme, seed).
SCREENS = (
    ([("power", 0, 0, 12, 3), ("pump", 0, 3, 12, 2), ("tank", 0, 5, 12, 3)], "light", 31),
    ([("fans", 0, 0, 12, 4), ("outdoor", 0, 4, 12, 4)], "light", 32),
    ([("led", 0, 0, 12, 3), ("tank", 0, 3, 12, 2), ("outdoor", 0, 5, 12, 3)], "dark", 33),
    ([("pump", 0, 0, 12, 3), ("fans", 0, 3, 12, 3), ("power", 0, 6, 12, 2)], "dark", 34),
    ([("outdoor", 0, 0, 12, 3), ("power", 0, 3, 12, 3), ("tank", 0, 6, 12, 2)], "paper", 35),
    ([("tank", 0, 0, 12, 4), ("pump", 0, 4, 12, 4)], "paper", 36),
)
SCREEN_SIZE = (1440, 2960)

LAUNCHER = (("mdpi", 48), ("hdpi", 72), ("xhdpi", 96), ("xxhdpi", 144), ("xxxhdpi", 192))


def manifest():
    E = axml.Element
    launcher = E("intent-filter", children=[E("action", {"android:name": "android.intent.action.MAIN"}),
                                             E("category", {"android:name": "android.intent.category.LAUNCHER"})])
    activity = E("activity", {"android:name": PACKAGE + ".MainActivity", "android:exported": True,
                              "android:configChanges": 0x4A0, "android:screenOrientation": 1}, [launcher])
    app = E("application", {"android:label": "TBN Greenhouse", "android:usesCleartextTraffic": True}, [activity])
    root = E("manifest", {"android:versionCode": 1, "android:versionName": "1.0", "package": PACKAGE}, [
        E("uses-sdk", {"android:minSdkVersion": 24, "android:targetSdkVersion": 34}),
        E("uses-permission", {"android:name": "android.permission.INTERNET"}),
        app,
    ])
    return axml.encode(root)


def _jar_manifest(members):
    lines = ["Manifest-Version: 1.0", "Created-By: Kovaplan content tools", ""]
    for m in members:
        digest = base64.b64encode(hashlib.sha256(m.data).digest()).decode()
        lines += [f"Name: {m.name}", f"SHA-256-Digest: {digest}", ""]
    return ("\r\n".join(lines) + "\r\n").encode()


def _align(members, extra_total):
    """Gives every stored member a 4-byte aligned start; spreads extra_total further padding bytes."""
    offset = 0
    spare = extra_total
    for m in members:
        m.pad = 0
        if m.method == zipwrite.STORED:
            name_len = len(m.name.encode())
            pad = 6
            while (offset + 30 + name_len + pad) % 4:
                pad += 1
            take = min(spare, (0xFFFF - pad) // 4 * 4)
            pad += take
            spare -= take
            m.pad = pad
        offset += m.local_size()
    return spare


def _splash(logo):
    """Launch screen: the logo on a soft green glow."""
    glow = Image.radial_gradient("L").resize(SCREEN_SIZE, Image.Resampling.BICUBIC)
    im = ImageOps.colorize(glow, (240, 253, 244), (22, 101, 52)).convert("RGBA")
    im.alpha_composite(logo, ((SCREEN_SIZE[0] - logo.width) // 2, (SCREEN_SIZE[1] - logo.height) // 2))
    return im.convert("RGB")


def generate(write, png_bytes, logo_images, total04_json):
    page = ["index.html", "style.css", "app.js"]
    members = [zipwrite.Member("AndroidManifest.xml", manifest())]
    for name in page:
        with open(os.path.join(_HERE, "phone", name), "rb") as f:
            members.append(zipwrite.Member("assets/www/" + name, f.read()))
    members.append(zipwrite.Member("assets/www/data/total04.json", total04_json))
    members.append(zipwrite.Member("assets/www/img/logo.png", png_bytes(logo_images[192]), zipwrite.STORED))
    for i, (panels, theme, seed) in enumerate(SCREENS, start=1):
        im = sketches.draw(SCREEN_SIZE, "RGB", theme, seed, "TBN Greenhouse", panels)
        members.append(zipwrite.Member(f"assets/www/img/screen-{i}.png", png_bytes(im), zipwrite.STORED))
    members.append(zipwrite.Member("res/drawable-xxxhdpi/splash.png", png_bytes(_splash(logo_images[640])),
                                   zipwrite.STORED))
    for density, size in LAUNCHER:
        members.append(zipwrite.Member(f"res/mipmap-{density}/ic_launcher.png", png_bytes(logo_images[size]),
                                       zipwrite.STORED))
    members.append(zipwrite.Member("META-INF/MANIFEST.MF", _jar_manifest(members)))

    # Stored members take padding in steps of 4 so they stay aligned; the last member, the
    # deflated JAR manifest, takes the remaining 6 to 9 bytes.
    _align(members, 0)
    gap = APK_SIZE - zipwrite.archive_size(members)
    tail = 6 + (gap - 6) % 4
    if gap < tail:
        raise ValueError(f"package {tail - gap} bytes too large")
    left = _align(members, gap - tail)
    if left:
        raise ValueError(f"package {left} bytes too small to pad")
    members[-1].pad = tail
    data = zipwrite.build(members)
    assert len(data) == APK_SIZE, len(data)
    write("ui/public/app/gh.apk", data)
