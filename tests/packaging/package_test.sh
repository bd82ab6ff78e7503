#!/usr/bin/env bash
# Makes the Debian package of the build in a private folder, checks it with
# lintian (no errors), appstreamcli and desktop-file-validate, unpacks it with
# dpkg-deb into a temporary root and runs its programs from there: the main
# program opens a book, design-render prints a card per addressee to PDF,
# list-render prints the list, book-exchange reads a CSV file, the thumbnailer
# makes a thumbnail, and each answers --version; none of them loads a file of
# the build tree.
set -euo pipefail
build="$1"
make_design="$2"
make_addressbook="$3"
work="$(mktemp -d)"
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" -D CPACK_OUTPUT_FILE_PREFIX="$work/cpack" \
  > "$work/cpack.log" 2>&1 \
  || { tail -n 40 "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb="$(ls "$work"/cpack/varnopellik_*.deb 2>/dev/null | head -n 1)"
[ -s "$deb" ] || fail "cpack made no package"

# The control data: dependencies read from the built files.
dpkg-deb -f "$deb" Package | grep -qx varnopellik || fail "the package is not named varnopellik"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libqt6core6 libqt6widgets6 libsqlite3-0 libicu72 libc6; do
  grep -q "$lib" <<< "$depends" || fail "Depends names no $lib: $depends"
done

# Every file under /usr; the project's own libraries in its private folder.
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents.txt"
if grep -vE '^\./($|usr/)' "$work/contents.txt"; then fail "files outside /usr"; fi
for f in usr/bin/VarnoPellik usr/bin/design-render usr/bin/book-exchange usr/bin/list-render \
         usr/bin/varno-thumbnailer usr/bin/KVMTAgent \
         usr/share/applications/jp.co.tessaro.VarnoPellik.desktop \
         usr/share/metainfo/jp.co.tessaro.VarnoPellik.metainfo.xml \
         usr/share/mime/packages/jp.co.tessaro.VarnoPellik.xml \
         usr/share/thumbnailers/jp.co.tessaro.VarnoPellik.thumbnailer \
         usr/share/icons/hicolor/scalable/apps/jp.co.tessaro.VarnoPellik.svg \
         usr/share/man/man1/VarnoPellik.1.gz usr/share/man/man1/design-render.1.gz \
         usr/share/man/man1/book-exchange.1.gz usr/share/doc/varnopellik/copyright; do
  grep -qx "\./$f" "$work/contents.txt" || fail "the package holds no /$f"
done

# The package's checks: lintian's errors fail the test (its warnings do not).
if command -v lintian > /dev/null; then
  lintian --allow-root --no-tag-display-limit "$deb" > "$work/lintian.txt" 2>&1 || true
  if grep -E '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi
else
  fail "lintian is not installed"
fi
root="$work/root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/jp.co.tessaro.VarnoPellik.metainfo.xml" \
  > "$work/appstream.txt" 2>&1 || { cat "$work/appstream.txt"; fail "appstreamcli validate reports errors"; }
desktop-file-validate "$root/usr/share/applications/jp.co.tessaro.VarnoPellik.desktop" \
  || fail "desktop-file-validate reports errors"
zcat "$root/usr/share/man/man1/design-render.1.gz" | grep -q 'once per addressee' \
  || fail "the manual page of design-render is not its --help text"

# The programs run from the unpacked root, with nothing of the build tree:
# no resource or kit folders named, and the libraries all found in the root.
home="$work/home"
mkdir -p "$home/config" "$home/documents"
run() {
  env -u VARNO_KIT_DIR -u VARNO_RESOURCES -u LD_LIBRARY_PATH -u VARNO_PLUGIN_PATH HOME="$home" XDG_RUNTIME_DIR= \
    VARNO_CONFIG_HOME="$home/config" VARNO_DATA_HOME="$home/data" VARNO_STATE_HOME="$home/state" \
    VARNO_DOCUMENTS="$home/documents" VARNO_NO_UPDATER=1 QT_QPA_PLATFORM=offscreen "$@"
}
for p in VarnoPellik design-render list-render book-exchange varno-thumbnailer KVMTAgent; do
  exe="$root/usr/bin/$p"
  if ldd "$exe" | grep -E 'not found|libVarnoPellik' | grep -v "$root" ; then
    fail "$p does not take its libraries from the unpacked root"
  fi
  run "$exe" --version | grep -qx "$p (VarnoPellik) [0-9.]*" || fail "$p --version"
done

# A book read from CSV by the packaged book-exchange.
printf '姓,名,自宅〒,自宅住所1\r\n山田,太郎,100-0001,東京都千代田区千代田1-1\r\n佐藤,花子,530-0001,大阪府大阪市北区梅田1-1\r\n' \
  | iconv -f UTF-8 -t SHIFT_JIS > "$work/contacts.csv"
book="$home/documents/住所録.vrb29"
run "$root/usr/bin/book-exchange" import "$work/contacts.csv" "$book" --format csv --encoding Shift_JIS \
  > "$work/import.txt" 2>&1 || { cat "$work/import.txt"; fail "book-exchange import failed"; }

# One card per addressee to PDF, and the contact list.
"$make_design" "$work/card.vrd29" --layout address-side > /dev/null
run "$root/usr/bin/design-render" "$work/card.vrd29" "$book" "$work/cards.pdf" > "$work/render.txt" 2>&1 \
  || { cat "$work/render.txt"; fail "design-render failed"; }
[ "$(pdfinfo "$work/cards.pdf" | sed -n 's/^Pages: *//p')" = 2 ] || fail "design-render printed no card per addressee"
pdftotext "$work/cards.pdf" - | tr -d ' \n' | grep -q '山田' || fail "the printed cards hold no addressee"
run "$root/usr/bin/list-render" "$book" "$work/list.pdf" > "$work/list.txt" 2>&1 \
  || { cat "$work/list.txt"; fail "list-render failed"; }
pdftotext "$work/list.pdf" - | grep -q '佐藤' || fail "the printed list holds no contact"

# A thumbnail of a design.
run "$root/usr/bin/varno-thumbnailer" -s 128 "$work/card.vrd29" "$work/card.png" || fail "the thumbnailer failed"
[ "$(head -c 8 "$work/card.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the thumbnailer wrote no PNG"

# The program opens the book and shows its window.
cat > "$home/config/VarnoPellik.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>KTQuickStartSettings</key><dict><key>IsCompleted</key><true/></dict></dict></plist>
PLIST
run VARNO_FIRST_WINDOW_MARKER=1 "$root/usr/bin/VarnoPellik" "$book" > "$work/program.txt" 2>&1 &
program_pid=$!
for _ in $(seq 1 600); do
  grep -q VARNO_FIRST_WINDOW_EXPOSED "$work/program.txt" && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.05
done
grep -q VARNO_FIRST_WINDOW_EXPOSED "$work/program.txt" || { cat "$work/program.txt"; fail "the packaged program showed no window"; }
grep -q "$build" "/proc/$program_pid/maps" && fail "the packaged program maps files of the build tree"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
echo "package $(basename "$deb"): $(wc -l < "$work/contents.txt") entries, checked and run"
