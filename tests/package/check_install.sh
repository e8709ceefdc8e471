#!/usr/bin/env bash
# The README's "Installing and linking" works as written: check_install.sh SOURCE_DIR
#
# Its shell blocks run in a copy of the sources, with HOME in a scratch folder, so that they build
# the library and install it into a fresh $HOME/.local. The blocks marked "# as root" are left out:
# they would change this machine. Its CMake block then builds the demo, and the consumer beside this
# script, which calls from many threads at once, is built the same way. Then the programs start, and
# a new login shell still finds the library.
set -euo pipefail
source=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/blocks" "$work/sources" "$work/home" "$work/program"
awk -v blocks="$work/blocks" '
  /^## / { inside = $0 == "## Installing and linking" }
  !inside { next }
  /^```/ {
    if (file) close(file)
    file = file ? "" : sprintf("%s/%02d.%s", blocks, ++n, substr($0, 4))
    next
  }
  file { print > file }' "$source/README.md"
for block in "$work"/blocks/*.sh; do
  [[ $(head -n 1 "$block") == "# as root" ]] || cat "$block"
done >"$work/readme.sh"
cmake_block=$(echo "$work"/blocks/*.cmake)
[[ -s $work/readme.sh && -f $cmake_block ]] || {
  echo "The README has no install section" >&2
  exit 1
}

# What a clone would hold, with the changes not yet committed; outside a checkout, the tree less its
# build folders.
if [[ -e $source/.git ]]; then
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    tar -C "$source" --null --files-from=- --ignore-failed-read -c | tar -C "$work/sources" -x
else
  tar -C "$source" --exclude=./build --exclude-tag-all=CMakeCache.txt -c . | tar -C "$work/sources" -x
fi

cd "$work/sources"
export HOME=$work/home
set -x
source "$work/readme.sh"

cp "$cmake_block" "$work/program/CMakeLists.txt"
cp examples/demo.c "$work/program/program.c"
for project in "$work/program" tests/package; do
  cmake -S "$project" -B "$project/build" -DCMAKE_BUILD_TYPE=Release
  cmake --build "$project/build"
done
# Without LD_LIBRARY_PATH, by the rpath that CMake gave them.
env -u LD_LIBRARY_PATH "$work/program/build/program"
env -u LD_LIBRARY_PATH tests/package/build/threads
# With no environment at all and from elsewhere, by the rpath that the README's link line gave it.
(cd / && env -i "$work/sources/out/demo-anywhere" >/dev/null)
# A new login shell, given nothing but HOME, has the exports from the line in ~/.profile: the program
# built with pkg-config starts, and pkg-config and a fresh CMake configure find the library.
env -i HOME="$HOME" bash -l -c 'out/demo >/dev/null && pkg-config --print-errors --exists zelvm &&
  cmake -S "$1" -B "$2" >/dev/null' - "$work/program" "$work/login"
