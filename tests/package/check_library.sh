#!/usr/bin/env bash
# The built file stands alone: check_library.sh LIBRARY HEADER
set -euo pipefail
library=$1 header=$2

# none COMPLAINT FINDINGS
none() { [[ -z $2 ]] || { printf '%s:\n%s\n' "$1" "$2" >&2 && exit 1; }; }

dynamic=$(readelf -d "$library")
grep -q 'SONAME.*\[libzelvm\.so\.7\]' <<<"$dynamic" || none "wrong soname" "$dynamic"
none "needs a library, or relocates its code" "$(grep -E 'NEEDED|TEXTREL' <<<"$dynamic" || true)"
none "undefined symbols" "$(nm -D --undefined-only "$library")"
none "writable state" "$(size -A "$library" | awk '$1 ~ /^\.t?(data|bss)$/ && $2 > 0')"
none "the header (<) and the exports (>) differ" "$(diff \
  <(grep -oE '\bzel(s|vm)\w+\(' "$header" | tr -d '(' | sort) \
  <(nm -D --defined-only --format=just-symbols "$library" | sort) || true)"
