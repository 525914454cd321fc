#!/usr/bin/env bash
# check_package.sh BUILD_DIR SOURCE_DIR VERSION
# Builds the Debian package of a Release build with CPack, unpacks it into a throw-away
# root with dpkg -x, and checks it as an installed program: its files, the packages it
# depends on against the libraries its programs link, the desktop entry, the data file
# type, the manual pages, and the installed programs run from the unpacked files (the
# README's example script in a home folder of its own, geodraw started offscreen).
set -euo pipefail
build="$1" source="$2" version="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=("$work"/out/geodraw_"$version"_*.deb)
[ -f "${deb[0]}" ] || { ls -l "$work/out"; echo "no package geodraw_${version}_*.deb"; exit 1; }
deb="${deb[0]}"

# The control fields.
[ "$(dpkg-deb -f "$deb" Package)" = geodraw ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
# A package that Depends names, with or without a version ("libc6 (>= 2.35)").
has_depend() { tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$1"; }
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libzip4 libexpat1 libc6 libstdc++6 \
           qt6-qpa-plugins fonts-liberation; do
  has_depend "$pkg" || fail "Depends lacks $pkg: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"

# The files: the programs, every resource as the project has it, the manual pages, the
# desktop's files, the documents and the examples; nothing outside /usr, no build tool.
for f in usr/bin/geodraw usr/bin/geodraw-script; do
  [ -x "$root/$f" ] || fail "$f missing or not executable"
done
diff -r "$source/resources" "$root/usr/share/geodraw" >/dev/null || fail "usr/share/geodraw differs from resources/"
for f in usr/share/man/man1/geodraw.1.gz usr/share/man/man1/geodraw-script.1.gz \
         usr/share/applications/geodraw.desktop usr/share/icons/hicolor/scalable/apps/geodraw.svg \
         usr/share/mime/packages/geodraw.xml usr/share/doc/geodraw/README.md usr/share/doc/geodraw/NEWS.md \
         usr/share/doc/geodraw/examples/example.gds; do
  [ -s "$root/$f" ] || fail "$f missing"
done
outside="$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
[ -z "$(cd "$root" && find . -name 'geodraw-manual*' -o -name 'bench_*' -o -name '*.a')" ] || fail "build files packed"
[ "$(ls "$root/usr/bin")" = "$(printf 'geodraw\ngeodraw-script')" ] || fail "usr/bin holds $(ls "$root/usr/bin")"

# Every library the programs link comes from a package that Depends names.
libraries="$(ldconfig -p)"
for exe in "$root/usr/bin/geodraw" "$root/usr/bin/geodraw-script"; do
  for lib in $(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path="$(awk -v l="$lib" '$1 == l && /x86-64|64bit/ {print $NF; exit}' <<<"$libraries")"
    [ -n "$path" ] || path="$(awk -v l="$lib" '$1 == l {print $NF; exit}' <<<"$libraries")"
    [ -n "$path" ] || { fail "$(basename "$exe") links $lib, which no library path holds"; continue; }
    owner="$( (dpkg -S "$(readlink -f "$path")" || dpkg -S "$path") 2>/dev/null | sed -n '1s/:.*//p')" || true
    [ -n "$owner" ] && has_depend "$owner" || fail "$(basename "$exe") links $lib of ${owner:-no package}, not in Depends"
  done
done

# The desktop entry and the data file type as the desktop's own tools read them.
desktop-file-validate "$root/usr/share/applications/geodraw.desktop" || fail "desktop entry"
grep -q '^Exec=geodraw %F$' "$root/usr/share/applications/geodraw.desktop" || fail "Exec takes no files"
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/geodraw.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database refuses the data file type"
grep -q '^text/x-geodraw-data$' "$work/mime/types" || fail "the data file type is not in the database"

# The manual pages, as man shows them.
for page in geodraw geodraw-script; do
  shown="$(MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>"$work/man.err")" || fail "man $page"
  [ ! -s "$work/man.err" ] || fail "man $page warns: $(cat "$work/man.err")"
  grep -q "geodraw $version" <<<"$shown" || fail "man $page lacks the version"
done

# The installed programs, run from the unpacked files, in a home folder of their own: the
# shipped files come from the share folder beside them.
home="$work/home"
mkdir -p "$home" "$work/run"
run() { (cd "$work/run" && env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$@"); }
help="$(run "$root/usr/bin/geodraw-script" --help)" || fail "geodraw-script --help"
[[ "$help" == "usage: geodraw-script "* ]] || fail "geodraw-script --help: $help"
[ "$(run "$root/usr/bin/geodraw-script" --version)" = "geodraw-script $version" ] || fail "geodraw-script --version"
[ "$(run "$root/usr/bin/geodraw" --version)" = "geodraw $version" ] || fail "geodraw --version"
run "$root/usr/bin/geodraw-script" "$root/usr/share/doc/geodraw/examples/example.gds" >"$work/example.log" 2>&1 ||
  { cat "$work/example.log"; fail "the README's example.gds"; }
mine="$home/.local/share/geodraw"
for f in spider.png spider-legend.png xy.png xy-legend.png; do
  [ -s "$work/run/$f" ] || fail "example.gds wrote no $f"
done
for f in PS/01SPD.ps PS/02SiK_.ps _xy.sav _spiders.txt .geodraw-shipped; do
  [ -s "$mine/$f" ] || fail "the user's program folder lacks $f"
done
(cd "$mine" && sha256sum --quiet -c .geodraw-shipped) || fail "the digests of the shipped files"
[ "$(ls "$root/usr/bin")" = "$(printf 'geodraw\ngeodraw-script')" ] || fail "the programs wrote beside themselves"

# geodraw starts: offscreen it waits at its credit box until it is stopped.
rm -rf "$mine"
set +e
run timeout 5 "$root/usr/bin/geodraw" >"$work/geodraw.log" 2>&1
code=$?
set -e
[ $code -eq 124 ] || { cat "$work/geodraw.log"; fail "geodraw ended with $code instead of waiting at its credit box"; }
[ -s "$mine/_spiders.txt" ] || fail "geodraw made no program folder of the user's own"

if [ $failures -gt 0 ]; then
  echo "$failures checks of the package failed"
  exit 1
fi
echo "package $(basename "$deb"): files, dependencies, desktop files, manual pages and the installed programs checked"
