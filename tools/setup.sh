# Sourced by ./play and ./check. Leaves the project's folder in $root.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

install_missing_packages() {
  local package missing=() sudo=()
  for package in $(grep -v '^#' "$root/tools/packages.txt"); do
    [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "Installing: ${missing[*]}" >&2
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET FOLDER [TARGET]
build() {
  [[ -f $root/$2/build.ninja ]] || cmake -S "$root" --preset "$1" >&2
  cmake --build "$root/$2" --target "${3:-all}" >&2
  [[ -e $root/compile_commands.json ]] || ln -sf "$2/compile_commands.json" "$root/compile_commands.json"
}
