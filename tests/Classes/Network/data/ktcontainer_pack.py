#!/usr/bin/python3
"""An independent writer and reader of the KTMG and KTMA containers, for
checking the program's own against it. AES-256-ECB comes from `openssl enc`
(the key is passed as hex through a pipe-free argument of a child process).

    ktcontainer_pack.py seal PASSWORD IN OUT        one KTMG container
    ktcontainer_pack.py open PASSWORD IN OUT        its plain data
    ktcontainer_pack.py pack PASSWORD OUT NAME=FILE...   a KTMA container
    ktcontainer_pack.py list PASSWORD IN            names and lengths
"""
import gzip
import hashlib
import struct
import subprocess
import sys


def key_hex(password):
    text = password[:32]
    while len(text.encode("utf-16-le")) // 2 < 32:
        text += "0"
    digest = hashlib.md5(text.encode("utf-8")).digest()
    return (digest + digest).hex()


def aes(data, password, decrypt):
    args = ["openssl", "enc", "-aes-256-ecb", "-nosalt", "-K", key_hex(password)]
    if decrypt:
        args.append("-d")
    return subprocess.run(args, input=data, stdout=subprocess.PIPE, check=True).stdout


def seal(plain, password):
    cipher = aes(plain, password, False)
    return b"KTMG" + hashlib.md5(plain).digest() + hashlib.md5(cipher).digest() + cipher


def open_(container, password):
    assert container[:4] == b"KTMG"
    cipher = container[36:]
    assert hashlib.md5(cipher).digest() == container[20:36]
    plain = aes(cipher, password, True)
    assert hashlib.md5(plain).digest() == container[4:20]
    return plain


def pack(password, files):
    table = struct.pack("<q", len(files))
    data = b""
    for name, content in files:
        blob = seal(gzip.compress(content), password)
        raw = name.encode("utf-8")
        table += struct.pack("<ddQQQQ", 1.0e9, 1.5e9, len(data), len(content), len(blob), len(raw)) + raw
        data += blob
    block = seal(gzip.compress(table), password)
    header = b"KTMA" + struct.pack("<IQQQ", 1, len(block), len(block) + 32, len(data))
    return header + block + data


def listing(container, password):
    magic, version, m, offset, d = struct.unpack("<4sIQQQ", container[:32])
    table = gzip.decompress(open_(container[32:32 + m], password))
    (count,) = struct.unpack("<q", table[:8])
    pos, out = 8, []
    for _ in range(count):
        created, updated, off, orig, length, nlen = struct.unpack("<ddQQQQ", table[pos:pos + 48])
        name = table[pos + 48:pos + 48 + nlen].decode("utf-8")
        pos += 48 + nlen
        content = gzip.decompress(open_(container[offset + off:offset + off + length], password))
        assert len(content) == orig
        out.append("%s %d" % (name, orig))
    return "\n".join(out)


def main(argv):
    cmd, password = argv[1], argv[2]
    if cmd == "seal":
        open(argv[4], "wb").write(seal(open(argv[3], "rb").read(), password))
    elif cmd == "open":
        open(argv[4], "wb").write(open_(open(argv[3], "rb").read(), password))
    elif cmd == "pack":
        files = []
        for entry in argv[4:]:
            name, path = entry.split("=", 1)
            files.append((name, open(path, "rb").read()))
        open(argv[3], "wb").write(pack(password, files))
    elif cmd == "list":
        print(listing(open(argv[3], "rb").read(), password))


if __name__ == "__main__":
    main(sys.argv)
