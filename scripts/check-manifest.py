#!/usr/bin/env python3
"""check-manifest.py <exe>...

Every program must carry, as its RT_MANIFEST resource 1, the manifest that makes Windows run it
elevated (requireAdministrator), with the version 6 common controls, and aware of each monitor's
DPI. A program built without it still starts, only wrongly: unelevated, with old-style controls,
or blurred by bitmap scaling. Read from the resources of the built file, not from the source.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_MANIFEST = 24
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((rva, max(size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address 0x%x is in no section" % rva)

    def entries(self, directory):
        """(id, or None for a named entry; offset; is a directory) of a resource directory."""
        base = self.offset(self.rsrc_rva)
        named, ids = struct.unpack_from("<HH", self.data, base + directory + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
            yield (None if name & 0x80000000 else name), target & 0x7FFFFFFF, bool(target & 0x80000000)

    def resources(self, type_id):
        """{name id: bytes} of the resources of one type, the first language of each."""
        if self.rsrc_rva == 0:
            return {}
        base = self.offset(self.rsrc_rva)
        found = {}
        for type_entry, type_dir, is_dir in self.entries(0):
            if type_entry != type_id or not is_dir:
                continue
            for name, name_dir, name_is_dir in self.entries(type_dir):
                if not name_is_dir:
                    continue
                for _, leaf, leaf_is_dir in self.entries(name_dir):
                    if not leaf_is_dir:
                        rva, size = struct.unpack_from("<II", self.data, base + leaf)
                        found[name] = self.data[self.offset(rva):self.offset(rva) + size]
                        break
        return found


def problems(path):
    with open(path, "rb") as file:
        manifests = Pe(file.read()).resources(RT_MANIFEST)
    if list(manifests) != [1]:
        return ["manifest resources %s, not exactly one with id 1" % sorted(manifests, key=str)]
    root = ElementTree.fromstring(manifests[1])
    found = []
    levels = [e.get("level") for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != ["requireAdministrator"]:
        found.append("execution level %s, not requireAdministrator" % levels)
    controls = [(e.get("name"), e.get("version")) for e in root.iter(ASM_V1 + "assemblyIdentity")]
    if ("Microsoft.Windows.Common-Controls", "6.0.0.0") not in controls:
        found.append("no dependency on the common controls 6.0.0.0 (%s)" % controls)
    # Windows reads the DPI settings only in this place.
    settings = root.find("%sapplication/%swindowsSettings" % (ASM_V3, ASM_V3))
    if settings is None:
        return found + ["no windowsSettings in the asm.v3 application element: no DPI awareness"]
    aware = [(e.text or "").strip() for e in settings.iter(SETTINGS_2005 + "dpiAware")]
    awareness = [(e.text or "").strip() for e in settings.iter(SETTINGS_2016 + "dpiAwareness")]
    if aware != ["true/pm"]:
        found.append("dpiAware %s, not true/pm" % aware)
    if not awareness or not awareness[0].startswith("PerMonitorV2"):
        found.append("dpiAwareness %s, not PerMonitorV2 first" % awareness)
    return found


def main(programs):
    if not programs:
        print("usage: check-manifest.py <exe>...")
        return 2
    status = 0
    for path in programs:
        name = path.replace("\\", "/").rsplit("/", 1)[-1]
        try:
            found = problems(path)
        except (OSError, ValueError, struct.error, ElementTree.ParseError) as error:
            found = ["cannot be read: %s" % error]
        for problem in found:
            print("FAIL %s: %s" % (name, problem))
            status = 1
        if not found:
            print("checked %s: elevated, common controls 6, per-monitor DPI" % name)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
