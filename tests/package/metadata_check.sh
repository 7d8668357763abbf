#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate and desktop-file-install, the
# AppStream metainfo passes appstreamcli, both name the one application id,
# and the metainfo's newest release and the package changelog's newest entry
# are the project's version.
#   metadata_check.sh <source dir> <configured metainfo> <version> <application id>
set -euo pipefail
source="$1" metainfo="$2" version="$3" appid="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
desktop="$source/assets/quorvane.desktop"

echo "== desktop entry"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the entry"
cp "$desktop" "$work/$appid.desktop"
desktop-file-install --dir "$work/applications" "$work/$appid.desktop" ||
  fail "desktop-file-install refused the entry"
[[ -f "$work/applications/$appid.desktop" ]] || fail "desktop-file-install wrote nothing"
# Docks match the windows' class to the entry.
grep -qx 'StartupWMClass=Quorvane' "$desktop" || fail "no StartupWMClass=Quorvane"

echo "== AppStream metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused the metainfo"
grep -q "<id>$appid</id>" "$metainfo" || fail "component id is not $appid"
grep -q "<launchable type=\"desktop-id\">$appid.desktop</launchable>" "$metainfo" ||
  fail "the launchable is not $appid.desktop"
newest="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)"
[[ "$newest" == "$version" ]] || fail "newest metainfo release is '$newest', the project is $version"

echo "== package changelog"
head_version="$(sed -n '1s/^quorvane (\([^)]*\)).*/\1/p' "$source/packaging/changelog")"
[[ "$head_version" == "$version" ]] ||
  fail "newest changelog entry is '$head_version', the project is $version"
echo "desktop entry, metainfo and changelog all valid and in step"
