#!/bin/sh
# The desktop entry as the desktop's own checker reads it: it must pass
# with nothing said at all, not even a hint.
# Usage: desktop_entry.sh <file.desktop>
entry=$1
if ! command -v desktop-file-validate >/dev/null; then
  echo "desktop-file-validate is missing (package desktop-file-utils): run ./scripts/install-deps"
  exit 1
fi
said=$(desktop-file-validate "$entry" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$said" ]; then
  printf '%s\n' "$said"
  echo "desktop-file-validate $entry: status $status"
  exit 1
fi
