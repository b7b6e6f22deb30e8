"""Icon and cursor files written by icotool from PIL pictures, into the folder
given, with each entry extracted again by icotool as PNG beside them."""

import os
import subprocess
import sys

from PIL import Image

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def picture(side, colours=None, alpha=True):
    im = Image.new("RGBA", (side, side))
    for y in range(side):
        for x in range(side):
            if colours:
                c = colours[(x // 3 + y // 2) % len(colours)]
                a = 0 if (x + y) % 7 == 0 else 255
            else:
                c = ((x * 255) // side, (y * 255) // side, ((x ^ y) * 9) % 256)
                a = 0 if x < side // 8 else 255 if y < side // 2 else (x * 17 + y) % 256
            im.putpixel((x, y), c + (a if alpha else 255,))
    return im


def save(im, name):
    path = os.path.join(out, name)
    im.save(path)
    return path


def icotool(*args):
    subprocess.run(["icotool"] + list(args), check=True)


sixteen = [((i * 67) % 256, (i * 31) % 256, (i * 113) % 256) for i in range(16)]
icons = {
    # Three 32-bit sizes and an 8-bit 32 x 32 entry.
    "sizes.ico": ["--icon", "-b", "32", save(picture(16), "s16.png"), "-b", "32", save(picture(32), "s32.png"),
                  "-b", "32", save(picture(48), "s48.png"), "-b", "8", save(picture(32, sixteen), "p32.png")],
    # A 256 x 256 entry stored as PNG beside a small bitmap one.
    "vista.ico": ["--icon", "-b", "32", save(picture(16), "v16.png"), "--raw=" + save(picture(256), "v256.png")],
    # A cursor of 4 bits.
    "arrow.cur": ["--cursor", "-X", "3", "-Y", "5", "-b", "4", save(picture(32, sixteen), "c32.png")],
}
for name, args in icons.items():
    path = os.path.join(out, name)
    icotool("-c", "-o", path, *args)
    folder = os.path.join(out, name + ".x")
    os.makedirs(folder, exist_ok=True)
    icotool("-x", "-o", folder, path)
