#!/usr/bin/python3 -B
"""Writes the logo, the icon files and the 16 public bundle files.

    tools/generate-content.py [--out DIR]

Output paths are relative to DIR (default: the repository), e.g. icons/logo.ico, ui/public/GH.xlsx.
The same sources give the same bytes on every run: fixed seeds, no clocks, fixed ZIP times.
Needs python3-pil, librsvg2-bin (rsvg-convert) and fonts-dejavu-core.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content import android, datafiles, icons, sketches  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=REPO, help="root folder to write into (default: the repository)")
    args = parser.parse_args()

    written = {}

    def write(rel, data):
        path = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        written[rel] = len(data)

    logo = icons.generate(os.path.join(REPO, "icons", "logo.svg"), write)
    sketches.generate(write, icons.png_bytes)
    datafiles.generate(write)
    with open(os.path.join(REPO, "tools", "content", "template_icon.svg"), "rb") as f:
        write("ui/public/vite.svg", f.read())
    android.generate(write, icons.png_bytes, logo, written_file(args.out, "ui/public/data/total04.json"))
    for rel in sorted(written):
        print(f"{written[rel]:>10}  {rel}")


def written_file(root, rel):
    with open(os.path.join(root, rel), "rb") as f:
        return f.read()


if __name__ == "__main__":
    main()
