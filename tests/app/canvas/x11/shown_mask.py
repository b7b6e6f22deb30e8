"""IoU of the pixels of one colour in a screen crop against a rectangle
mask drawn with Pillow: shown_mask.py crop.png left top right bottom rrggbb"""
import sys

from PIL import Image, ImageChops, ImageDraw

crop = Image.open(sys.argv[1]).convert("RGB")
left, top, right, bottom = (int(v) for v in sys.argv[2:6])
colour = tuple(int(sys.argv[6][i : i + 2], 16) for i in (0, 2, 4))
mask = Image.new("1", crop.size, 0)
ImageDraw.Draw(mask).rectangle((left, top, right - 1, bottom - 1), fill=1)
# Within a few levels of the colour, for the layer's anti-aliased edge.
distance = ImageChops.difference(crop, Image.new("RGB", crop.size, colour)).convert("L")
shown = distance.point(lambda d: 1 if d <= 24 else 0, "1")
both = ImageChops.logical_and(mask, shown).histogram()[255]
either = ImageChops.logical_or(mask, shown).histogram()[255]
print(f"{both / either if either else 0:.4f}")
