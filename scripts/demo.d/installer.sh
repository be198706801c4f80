# The installer's demo: the mirror's files1/ serves the stand-ins for OpenVPN's installers (the
# stand-in program of tests/standins, padded to the installers' sizes) and the obfuscation files of
# both widths, whose digests the demo's settings (tests/e2e/loopback.conf) hold. With the template,
# key, certificate and server list of scripts/demo-mirror, the installer started from the launcher
# fetches what it lacks after its question, shows its details page and, after Next, runs the whole
# installation: the stand-in installs into C:\Program Files\OpenVPN and registers it in the 64-bit
# view, where the demo's configuration folder was registered before.
mkdir -p "$demo/mirror/files1"
python3 "$top/tests/e2e/fixtures/installer/standins.py" "$demo/mirror/files1" "$build/tests/standins/openvpn_standin.exe"
cp "$top"/tests/e2e/fixtures/nocturo/ob32-* "$top"/tests/e2e/fixtures/nocturo/ob64-* "$demo/mirror/files1/"
