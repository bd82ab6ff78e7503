#!/usr/bin/env bash
# cmake --install into a temporary prefix, then: every installed path lies
# under the prefix; the desktop entry, file types, icon and thumbnailer entry
# are in the XDG data folders; the kit's helpers lie in the private program
# folder, off the PATH, and its configuration and product information in the
# data folder; every installed program finds its libraries;
# the kit tool, the thumbnailer and the program start from the prefix, the
# program without the libraries of its plugins' windows.
set -euo pipefail
build="$1"
make_design="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
manifest="$build/install_manifest.txt"
[ -s "$manifest" ] || fail "no install manifest"
while IFS= read -r path; do
  case "$path" in
    "$prefix"/*) ;;
    *) fail "installed outside the prefix: $path" ;;
  esac
done < "$manifest"

share="$prefix/share"
for f in applications/jp.co.tessaro.VarnoPellik.desktop \
         mime/packages/jp.co.tessaro.VarnoPellik.xml \
         icons/hicolor/scalable/apps/jp.co.tessaro.VarnoPellik.svg \
         thumbnailers/jp.co.tessaro.VarnoPellik.thumbnailer; do
  [ -f "$share/$f" ] || fail "missing $share/$f"
done
desktop="$share/applications/jp.co.tessaro.VarnoPellik.desktop"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop" | head -n 1)"
[ -x "$prefix/bin/$exec_name" ] || fail "the desktop entry starts $exec_name, which is not in $prefix/bin"
icon="$(sed -n 's/^Icon=//p' "$desktop" | head -n 1)"
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon $icon is not installed"
thumb_exec="$(sed -n 's/^TryExec=//p' "$share/thumbnailers/jp.co.tessaro.VarnoPellik.thumbnailer")"
[ -x "$prefix/bin/$thumb_exec" ] || fail "the thumbnailer entry names $thumb_exec, which is not in $prefix/bin"

# The kit's helpers in the private program folder, none of them on the
# PATH, and the kit's two data files in the data folder, none in bin/.
kit="$prefix/libexec/VarnoPellik"
data="$share/VarnoPellik"
for p in KVMTAgent KVMTView KVMTUpdate KVMTHtmlView PVQDownload; do
  [ -x "$kit/$p" ] || fail "$p is not in $kit"
  [ ! -e "$prefix/bin/$p" ] || fail "$p is on the PATH"
done
for f in KVMT.DAT ProductInfo.plist; do
  [ -s "$data/$f" ] || fail "$f is not in the data folder"
  [ ! -e "$prefix/bin/$f" ] || fail "$f is installed among the programs"
done
grep -q '<key>DisplayVersion</key>' "$data/ProductInfo.plist" || fail "ProductInfo.plist names no version"
! grep -q 'UpdateServerUrl' "$data/KVMT.DAT" || fail "KVMT.DAT is not scrambled"

# Every installed program and library finds the libraries it links.
while IFS= read -r path; do
  if [ "$(head -c 4 "$path" | od -An -tx1 | tr -d ' \n')" = "7f454c46" ]; then
    if ldd "$path" 2>/dev/null | grep -q 'not found'; then
      ldd "$path" | grep 'not found'
      fail "$path does not find its libraries"
    fi
  fi
done < "$manifest"

home="$work/home"
mkdir -p "$home"
run() { env -u VARNO_KIT_DIR -u VARNO_RESOURCES HOME="$home" XDG_RUNTIME_DIR= "$@"; }

run "$kit/KVMTAgent" --help > "$work/agent-help.txt" || fail "KVMTAgent --help failed"
# The shipped configuration names a placeholder server: the check reads the
# kit's files and ends without asking anyone.
run "$kit/KVMTAgent" --check > "$work/agent.txt" 2>&1 || { cat "$work/agent.txt"; fail "KVMTAgent --check failed from the prefix"; }

"$make_design" "$work/card.vrd29" > /dev/null
run "$prefix/bin/varno-thumbnailer" -s 128 "$work/card.vrd29" "$work/card.png" || fail "the thumbnailer failed"
[ "$(head -c 8 "$work/card.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the thumbnailer wrote no PNG"

# The windows that need the web engine, OpenCV and libebook are plugins in
# the plugin folder below the library folder.
for p in VarnoNetPrintPlugin VarnoCollagePlugin VarnoContactsSyncPlugin; do
  grep -q "/VarnoPellik/plugins/lib$p\.so\$" "$manifest" || fail "the plugin $p is not installed in the plugin folder"
done

# The program starts from the prefix and keeps running until it is stopped;
# once its first window is up it maps none of the plugins' large libraries.
status=0
run VARNO_NO_UPDATER=1 VARNO_FIRST_WINDOW_MARKER=1 timeout -s TERM 20 "$prefix/bin/VarnoPellik" > "$work/program.txt" 2>&1 &
runner=$!
program_pid=""
for _ in $(seq 1 300); do
  program_pid="$(pgrep -x -f "$prefix/bin/VarnoPellik" || true)"
  [ -n "$program_pid" ] && grep -q VARNO_FIRST_WINDOW_EXPOSED "$work/program.txt" && break
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.05
done
[ -n "$program_pid" ] || { cat "$work/program.txt"; fail "the installed program did not start"; }
grep -q VARNO_FIRST_WINDOW_EXPOSED "$work/program.txt" || { cat "$work/program.txt"; fail "the installed program showed no window"; }
if grep -E "libQt6WebEngine|libopencv|libebook" "/proc/$program_pid/maps" > "$work/maps.txt"; then
  sort -u "$work/maps.txt" | head; fail "the started program maps libraries of windows it does not show"
fi
wait "$runner" || status=$?
[ "$status" = 124 ] || { cat "$work/program.txt"; fail "the installed program ended by itself (status $status)"; }
echo "installed into $prefix: $(wc -l < "$manifest") files"
