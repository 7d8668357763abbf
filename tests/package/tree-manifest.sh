# Sourced by the package scripts. tree_manifest <dir> prints everything about
# every entry below <dir> that a write would change: type, mode, owner, size,
# modification and change times, link target, content and extended attributes.
tree_manifest() {
  (
    cd "$1"
    find . -printf '%y %m %U:%G %s %T@ %C@ %p -> %l\n' | sort
    find . -type f -exec sha256sum {} + | sort -k2
    getfattr -R -P -d -m - . 2>/dev/null || true
  )
}

# Fails with the difference when <dir> no longer matches the saved manifest.
expect_unchanged() {  # <dir> <manifest file> <what ran>
  if ! diff <(tree_manifest "$1") "$2" >"$2.diff"; then
    cat "$2.diff" >&2
    fail "$3 changed the installed tree"
  fi
}
