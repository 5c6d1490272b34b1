# Sourced by the arm64 scripts: installs the host's cross tools and unpacks Debian's arm64
# packages into a sysroot, resolved with apt's own solver over a private package state, so
# the machine's installed packages and its dpkg architectures are never touched.
#
#   arm64_host_tools                       the cross compilers and qemu-user
#   arm64_sysroot SYSROOT APT_ROOT PKG...  the packages and all they need, unpacked; kept
#                                          while the list of packages stays the same

arm64_host_tools() {
  local host_tools=(g++-aarch64-linux-gnu qemu-user) missing=() p
  for p in "${host_tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "arm64: installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

arm64_sysroot() {
  local sysroot=$1 apt_root=$2
  shift 2
  local packages=("$@")
  if cmp -s <(printf '%s\n' "${packages[@]}") "$sysroot/.packages" 2>/dev/null; then return 0; fi
  local apt_options=(
    -o "Dir::State=$apt_root/state" -o "Dir::State::status=$apt_root/status"
    -o "Dir::Cache=$apt_root/cache" -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root"
    -o "APT::Architecture=arm64" -o "APT::Architectures::=arm64"
  )
  echo "arm64: making the sysroot $sysroot"
  rm -rf "$sysroot" "$apt_root/debs"
  mkdir -p "$apt_root/state/lists/partial" "$apt_root/cache/archives/partial" "$apt_root/debs"
  : >"$apt_root/status"
  apt-get "${apt_options[@]}" -qq update
  # An empty package state: the solver lists every package a fresh arm64 system needs.
  apt-get "${apt_options[@]}" install -s --no-install-recommends "${packages[@]}" >"$apt_root/solution"
  awk '/^Inst /{ v = $3; gsub(/[()]/, "", v); print $2 "=" v }' "$apt_root/solution" >"$apt_root/wanted"
  (cd "$apt_root/debs" && xargs apt-get "${apt_options[@]}" -qq download <"$apt_root/wanted")
  mkdir -p "$sysroot"
  local deb link
  for deb in "$apt_root"/debs/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
  # Links that point to absolute paths must point into the sysroot, not at the host.
  find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    ln -sfn "$sysroot$(readlink "$link")" "$link"
  done
  printf '%s\n' "${packages[@]}" >"$sysroot/.packages"
}
