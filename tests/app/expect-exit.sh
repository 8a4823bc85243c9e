#!/usr/bin/env bash
# Runs the command and checks both its exit status and that its output (standard output and error
# together) has a line matching the pattern; ctest's own pattern check would ignore the status.
#   expect-exit.sh STATUS PATTERN COMMAND [ARGUMENT...]
set -uo pipefail
expected=$1
pattern=$2
shift 2
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne "$expected" ]; then
  echo "exit status $status instead of $expected" >&2
  exit 1
fi
if ! grep -qE -- "$pattern" <<<"$output"; then
  echo "no line matches: $pattern" >&2
  exit 1
fi
