# Shared by the Windows build's steps: where the cache is, how a Debian
# source package is fetched, and how a cache entry is made complete.
# Sourced, not run.
QV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
QV_CACHE="${QUORVANE_WINDOWS_CACHE:-/var/cache/quorvane-windows}"
QV_TOOLCHAIN="$QV_ROOT/cmake/windows/mingw-w64-x86_64.cmake"
QV_JOBS="$(nproc)"
export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-$(command -v ccache || true)}"
export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}"

# apt's view of Debian's source packages, kept in the cache so the machine's
# own apt set-up is left as it is: the main archive's suite and its updates,
# for the release the machine runs (a security fix reaches them with the next
# point release).
qv_apt_options() {
  printf '%s\n' -o "Dir::Etc::SourceList=$QV_CACHE/apt/sources.list" \
    -o Dir::Etc::SourceParts=/dev/null -o "Dir::State::Lists=$QV_CACHE/apt/lists" \
    -o APT::Sandbox::User=root
}

qv_apt_update() {
  local codename mirror="${QUORVANE_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mkdir -p "$QV_CACHE/apt/lists/partial"
  printf 'deb-src %s %s main\n' "$mirror" "$codename" "$mirror" "$codename-updates" \
    >"$QV_CACHE/apt/sources.list.new"
  # The lists are fetched once; a changed suite fetches them again.
  if [[ -f $QV_CACHE/apt/updated ]] &&
     cmp -s "$QV_CACHE/apt/sources.list.new" "$QV_CACHE/apt/sources.list"; then
    rm "$QV_CACHE/apt/sources.list.new"
    return 0
  fi
  rm -f "$QV_CACHE/apt/updated"
  mv "$QV_CACHE/apt/sources.list.new" "$QV_CACHE/apt/sources.list"
  mapfile -t opts < <(qv_apt_options)
  apt-get "${opts[@]}" update -qq
  touch "$QV_CACHE/apt/updated"
}

# Downloads one version of a source package into the cache; false when the
# archive no longer has it.
qv_download_source() {
  local package=$1 version=$2 download="$QV_CACHE/sources/$1-$2"
  [[ -f $download/complete ]] && return 0
  # A version the archive did not have is not asked for again until the
  # lists are fetched anew.
  [[ -f $download.missing && $download.missing -nt $QV_CACHE/apt/updated ]] && return 1
  rm -rf "$download" && mkdir -p "$download"
  mapfile -t opts < <(qv_apt_options)
  if ! (cd "$download" && apt-get "${opts[@]}" source -qq --download-only \
          "$package=$version" >/dev/null 2>&1); then
    rm -rf "$download"
    touch "$download.missing"
    return 1
  fi
  touch "$download/complete"
}

# The version of the source package built for Windows, downloaded: the one
# the installed Debian package $1 (the Linux build's) was built from, or,
# when the archive no longer has that, the newest it has.
qv_source_for() {
  local binary=$1 package preferred version
  package=$(dpkg-query -W -f='${source:Package}' "$binary")
  preferred=$(dpkg-query -W -f='${source:Version}' "$binary")
  if qv_download_source "$package" "$preferred"; then
    echo "$package $preferred"
    return 0
  fi
  mapfile -t opts < <(qv_apt_options)
  for version in $(apt-cache "${opts[@]}" showsrc "$package" | awk '/^Version:/ {print $2}' |
                   sort -u -r -V); do
    if qv_download_source "$package" "$version"; then
      echo "$package $version"
      return 0
    fi
  done
  echo "Debian's archive has no source of $package" >&2
  return 1
}

# Unpacks the downloaded source package $1 at version $2 into folder $3.
qv_unpack_source() {
  rm -rf "$3"
  dpkg-source --no-check -x "$QV_CACHE/sources/$1-$2"/*.dsc "$3" >/dev/null
}

# A cache entry's name: the package, its Debian version and a digest of the
# recipe and toolchain, so a changed recipe builds anew.
qv_entry_key() {
  local package=$1 version=$2 recipe=$3
  echo "$package-${version//[:~]/_}-$(cat "$recipe" "$QV_TOOLCHAIN" | sha256sum | cut -c1-12)"
}

# Runs "$@" to fill a cache entry at prefix $1 unless it is complete. An
# entry is complete only once its stamp is written after the install; a
# half-built one (an interrupted run) is removed and built again.
qv_build_entry() {
  local prefix=$1
  shift
  [[ -f $prefix/.complete ]] && return 0
  rm -rf "$prefix"
  "$@"
  touch "$prefix/.complete"
}
