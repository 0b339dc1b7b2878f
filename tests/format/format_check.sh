#!/usr/bin/env bash
# The code's layout against the checked-in .clang-format: every C++ file of the tree, as a test.
# Skipped (exit 77) where clang-format is missing, or where its major version differs from the
# one the tree is formatted with, since versions lay out some constructs differently.
set -euo pipefail
root=$1
expected_major=14
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed: format check skipped"
  exit 77
fi
major=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$major" != "$expected_major" ]; then
  echo "clang-format $major is not version $expected_major: format check skipped"
  exit 77
fi
cd "$root"
if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not laid out as .clang-format says: $f (clang-format -i $f)"
    bad=$((bad + 1))
  fi
done
if [ "$bad" -gt 0 ]; then
  echo "$bad of ${#files[@]} files need clang-format"
  exit 1
fi
echo "all ${#files[@]} files laid out as .clang-format says"
