#!/usr/bin/env python3
"""Independent property-list reader and fixture writer for the Foundation tests.

  plist_tool.py make DIR        writes the fixture files into DIR
  plist_tool.py dump FILE       prints FILE (XML or binary plist) as tagged JSON
  plist_tool.py unarchive FILE  resolves FILE as a keyed archive, prints tagged JSON

Tagged JSON keeps the property-list types apart:
  {"s": text} {"i": "digits"} {"r": number} {"b": bool} {"d": seconds since 1970}
  {"x": hex} {"u": uid} [..] {"k": {key: value}}   and {"null": true} for NSNull,
  None for nil.
"""
import datetime
import json
import plistlib
import sys

EPOCH = datetime.datetime(1970, 1, 1)


def tag(v):
    if isinstance(v, bool):
        return {"b": v}
    if isinstance(v, int):
        return {"i": str(v)}
    if isinstance(v, float):
        return {"r": v}
    if isinstance(v, str):
        return {"s": v}
    if isinstance(v, bytes):
        return {"x": v.hex()}
    if isinstance(v, datetime.datetime):
        if v.tzinfo is not None:
            v = v.astimezone(datetime.timezone.utc).replace(tzinfo=None)
        return {"d": (v - EPOCH).total_seconds()}
    if isinstance(v, plistlib.UID):
        return {"u": v.data}
    if isinstance(v, list):
        return [tag(e) for e in v]
    if isinstance(v, dict):
        return {"k": {k: tag(e) for k, e in v.items()}}
    raise TypeError(type(v))


def uids(v):
    """XML archives spell references as {"CF$UID": n}; plistlib leaves them as dicts."""
    if isinstance(v, dict):
        if len(v) == 1 and isinstance(v.get("CF$UID"), int):
            return plistlib.UID(v["CF$UID"])
        return {k: uids(e) for k, e in v.items()}
    if isinstance(v, list):
        return [uids(e) for e in v]
    return v


def unarchive(top):
    top = uids(top)
    assert top["$archiver"] == "NSKeyedArchiver"
    assert top["$version"] == 100000
    objects = top["$objects"]
    assert objects[0] == "$null"

    def resolve(ref, depth=0):
        assert isinstance(ref, plistlib.UID), ref
        assert depth < 100
        o = objects[ref.data]
        if ref.data == 0:
            return None
        if not isinstance(o, dict):
            return tag(o)
        cls = objects[o["$class"].data]
        name = cls["$classname"]
        assert cls["$classes"][0] == name
        if name in ("NSArray", "NSMutableArray"):
            return [resolve(r, depth + 1) for r in o["NS.objects"]]
        if name in ("NSDictionary", "NSMutableDictionary"):
            keys = [resolve(r, depth + 1) for r in o["NS.keys"]]
            vals = [resolve(r, depth + 1) for r in o["NS.objects"]]
            return {"k": {k["s"]: v for k, v in zip(keys, vals)}}
        if name == "NSDate":
            return {"d": o["NS.time"] + 978307200.0}
        if name == "NSNull":
            return {"null": True}
        if name in ("NSMutableData", "NSData"):
            return {"x": o["NS.data"].hex()}
        if name in ("NSMutableString", "NSString"):
            return {"s": o["NS.string"]}
        # Another class: its fields, references resolved.
        fields = {}
        for k, v in o.items():
            if k == "$class":
                continue
            fields[k] = resolve(v, depth + 1) if isinstance(v, plistlib.UID) else tag(v)
        return {"class": name, "fields": fields}

    return {k: resolve(v) for k, v in top["$top"].items()}


# ------------------------------------------------------------------ fixtures

SAMPLE = {
    "ascii": "hello",
    "empty": "",
    "japanese": "年賀状 〒100-0001 東京都",
    "emoji": "\U0001F38D",
    "markup": "a < b & c > d",
    "ints": [0, 1, -1, 255, 256, 65535, 65536, 2**32 - 1, 2**32, -2**63, 2**63 - 1, 2**64 - 1],
    "reals": [0.5, -1.25, 0.1, 1e300, -0.0, 100.0],
    "yes": True,
    "no": False,
    "date": datetime.datetime(2020, 1, 2, 3, 4, 5),
    "old_date": datetime.datetime(1900, 6, 1, 12, 0, 0),
    "data": bytes(range(0, 256, 7)),
    "nested": {"list": [1, "two", [3.0, {"four": False}]], "empty_list": [], "empty_dict": {}},
}


def archive(objects, root=1):
    return {"$archiver": "NSKeyedArchiver", "$version": 100000,
            "$objects": objects, "$top": {"root": plistlib.UID(root)}}


def cls(name, *supers):
    return {"$classname": name, "$classes": [name, *supers, "NSObject"]}


U = plistlib.UID


def archive_sample():
    # root: NSMutableDictionary with one value of each built-in class.
    objects = ["$null"]

    def add(o):
        objects.append(o)
        return U(len(objects) - 1)

    root = add(None)  # filled below
    c_dict = add(cls("NSMutableDictionary", "NSDictionary"))
    c_array = add(cls("NSArray"))
    c_date = add(cls("NSDate"))
    c_null = add(cls("NSNull"))
    c_mstr = add(cls("NSMutableString", "NSString"))
    c_mdata = add(cls("NSMutableData", "NSData"))
    shared = add("shared")
    entries = {
        "string": add("文字列"),
        "int": add(42),
        "negative": add(-7),
        "real": add(2.5),
        "bool": add(True),
        "data": add(b"\x00\x01\x02"),
        "date": add({"$class": c_date, "NS.time": 600000000.5}),
        "null": add({"$class": c_null}),
        "mstring": add({"$class": c_mstr, "NS.string": "可変"}),
        "mdata": add({"$class": c_mdata, "NS.data": b"abc"}),
        "array": add({"$class": c_array, "NS.objects": [shared, shared, U(0)]}),
    }
    keys = [add(k) for k in entries]
    objects[root.data] = {"$class": c_dict, "NS.keys": keys, "NS.objects": list(entries.values())}
    return archive(objects, root.data)


def archive_custom():
    # A class of the program's own with inline fields and a reference.
    objects = ["$null",
               {"$class": U(2), "width": 148, "height": 100.5, "landscape": True,
                "name": U(3), "blob": b"\xff\xfe"},
               cls("VPTestCard"), "はがき"]
    return archive(objects)


def make(directory):
    import os
    os.makedirs(directory, exist_ok=True)

    def write(name, value, fmt):
        data = plistlib.dumps(value, fmt=fmt, sort_keys=True)
        if fmt == plistlib.FMT_XML:
            # The document type line is optional; readers do not need it.
            data = b"\n".join(l for l in data.split(b"\n") if not l.startswith(b"<!DOCTYPE"))
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)

    write("sample.xml.plist", SAMPLE, plistlib.FMT_XML)
    write("sample.binary.plist", SAMPLE, plistlib.FMT_BINARY)
    write("archive-sample.plist", archive_sample(), plistlib.FMT_BINARY)
    write("archive-custom.plist", archive_custom(), plistlib.FMT_BINARY)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    cmd, arg = sys.argv[1:]
    if cmd == "make":
        make(arg)
        return 0
    with open(arg, "rb") as f:
        value = plistlib.load(f)
    out = unarchive(value) if cmd == "unarchive" else tag(value)
    json.dump(out, sys.stdout, ensure_ascii=False, sort_keys=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
