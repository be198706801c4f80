# The DNS helper in the demo: stand-ins for netsh and the IP helper library in the prefix's system
# folder, so the tool lists the two connected adapters of a sample and shows its box after Apply
# without touching this machine's network. netsh's stand-in changes nothing (it records only when
# a test asks it to).
standins=$build/tests/standins
system32=$WINEPREFIX/drive_c/windows/system32
if [ -f "$standins/iphlpapi.dll" ] && [ -f "$standins/netsh.exe" ]; then
  # The system's own library is kept aside, so the prefix can have it back.
  if [ ! -f "$system32/iphlpapi.dll.zelvo-saved" ] && [ -f "$system32/iphlpapi.dll" ]; then
    cp "$system32/iphlpapi.dll" "$system32/iphlpapi.dll.zelvo-saved"
  fi
  cp "$standins/iphlpapi.dll" "$standins/netsh.exe" "$system32/"
  # Wine runs its own builtin programs and libraries of the system folder unless told to take the
  # files there; only the DNS helper takes the IP helper stand-in.
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\DllOverrides' /v netsh.exe /d native /f >/dev/null 2>&1
  /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\AppDefaults\dnshelper.exe\DllOverrides' /v iphlpapi /d native /f \
    >/dev/null 2>&1
  # The stand-in reports these adapters (UTF-8, kind|state|name|description).
  printf '%s\r\n' \
    'loopback|up|Loopback Pseudo-Interface 1|Software Loopback Interface 1' \
    'ethernet|up|Ethernet|Intel(R) Ethernet Connection' \
    'wireless|up|Wi-Fi|Wireless-AC 9560' \
    'ethernet|down|OpenVPN TAP|TAP-Windows Adapter V9' \
    > "$system32/adapters-sample.txt"
fi
