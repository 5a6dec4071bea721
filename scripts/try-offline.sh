#!/usr/bin/env bash
# Tries Nimbix offline against the sandbox provider: builds, starts the sandbox on loopback,
# writes build/bin/hosts.ini to point at it, makes this user's engine trust the sandbox's test
# certificate authority (in ~/.pki/nssdb) and starts Nimbix. Ctrl+C stops the sandbox.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target Nimbix nimbix-sandbox
certs=build/test-certs
mkdir -p "$HOME/.pki/nssdb"
[ -f "$HOME/.pki/nssdb/cert9.db" ] || certutil -d "sql:$HOME/.pki/nssdb" -N --empty-password
certutil -d "sql:$HOME/.pki/nssdb" -L -n nimbix-test-ca >/dev/null 2>&1 ||
  certutil -d "sql:$HOME/.pki/nssdb" -A -t C,, -n nimbix-test-ca -i "$certs/ca.pem"
build/tests/integration/nimbix-sandbox --cert "$certs/server.pem" --key "$certs/server.key" \
  --https-port 47443 --http-port 47831 > build/bin/hosts.ini &
sandbox=$!
trap 'kill $sandbox 2>/dev/null' EXIT
sleep 1
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
build/bin/Nimbix "$@"
