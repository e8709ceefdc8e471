#!/usr/bin/env bash
# Installed into an empty prefix, the library serves a C program through pkg-config and a C++ program
# through find_package: check_install.sh BUILD_DIR
set -euo pipefail
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$1" --prefix "$work/prefix"

PKG_CONFIG_PATH=$(dirname "$(find "$work/prefix" -name zelvm.pc)")
export PKG_CONFIG_PATH
read -ra flags < <(pkg-config --cflags --libs zelvm)
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/../../examples/demo.c" "${flags[@]}" -o "$work/demo"
LD_LIBRARY_PATH=$(pkg-config --variable=libdir zelvm) "$work/demo"

cmake -S "$here" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix"
cmake --build "$work/build"
"$work/build/threads"
