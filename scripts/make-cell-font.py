#!/usr/bin/env python3
"""Makes the font of the cells' texts, data/fonts/LattisimCell.ttf: printable ASCII of DejaVu Sans
Condensed Bold, renamed "Lattisim Cell" as the font's licence asks of a changed font. The window
and the page both load this one file, so that they set a cell's number alike.

    apt-get install fonts-dejavu-extra python3-fonttools
    scripts/make-cell-font.py [source.ttf] [output.ttf]

The advances in src/model/picture/CellFont.cpp are this font's; a test holds them together.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
OUTPUT = "data/fonts/LattisimCell.ttf"
FAMILY = "Lattisim Cell"


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    output = sys.argv[2] if len(sys.argv) > 2 else OUTPUT
    font = TTFont(source)
    options = subset.Options()
    options.layout_features = []
    options.hinting = True
    options.name_IDs = ["*"]
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(chr(c) for c in range(0x20, 0x7F)))
    subsetter.subset(font)
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID in (2, 17):
            record.string = "Regular"
        elif record.nameID in (3, 4):
            record.string = FAMILY
        elif record.nameID == 6:
            record.string = FAMILY.replace(" ", "")
    # A bold face named as the family's regular one: both front ends ask for it plainly.
    font["OS/2"].usWeightClass = 400
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection & ~0x21) | 0x40
    font["head"].macStyle = 0
    font.save(output)


if __name__ == "__main__":
    main()
