# Protocol Tweak: a configuration in the standard layout to change, and what turning Nocturo on
# needs: a stand-in OpenVPN in C:\ZelvoDemo\OpenVPN\bin registered by exe_path (its openvpn.exe
# of the size OpenVpn64ExeSize of the demo settings), OpenVPN's package and the nine obfuscation
# files (the test fixtures, whose digests the demo settings hold) in the launcher's folder.
crlf() { printf '%s\r\n' "$@"; }
crlf client fast-io 'dev tun' 'proto udp' '' nobind 'remote 127.0.0.1 1194' 'route-method exe' 'route-delay 2' \
  'resolv-retry infinite' '' persist-key persist-tun '' 'auth-user-pass zelvo-password.txt' 'ca zelvo-ca.crt' \
  'tls-auth ta.key 1' '' comp-lzo 'verb 3' '' 'redirect-gateway def1' 'dhcp-option DNS 8.8.8.8' \
  'dhcp-option DNS 8.8.4.4' '' 'tun-mtu 1500' > "$config/ZELVO-Demo.ovpn"

bin="$WINEPREFIX/drive_c/ZelvoDemo/OpenVPN/bin"
mkdir -p "$bin"
exe_size=$(sed -n 's/^OpenVpn64ExeSize *= *\([0-9]*\).*/\1/p' "$top/tests/e2e/loopback.conf")
head -c "$exe_size" /dev/zero > "$bin/openvpn.exe"
for name in c_rehash libeay32.dll liblzo2-2.dll libpkcs11-helper-1.dll ssleay32.dll openvpn-gui.exe openssl.exe \
            openvpnserv.exe; do
  printf 'stock %s\r\n' "$name" > "$bin/$name"
done
/usr/lib/wine/wine64 reg add 'HKLM\SOFTWARE\OpenVPN' /v exe_path /d 'C:\ZelvoDemo\OpenVPN\bin\openvpn.exe' /f /reg:64 >/dev/null 2>&1

printf 'stand-in package\r\n' > "$demo/start/OpenVPN64.exe"
cp "$top"/tests/e2e/fixtures/nocturo/ob64-* "$demo/start/"
