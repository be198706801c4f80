# The switcher: two configurations to move, each pointing at a server of the demo's server list,
# which the switcher fetches from the third mirror (serverlist/zelvoservers.txt, filled from
# scripts/demo-mirror). A configuration the demo already holds is left as the last run left it.
if [ ! -f "$demo/mirror/serverlist/zelvoservers.txt" ]; then
  cp "$top/scripts/demo-mirror/serverlist/zelvoservers.txt" "$demo/mirror/serverlist/"
fi
demo_config() {
  local file=$config/$1
  shift
  [ -f "$file" ] || printf '%s\r\n' "$@" > "$file"
}
demo_config London.ovpn client 'dev tun' 'proto udp' 'remote 192.0.2.10 1194' \
  'auth-user-pass zelvo-password.txt' 'ca zelvo-ca.crt' 'tls-auth ta.key 1' 'verb 3'
demo_config NewYork.ovpn client 'dev tun' 'proto tcp' 'remote 192.0.2.20 443' \
  'auth-user-pass zelvo-password.txt' 'ca zelvo-ca.crt' 'tls-auth ta.key 1' 'verb 3'
unset -f demo_config
