#!/usr/bin/env bash
# Installs whatever Debian packages from tools/debian-packages.txt are missing;
# the lines marked "windows:" (the cross-build and Wine) only with --windows.
# Quiet when everything is present; runs apt-get update only when installing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
windows=0
[[ "${1:-}" == --windows ]] && windows=1
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/debian-packages.txt" |
  if ((windows)); then sed 's/^windows: *//'; else grep -v '^windows:'; fi)
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "Installing missing packages: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
