#!/bin/sh
# Installs the build into a scratch folder (through DESTDIR, since the
# data's place is absolute) and checks that every file is there: the
# program, the picture archive and the sounds, the desktop entry, the icon
# (a 32x32 RGBA PNG, named as the entry names it) and the manual page, and
# nothing else.
# Usage: install_files.sh <cmake> <build folder> <install prefix> <data folder>
cmake=$1 build=$2 prefix=$3 data=$4
root=$(mktemp -d) || exit 1
manifest=$build/install_manifest.txt

# cmake --install writes its list of installed files into the build folder:
# the list of a real install made from this build is put back afterwards.
if [ -e "$manifest" ]; then cp -p "$manifest" "$root.manifest"; fi
restore() {
  if [ -e "$root.manifest" ]; then mv "$root.manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$root"
}
trap restore EXIT
trap "exit 1" HUP INT TERM

if ! DESTDIR=$root "$cmake" --install "$build" >"$root.log" 2>&1; then
  cat "$root.log"
  rm -f "$root.log"
  echo "cmake --install into $root failed"
  exit 1
fi
rm -f "$root.log"

failed=0
fault() {
  echo "$*"
  failed=1
}

entry=$prefix/share/applications/sandylobbo.desktop
icon=$prefix/share/icons/hicolor/32x32/apps/sandylobbo.png
page=$prefix/share/man/man6/sandylobbo.6
expected=$(printf '%s\n' "$prefix/bin/sandylobbo" "$entry" "$icon" "$page" \
  "$data/640x480/bmst.bin" "$data/640x480/bmdt0.bin" \
  "$data/wav/0.wav" "$data/wav/1.wav" "$data/wav/2.wav" "$data/wav/3.wav" | sort)

# Every file is installed, and nothing else (no build tool, no test).
listed=$(sort "$manifest")
if [ "$listed" != "$expected" ]; then
  fault "the installed files differ from the game's list:"
  printf '%s\n' "$expected" >"$root.expected"
  printf '%s\n' "$listed" | diff "$root.expected" - | sed -n 's/^</  not installed:/p; s/^>/  not expected:/p'
  rm -f "$root.expected"
fi
while IFS= read -r f; do
  [ -s "$root$f" ] || fault "no $f (or it is empty)"
done <<EOF
$expected
EOF
[ -x "$root$prefix/bin/sandylobbo" ] || fault "$prefix/bin/sandylobbo is not executable"

# The menu starts the program by the entry's Exec and finds the icon by its
# Icon, the theme's name of the file without its extension.
if [ -s "$root$entry" ]; then
  exec_name=$(sed -n 's/^Exec=//p' "$root$entry")
  icon_name=$(sed -n 's/^Icon=//p' "$root$entry")
  [ "$exec_name" = sandylobbo ] || fault "the entry's Exec=$exec_name is not the installed program sandylobbo"
  [ "$icon_name" = sandylobbo ] || fault "the entry's Icon=$icon_name is not the installed icon sandylobbo.png"
fi

# The icon: the PNG signature, then the header's width and height (32 bits
# each, big-endian), bit depth 8 and colour type 6 (RGBA).
if [ -s "$root$icon" ]; then
  signature=$(od -An -tx1 -N8 "$root$icon" | tr -d ' \n')
  header=$(od -An -tu1 -j16 -N10 "$root$icon" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  [ "$signature" = 89504e470d0a1a0a ] || fault "the icon is not a PNG file (it starts with $signature)"
  [ "$header" = "0 0 0 32 0 0 0 32 8 6" ] ||
    fault "the icon's header reads \"$header\", not a 32x32 picture of 8-bit RGBA"
fi
exit $failed
