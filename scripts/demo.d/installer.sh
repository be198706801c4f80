# The installer's demo: the mirror's files1/ serves the stand-ins for OpenVPN's installers and the
# obfuscation files of both widths, whose digests the demo's settings (tests/e2e/loopback.conf)
# hold. With the template, key, certificate and server list of scripts/demo-mirror, the installer
# started from the launcher fetches what it lacks after its question and shows its details page.
mkdir -p "$demo/mirror/files1"
python3 "$top/tests/e2e/fixtures/installer/standins.py" "$demo/mirror/files1"
cp "$top"/tests/e2e/fixtures/nocturo/ob32-* "$top"/tests/e2e/fixtures/nocturo/ob64-* "$demo/mirror/files1/"
