"""PNG files of every colour type, bit depth and interlace, written by PIL and
ImageMagick into the folder given, for the reader's test to hold against
libpng. Sources come from PIL; ImageMagick converts them to each form."""

import os
import subprocess
import sys

from PIL import Image, PngImagePlugin

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
src = os.path.join(out, "sources")
os.makedirs(src, exist_ok=True)

W, H = 37, 23


def rgba_source():
    im = Image.new("RGBA", (W, H))
    for y in range(H):
        for x in range(W):
            a = 255 if x < 8 else 0 if x < 12 else (x * 37 + y * 11) % 256
            im.putpixel((x, y), ((x * 7) % 256, (y * 11) % 256, ((x + y) * 5) % 256, a))
    return im


def grey_source(levels):
    """A grey picture of `levels` evenly spread levels, as ImageMagick keeps them at 2^d levels."""
    im = Image.new("L", (W, H))
    for y in range(H):
        for x in range(W):
            im.putpixel((x, y), ((x + 2 * y) % levels) * 255 // (levels - 1))
    return im


def palette_source(colours):
    im = Image.new("RGB", (W, H))
    table = [((i * 53) % 256, (i * 97) % 256, (i * 151) % 256) for i in range(colours)]
    for y in range(H):
        for x in range(W):
            im.putpixel((x, y), table[(x * 3 + y) % colours])
    return im


def grey_alpha_source():
    im = Image.new("LA", (W, H))
    for y in range(H):
        for x in range(W):
            im.putpixel((x, y), ((x * 9 + y) % 256, 255 if y < 5 else 0 if y < 8 else (x * 29) % 256))
    return im


sources = {
    "rgba": rgba_source(),
    "rgb": rgba_source().convert("RGB"),
    "greyalpha": grey_alpha_source(),
}
for d in (1, 2, 4, 8):
    sources["grey%d" % d] = grey_source(2**d)
    sources["palette%d" % d] = palette_source(min(2**d, 200))
grey16 = Image.new("I;16", (W, H))
for y in range(H):
    for x in range(W):
        grey16.putpixel((x, y), (x * 1771 + y * 2039) % 65536)
sources["grey16"] = grey16
for name, im in sources.items():
    im.save(os.path.join(src, name + ".png"))


def magick(source, name, colour_type, depth, interlace, extra=()):
    args = ["convert", os.path.join(src, source + ".png")] + list(extra)
    # Without these ImageMagick widens grey below 8 bits and palettes (for
    # the background colour it adds) to other depths.
    # Grey takes its form from the picture, and refuses the definitions.
    args += ["-depth", str(depth), "-define", "png:exclude-chunks=bKGD"]
    if colour_type == 0:
        args += ["-colorspace", "Gray", "-type", "Grayscale"]
    else:
        args += ["-define", "png:color-type=%d" % colour_type, "-define", "png:bit-depth=%d" % depth]
    if interlace:
        args += ["-interlace", "PNG"]
    subprocess.run(args + ["PNG:" + os.path.join(out, name)], check=True)


# Every colour type and depth, plain and Adam7.
forms = [(0, d, "grey%d" % d) for d in (1, 2, 4, 8, 16)]
forms += [(3, d, "palette%d" % d) for d in (1, 2, 4, 8)]
forms += [(2, 8, "rgb"), (2, 16, "rgb"), (4, 8, "greyalpha"), (4, 16, "greyalpha"), (6, 8, "rgba"), (6, 16, "rgba")]
for colour_type, depth, source in forms:
    for interlace in (False, True):
        name = "magick-type%d-depth%d%s.png" % (colour_type, depth, "-adam7" if interlace else "")
        magick(source, name, colour_type, depth, interlace)

# Adam7 pictures smaller than its 8 x 8 block: empty passes.
for w, h in ((1, 1), (2, 3), (5, 5)):
    small = rgba_source().crop((6, 2, 6 + w, 2 + h))
    small.save(os.path.join(src, "small.png"))
    for colour_type, depth in ((6, 8), (2, 16), (0, 1)):
        magick("small", "magick-adam7-%dx%d-type%d-depth%d.png" % (w, h, colour_type, depth), colour_type, depth,
               True)

# tRNS: a transparent grey, colour and palette entries (PIL writes them).
sources["grey8"].save(os.path.join(out, "pil-grey8-trns.png"), transparency=85)
sources["grey1"].convert("1").save(os.path.join(out, "pil-grey1-trns.png"), transparency=1)
sources["rgb"].save(os.path.join(out, "pil-rgb8-trns.png"), transparency=(14, 22, 10))
pal = sources["palette4"].convert("P", palette=Image.ADAPTIVE, colors=16)
pal.save(os.path.join(out, "pil-palette-trns.png"), transparency=bytes([0, 128, 255, 64]))
pal.save(os.path.join(out, "pil-palette4-trns.png"), transparency=bytes([0, 128]), bits=4)
rgba = rgba_source()
binary = rgba.point(lambda v: v).copy()
binary.putalpha(rgba.getchannel("A").point(lambda a: 0 if a < 128 else 255))
binary.save(os.path.join(src, "binary-alpha.png"))
for colour_type, depth in ((2, 8), (2, 16)):
    magick("binary-alpha", "magick-trns-type%d-depth%d.png" % (colour_type, depth), colour_type, depth, False)

# Ancillary chunks: text, gamma, physical size, time and the rest
# ImageMagick writes, which the reader passes over.
info = PngImagePlugin.PngInfo()
info.add_text("Title", "a picture")
info.add_itxt("Comment", "ein Bild", lang="de")
rgba.save(os.path.join(out, "pil-rgba8-ancillary.png"), pnginfo=info, dpi=(96, 96))
magick("rgba", "magick-rgba8-ancillary.png", 6, 8, False, ["-set", "comment", "kept", "-gamma", "1.0"])
