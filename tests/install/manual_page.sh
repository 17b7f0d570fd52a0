#!/bin/sh
# The manual page as groff and man read it: no warning from either (groff
# with every warning on, man as it formats for an 80-column terminal), and a
# NAME line that whatis and apropos can index.
# Usage: manual_page.sh <page>
page=$1
for tool in groff man lexgrog; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (packages groff-base, man-db): run ./scripts/install-deps"
    exit 1
  fi
done
failed=0

said=$(groff -ww -man -Tutf8 -z "$page" 2>&1)
if [ $? -ne 0 ] || [ -n "$said" ]; then
  printf 'groff -ww -man:\n%s\n' "$said"
  failed=1
fi

said=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
if [ $? -ne 0 ] || [ -n "$said" ]; then
  printf 'man --warnings:\n%s\n' "$said"
  failed=1
fi

if ! lexgrog "$page" >/dev/null 2>&1; then
  echo "lexgrog cannot read the NAME section of $page:"
  lexgrog "$page"
  failed=1
fi
exit $failed
