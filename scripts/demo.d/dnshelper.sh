# The DNS helper in the demo: stand-ins for ipconfig and netsh in the prefix's system folder, so the
# tool lists the two adapters of a sample output and shows its box after Apply without touching
# this machine's network. netsh's stand-in changes nothing (it records only when a test asks it to).
standins=$build/tests/standins
system32=$WINEPREFIX/drive_c/windows/system32
if [ -f "$standins/ipconfig.exe" ] && [ -f "$standins/netsh.exe" ]; then
  cp "$standins/ipconfig.exe" "$standins/netsh.exe" "$system32/"
  # Wine runs its own builtin programs of the system folder unless told to take the files there.
  for program in ipconfig.exe netsh.exe; do
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\DllOverrides' /v "$program" /d native /f >/dev/null 2>&1
  done
  # The stand-in prints this file (UTF-8) in the console's code page, as the real ipconfig writes.
  printf '%s\r\n' \
    '' 'Windows IP Configuration' '' \
    '   Host Name . . . . . . . . . . . . : DEMO-PC' \
    '   Primary Dns Suffix  . . . . . . . : ' \
    '   Node Type . . . . . . . . . . . . : Hybrid' '' \
    'Ethernet adapter Ethernet:' '' \
    '   Connection-specific DNS Suffix  . : home' \
    '   Description . . . . . . . . . . . : Intel(R) Ethernet Connection' \
    '   Physical Address. . . . . . . . . : 00-15-5D-01-02-03' \
    '   DHCP Enabled. . . . . . . . . . . : Yes' \
    '   IPv4 Address. . . . . . . . . . . : 192.168.1.20(Preferred)' \
    '   DNS Servers . . . . . . . . . . . : 192.168.1.1' '' \
    'Wireless LAN adapter Wi-Fi:' '' \
    '   Connection-specific DNS Suffix  . : home' \
    '   Description . . . . . . . . . . . : Wireless-AC 9560' \
    '   Physical Address. . . . . . . . . : 00-15-5D-04-05-06' \
    '   DHCP Enabled. . . . . . . . . . . : Yes' \
    '   IPv4 Address. . . . . . . . . . . : 192.168.1.21(Preferred)' \
    '   DNS Servers . . . . . . . . . . . : 192.168.1.1' '' \
    'Ethernet adapter OpenVPN TAP:' '' \
    '   Media State . . . . . . . . . . . : Media disconnected' \
    '   Description . . . . . . . . . . . : TAP-Windows Adapter V9' '' \
    > "$system32/ipconfig-sample.txt"
fi
