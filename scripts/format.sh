#!/usr/bin/env bash
# Formats every C++ file of the tree with the root .clang-format, or with --check only says
# which files are not formatted (and fails). Build folders and ignored files are left out.
# Usage: scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files and new ones not yet added, without what .gitignore leaves out.
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | sort -u)
else
  mapfile -t files < <(find engine game host tools tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
if [ "${1:-}" = --check ]; then
  if ! clang-format --dry-run --Werror "${existing[@]}"; then
    echo "format: the files above are not formatted; scripts/format.sh formats them" >&2
    exit 1
  fi
  echo "format: ${#existing[@]} files checked"
else
  clang-format -i "${existing[@]}"
fi
