#!/usr/bin/env python3
"""check-version.py <version> <exe>...

Every program must carry the suite's version (the one project() of the top CMakeLists.txt states)
in its version resource: the file and product versions of the fixed part, which Windows compares,
and the texts the file's properties show. Also its own file name, so that a program renamed or
built from another's resource is caught. Read from the resources of the built file.
"""
import struct
import sys

from pe import Pe

RT_VERSION = 16
FIXED_SIGNATURE = 0xFEEF04BD


def align(offset):
    return (offset + 3) & ~3


def block(data, at):
    """(key, value, children) of the version block at the offset: the value as text for a
    string (type 1), as bytes otherwise."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    if length < 6 or at + length > len(data):
        raise ValueError("version block of %d bytes at %d" % (length, at))
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = align(key_end + 2)
    size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + size]
    if kind == 1:
        value = value.decode("utf-16-le").rstrip("\0")
    children = []
    child = align(value_at + size)
    while child < end:
        found = block(data, child)
        children.append(found)
        child = align(child + struct.unpack_from("<H", data, child)[0])
    return key, value, children


def version_numbers(text):
    """The four numbers of the fixed part for a version "a.b.c" (or "a.b.c.d")."""
    parts = [int(p) for p in text.split(".")]
    if not 1 <= len(parts) <= 4 or any(p > 0xFFFF for p in parts):
        raise ValueError("not a version: %s" % text)
    return parts + [0] * (4 - len(parts))


def problems(path, version):
    with open(path, "rb") as file:
        resources = Pe(file.read()).resources(RT_VERSION)
    if list(resources) != [1]:
        return ["version resources %s, not exactly one with id 1" % sorted(resources, key=str)]
    key, fixed, children = block(resources[1], 0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        return ["no VS_VERSION_INFO with its fixed part"]
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if signature != FIXED_SIGNATURE:
        return ["the fixed part's signature is 0x%08X" % signature]
    found = []
    wanted = version_numbers(version)
    for what, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        numbers = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        if numbers != wanted:
            found.append("%s version %s, not %s" % (what, ".".join(map(str, numbers)),
                                                     ".".join(map(str, wanted))))
    strings = {}
    for child_key, _, tables in children:
        if child_key == "StringFileInfo":
            for _, _, entries in tables:
                strings.update({name: text for name, text, _ in entries})
    name = path.replace("\\", "/").rsplit("/", 1)[-1]
    expected = {"FileVersion": version, "ProductVersion": version, "OriginalFilename": name}
    for field, text in expected.items():
        if strings.get(field) != text:
            found.append("%s text %r, not %r" % (field, strings.get(field), text))
    return found


def main(arguments):
    if len(arguments) < 2:
        print("usage: check-version.py <version> <exe>...")
        return 2
    version, programs = arguments[0], arguments[1:]
    status = 0
    for path in programs:
        name = path.replace("\\", "/").rsplit("/", 1)[-1]
        try:
            found = problems(path, version)
        except (OSError, ValueError, struct.error, UnicodeDecodeError) as error:
            found = ["cannot be read: %s" % error]
        for problem in found:
            print("FAIL %s: %s" % (name, problem))
            status = 1
        if not found:
            print("checked %s: version %s" % (name, version))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
