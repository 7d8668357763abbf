#!/usr/bin/env bash
# The program under weston's Xwayland: ten starts, each ending with the
# toolbar on top and active, and the windows move by their title bars.
set -euo pipefail
program="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/desktop-session.sh"
start_weston_xwayland
export QT_QPA_PLATFORM=xcb

ten_starts_and_drags

echo "all weston Xwayland checks passed"
