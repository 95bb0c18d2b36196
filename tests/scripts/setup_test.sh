#!/usr/bin/env bash
# On a machine that scripts/setup.sh has set up, running it again installs
# nothing and so needs no network: every package is checked by the name it
# is installed under. apt-get and sudo are replaced by stand-ins that fail
# and tell that they were called.
set -euo pipefail
root=${1:?the project folder}
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "$0 $*" >> "%s/called"\nexit 1\n' "$fake" > "$fake/$tool"
  chmod +x "$fake/$tool"
done
status=0
PATH="$fake:$PATH" bash "$root/scripts/setup.sh" > "$fake/output" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ -e "$fake/called" ]; then
  echo "setup.sh on a set-up machine did not stop at its check (status $status):"
  cat "$fake/output"
  [ -e "$fake/called" ] && cat "$fake/called"
  exit 1
fi
echo "setup.sh found every package installed and touched nothing"
