#!/usr/bin/env python3
"""Compares two saved 24-bit BMPs of one composition made on two systems:
the captions must be the same light grey in the same boxes, and every pixel
outside those boxes the same. The glyphs themselves (each system's font
rasteriser) are not compared."""
import struct
import sys

GREY = (205, 205, 205)
MARGIN = 4  # antialiased edges reach this far beyond the grey


def read_bmp(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        start = offset + y * stride
        row = data[start:start + width * 3]
        rows.append([tuple(row[x * 3:x * 3 + 3][::-1]) for x in range(width)])
    return width, abs(height), rows


def caption_boxes(rows):
    """Bands of rows holding caption grey, each as (top, bottom, left, right)."""
    boxes, current = [], None
    for y, row in enumerate(rows):
        xs = [x for x, p in enumerate(row) if p == GREY]
        if xs:
            if current and y == current[1] + 1:
                current = [current[0], y, min(current[2], xs[0]), max(current[3], xs[-1])]
            else:
                if current:
                    boxes.append(current)
                current = [y, y, xs[0], xs[-1]]
    if current:
        boxes.append(current)
    # Rows of one line of text can have gaps (between the lines of a glyph): join near bands.
    joined = []
    for box in boxes:
        if joined and box[0] - joined[-1][1] <= 6:
            last = joined[-1]
            joined[-1] = [last[0], box[1], min(last[2], box[2]), max(last[3], box[3])]
        else:
            joined.append(box)
    return joined


def main(first, second):
    w1, h1, a = read_bmp(first)
    w2, h2, b = read_bmp(second)
    if (w1, h1) != (w2, h2):
        sys.exit(f"sizes differ: {w1}x{h1} and {w2}x{h2}")
    boxes_a, boxes_b = caption_boxes(a), caption_boxes(b)
    if len(boxes_a) != len(boxes_b) or not boxes_a:
        sys.exit(f"caption boxes differ: {boxes_a} and {boxes_b}")
    for ba, bb in zip(boxes_a, boxes_b):
        centre_a, centre_b = (ba[0] + ba[1]) / 2, (bb[0] + bb[1]) / 2
        if abs(centre_a - centre_b) > 3 or abs((ba[2] + ba[3]) / 2 - (bb[2] + bb[3]) / 2) > 6:
            sys.exit(f"caption box moved: {ba} and {bb}")
    masked = [[False] * w1 for _ in range(h1)]
    for box in boxes_a + boxes_b:
        for y in range(max(0, box[0] - MARGIN), min(h1, box[1] + MARGIN + 1)):
            for x in range(max(0, box[2] - MARGIN), min(w1, box[3] + MARGIN + 1)):
                masked[y][x] = True
    differing = sum(1 for y in range(h1) for x in range(w1)
                    if not masked[y][x] and a[y][x] != b[y][x])
    if differing:
        sys.exit(f"{differing} pixels outside the caption boxes differ")
    print(f"caption boxes (rows top..bottom, columns left..right): {boxes_a} / {boxes_b}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
