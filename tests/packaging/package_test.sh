#!/usr/bin/env bash
# Makes the Debian package of the build in a private folder, checks it with
# lintian (no error or warning without an override, and every override with
# its reason), appstreamcli and desktop-file-validate, checks that only the
# programs a user runs are on the PATH and, in a build that maps its folders
# out (VP_RELEASE_FLAGS), that no file names the build's folders; unpacks it
# with dpkg-deb into a temporary root and runs its programs from there: the main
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
         usr/bin/varno-thumbnailer usr/libexec/VarnoPellik/KVMTAgent usr/libexec/VarnoPellik/PVQDownload \
         usr/share/VarnoPellik/KVMT.DAT usr/share/VarnoPellik/ProductInfo.plist \
         usr/share/applications/jp.co.tessaro.VarnoPellik.desktop \
         usr/share/metainfo/jp.co.tessaro.VarnoPellik.metainfo.xml \
         usr/share/mime/packages/jp.co.tessaro.VarnoPellik.xml \
         usr/share/thumbnailers/jp.co.tessaro.VarnoPellik.thumbnailer \
         usr/share/icons/hicolor/scalable/apps/jp.co.tessaro.VarnoPellik.svg \
         usr/share/man/man1/VarnoPellik.1.gz usr/share/man/man1/design-render.1.gz \
         usr/share/man/man1/book-exchange.1.gz usr/share/doc/varnopellik/copyright; do
  grep -qx "\./$f" "$work/contents.txt" || fail "the package holds no /$f"
done
# On the PATH and with a manual page: only the programs a user runs.
users="VarnoPellik book-exchange design-render list-render varno-thumbnailer"
on_path="$(sed -n 's#^\./usr/bin/\(..*\)$#\1#p' "$work/contents.txt" | sort | tr '\n' ' ')"
[ "$on_path" = "$(tr ' ' '\n' <<< "$users" | sort | tr '\n' ' ')" ] || fail "usr/bin holds $on_path"
pages="$(sed -n 's#^\./usr/share/man/man1/\(.*\)\.1\.gz$#\1#p' "$work/contents.txt" | sort | tr '\n' ' ')"
[ "$pages" = "$on_path" ] || fail "manual pages for $pages, programs $on_path"
# No maintainer scripts: the libraries are private and dpkg's triggers update
# the desktop's caches.
control="$work/control"
dpkg-deb -e "$deb" "$control"
for script in preinst postinst prerm postrm; do
  [ ! -e "$control/$script" ] || fail "the package has a $script script"
done

# The package's checks: any error or warning of lintian's that no override
# covers fails the test, and each override says why it is there (a comment
# line above it).
command -v lintian > /dev/null || fail "lintian is not installed"
lintian -I -E --pedantic --allow-root --no-tag-display-limit "$deb" > "$work/lintian.txt" 2>&1 || true
if grep -E '^[EW]: ' "$work/lintian.txt"; then fail "lintian reports errors or warnings"; fi
root="$work/root"
dpkg-deb -x "$deb" "$root"
overrides="$root/usr/share/lintian/overrides/varnopellik"
[ -s "$overrides" ] || fail "the package has no lintian overrides"
awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next }
     { if (!reason) { print "no reason for: " $0; bad = 1 } }
     END { exit bad }' "$overrides" || fail "a lintian override has no reason"

# The copyright file gives each file of another origin its own stanza (its
# licence paragraph lintian checks): the font package, the postal and the
# name dictionaries.
copyright="$root/usr/share/doc/varnopellik/copyright"
for f in usr/share/VarnoPellik/resources/.font-package-1.0.ktmg usr/share/VarnoPellik/resources/postal-address.dic \
         usr/share/VarnoPellik/resources/postal-office.dic usr/share/VarnoPellik/resources/seimei.dic; do
  [ -e "$root/$f" ] || continue
  grep -qE "^Files:(.* )? ?${f//./\\.}( |\$)" "$copyright" || fail "the copyright file has no stanza for /$f"
done

# A release build names no folder of the build machine in any file.
release=0
if grep -qx 'VP_RELEASE_FLAGS:BOOL=ON' "$build/CMakeCache.txt"; then release=1; fi
if [ "$release" = 1 ]; then
  source_dir="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")"
  if grep -rlF -e "$source_dir" -e "$build" "$root"; then fail "files of the package name the build's folders"; fi
fi
# Every program and library in the package is stripped; in a release build
# hardened (read-only relocations bound at start); in a build with debug
# information (the package's) that information is kept beside the package
# (packages/debug/ unless VP_DEBUG_INFO_DIR says otherwise), named by the build ID.
debug_dir="$(sed -n 's/^VP_DEBUG_INFO_DIR:PATH=//p' "$build/CMakeCache.txt")"
with_debug_info=0
if [ -n "$debug_dir" ] && grep -qE '^CMAKE_CXX_FLAGS:STRING=(.* )?-g( |$)' "$build/CMakeCache.txt"; then
  with_debug_info=1
fi
while IFS= read -r -d '' elf; do
  [ "$(head -c 4 "$elf" | od -An -tx1 | tr -d ' \n')" = "7f454c46" ] || continue
  name="${elf#"$root"}"
  if LC_ALL=C readelf -SW "$elf" | grep -qE '\.debug_info|\.symtab'; then fail "$name is not stripped"; fi
  if [ "$release" = 1 ]; then
    LC_ALL=C readelf -lW "$elf" | grep -q GNU_RELRO || fail "$name has no read-only relocations"
    LC_ALL=C readelf -dW "$elf" | grep -qE 'BIND_NOW|FLAGS.*NOW' || fail "$name is not bound at start"
  fi
  if [ "$with_debug_info" = 1 ]; then
    id="$(LC_ALL=C readelf -nW "$elf" | sed -n 's/.*Build ID: *//p')"
    [ -n "$id" ] || fail "$name has no build ID"
    debug="$debug_dir/.build-id/${id:0:2}/${id:2}.debug"
    [ -s "$debug" ] || fail "no debug information of $name in $debug_dir"
    LC_ALL=C readelf -SW "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "$debug holds no debug information"
  fi
done < <(find "$root/usr/bin" "$root/usr/lib" "$root/usr/libexec" -type f -print0)

appstreamcli validate --no-net --explain "$root/usr/share/metainfo/jp.co.tessaro.VarnoPellik.metainfo.xml" \
  > "$work/appstream.txt" 2>&1 || { cat "$work/appstream.txt"; fail "appstreamcli validate reports errors"; }
desktop-file-validate "$root/usr/share/applications/jp.co.tessaro.VarnoPellik.desktop" \
  || fail "desktop-file-validate reports errors"
# The manual pages: the --help text in Japanese, with the sections a page has.
zcat "$root/usr/share/man/man1/design-render.1.gz" > "$work/design-render.1"
grep -q '宛先ごとに' "$work/design-render.1" || fail "the manual page of design-render is not its --help text"
for section in 名前 書式 説明 オプション 終了ステータス 環境変数 ファイル 関連項目; do
  grep -qx "\.SH $section" "$work/design-render.1" || fail "the manual page of design-render has no $section section"
done
grep -q 'VARNO_CONFIG_HOME' "$work/design-render.1" || fail "the manual page names no VARNO_ variable"
man -l "$work/design-render.1" > /dev/null 2>&1 || fail "man cannot read the page of design-render"

# The programs run from the unpacked root, with nothing of the build tree:
# no resource or kit folders named, and the libraries all found in the root.
home="$work/home"
mkdir -p "$home/config" "$home/documents"
environment=(-u VARNO_KIT_DIR -u VARNO_RESOURCES -u LD_LIBRARY_PATH -u VARNO_PLUGIN_PATH HOME="$home" XDG_RUNTIME_DIR=
  VARNO_CONFIG_HOME="$home/config" VARNO_DATA_HOME="$home/data" VARNO_STATE_HOME="$home/state"
  VARNO_DOCUMENTS="$home/documents" VARNO_NO_UPDATER=1 QT_QPA_PLATFORM=offscreen)
run() {
  env "${environment[@]}" "$@"
}
for exe in "$root"/usr/bin/* "$root"/usr/libexec/VarnoPellik/*; do
  p="$(basename "$exe")"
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
# make_design lays the design out with the package's own resources: a build
# without the tests knows no source folder to find them in.
env VARNO_RESOURCES="$root/usr/share/VarnoPellik/resources" "$make_design" "$work/card.vrd29" --layout address-side \
  > /dev/null || fail "make_design could not lay out a card with the package's resources"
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
# Started as a command, not through run: $! is then the program itself (env
# becomes it), which the checks below read and the kill ends.
env "${environment[@]}" VARNO_FIRST_WINDOW_MARKER=1 "$root/usr/bin/VarnoPellik" "$book" > "$work/program.txt" 2>&1 &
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
