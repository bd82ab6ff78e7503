# Draws the detail list's row images (resources/images/User.png, Office.png)
# as small RGBA PNG files: python3 tools/images/draw_row_images.py resources/images
import struct, zlib, sys

def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y*w*4:(y+1)*w*4]) for y in range(h))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def render(size, shade, ss=4):
    # shade(x, y) in unit coordinates -> (r, g, b, a) or None; supersampled.
    px = []
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    u = (x + (sx + 0.5) / ss) / size
                    v = (y + (sy + 0.5) / ss) / size
                    c = shade(u, v)
                    if c:
                        a = c[3] / 255.0
                        acc[0] += c[0] * a; acc[1] += c[1] * a; acc[2] += c[2] * a; acc[3] += a
            n = ss * ss
            a = acc[3] / n
            if a > 0:
                px += [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)]
            else:
                px += [0, 0, 0, 0]
    return px

def inside_ellipse(u, v, x, y, w, h):
    cx, cy, rx, ry = x + w / 2, y + h / 2, w / 2, h / 2
    return ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1.0

def user(u, v):
    # A grey head and shoulders in a light circle.
    if not inside_ellipse(u, v, 0, 0, 1, 1):
        return None
    if inside_ellipse(u, v, 0.34, 0.18, 0.32, 0.32) or inside_ellipse(u, v, 0.18, 0.56, 0.64, 0.6):
        return (150, 158, 170, 255)
    return (214, 218, 224, 255)

def office(u, v):
    # A grey building with rows of windows.
    left, top, w, h = 0.22, 0.08, 0.56, 0.88
    if not (left <= u <= left + w and top <= v <= top + h):
        return None
    for row in range(4):
        for col in range(2):
            wx = left + 0.1 + col * 0.22
            wy = top + 0.08 + row * 0.18
            if wx <= u <= wx + 0.13 and wy <= v <= wy + 0.1:
                return (236, 238, 242, 255)
    return (150, 158, 170, 255)

out = sys.argv[1]
png(out + '/User.png', 64, 64, render(64, user))
png(out + '/Office.png', 64, 64, render(64, office))
