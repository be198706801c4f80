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

from pe import Pe

RT_MANIFEST = 24
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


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
