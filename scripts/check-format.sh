#!/usr/bin/env bash
# Every C++ file of the project is formatted by the project's .clang-format. Run by ./test; names each file
# that is not (fix with: clang-format -i FILE).
set -uo pipefail
cd "$(dirname "$0")/.."
fail=0
while IFS= read -r -d '' f; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "format check: $f is not formatted (clang-format -i $f)"
    fail=1
  fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
[ $fail -eq 0 ] && echo "format check: ok"
exit $fail
