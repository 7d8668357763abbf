"""The batch as a Pillow script does it, for bench/compose/run.sh: a process
pool, each row decoded with draft (libjpeg's DCT scaling down to the picture
area), stretched into the 330 x 566 picture area, framed in grey to 352 x 584,
three captions drawn, then saved as a BMP and a quality-30 optimised JPEG.
    python3 pillow_compose.py JOBS FONT ARGS-FILE
ARGS-FILE holds groups of five NUL-ended fields: picture, output without its
extension, and the three lines (as the ImageMagick run takes them)."""
import multiprocessing
import sys

from PIL import Image, ImageDraw, ImageFont, ImageOps

AREA = (330, 566)
FRAME = (11, 9, 11, 9)
font = None


def start(font_path):
    global font
    font = ImageFont.truetype(font_path, 18)


def compose(row):
    picture, out, *lines = row
    with Image.open(picture) as image:
        image.draft("RGB", AREA)
        image = image.convert("RGB").resize(AREA, Image.BILINEAR)
    image = ImageOps.expand(image, FRAME, fill=(0x8E, 0x8E, 0x8E))
    draw = ImageDraw.Draw(image)
    for line, above in zip(lines, (62, 37, 12)):
        draw.text((image.width // 2, image.height - above), line, font=font,
                  fill=(0xD3, 0xD3, 0xD3), anchor="ms")
    image.save(out + ".bmp")
    image.save(out + ".jpg", quality=30, optimize=True)


def main():
    jobs, font_path, args_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    with open(args_file, "rb") as f:
        fields = f.read().split(b"\0")[:-1]
    rows = [[field.decode() for field in fields[i:i + 5]] for i in range(0, len(fields), 5)]
    with multiprocessing.Pool(jobs, initializer=start, initargs=(font_path,)) as pool:
        for _ in pool.imap_unordered(compose, rows, chunksize=4):
            pass


if __name__ == "__main__":
    main()
