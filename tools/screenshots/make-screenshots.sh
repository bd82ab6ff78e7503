#!/usr/bin/env bash
# Makes the user guide's pictures from the built program:
#   make-screenshots.sh --list            the names of the pictures it makes
#   make-screenshots.sh BUILD_DIR OUTPUT  starts BUILD_DIR/bin/VarnoPellik on a
#                                         private virtual display, bus and home,
#                                         with fixture books and designs, and
#                                         writes OUTPUT/<name>.png for each
# Needs Xvfb, dbus-run-session, xdotool and ImageMagick's import. Nothing of
# the user's own settings or documents is read; everything it starts it stops.
set -euo pipefail

# Each picture: its name and the window title it shows (a part of it).
pictures=(
  "first-run-wizard|クイックスタート"
  "address-book|住所録"
  "settings-window|"
  "template-selector|"
  "start-panel|VarnoPellik"
  "design-window|はがき"
  "import-panel|"
  "address-selection|"
)

usage() {
  cat <<'USAGE'
Usage: make-screenshots.sh BUILD_DIR OUTPUT_DIR
  or:  make-screenshots.sh --list
Starts the built program on a private virtual display with fixture books and
designs and writes the user guide's pictures into OUTPUT_DIR.

Options:
  --list     print the names of the pictures it makes and exit
  --help     show this help and exit
USAGE
}

case "${1:-}" in
  --list) for p in "${pictures[@]}"; do echo "${p%%|*}.png"; done; exit 0 ;;
  --help) usage; exit 0 ;;
  -*) echo "make-screenshots.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
esac
[ $# -eq 2 ] || { usage >&2; exit 2; }

# The rest runs on a private session bus, which it starts itself.
if [ -z "${VP_SCREENSHOT_BUS:-}" ]; then
  VP_SCREENSHOT_BUS=1 exec dbus-run-session -- "$0" "$@"
fi

build="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
program="$build/bin/VarnoPellik"
[ -x "$program" ] || { echo "make-screenshots.sh: $program is not built" >&2; exit 1; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "make-screenshots.sh: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number of the process's own, so parallel runs do not meet.
display=":$((300 + $$ % 600))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 TZ=Asia/Tokyo QT_QPA_PLATFORM=xcb
export HOME="$work/home" VARNO_NO_UPDATER=1
export VARNO_CONFIG_HOME="$work/home/config" VARNO_DATA_HOME="$work/home/data"
export VARNO_STATE_HOME="$work/home/state" VARNO_DOCUMENTS="$work/home/documents"
export XDG_STATE_HOME="$work/home/xdgstate" VP_SECRET_STORE=memory XDG_RUNTIME_DIR="$work/run"
mkdir -p "$VARNO_CONFIG_HOME" "$VARNO_DATA_HOME" "$VARNO_DOCUMENTS" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"

# Fixtures: a book of generated contacts and the address side of a postcard.
book="$VARNO_DOCUMENTS/住所録.vrb29"
design="$VARNO_DOCUMENTS/はがき.vrd29"
"$build/bin/make_addressbook" "$book" --contacts 40 --seed 7 > /dev/null
"$build/bin/make_design" "$design" --layout address-side > /dev/null

# Runs the command until it prints a window id (at most 30 s); prints it.
first_id() {
  local id
  for _ in $(seq 1 300); do
    id="$("$@" | tail -n 1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# The window whose title holds the text, once it is shown; its id.
visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
window_named() { first_id visible_named "$1"; }
start() {
  "$program" "$@" > "$work/program.log" 2>&1 &
  app_pid=$!
}
stop() {
  [ -n "$app_pid" ] || return 0
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
title_of() {
  local p
  for p in "${pictures[@]}"; do [ "${p%%|*}" = "$1" ] && { echo "${p#*|}"; return; }; done
}
# The named windows on the display, one id a line.
windows() { xdotool search --onlyvisible --name . 2>/dev/null | sort || true; }
# The window that appears after the windows listed in $1 were there.
windows_since() { comm -13 <(echo "$1") <(windows); }
new_window() { first_id windows_since "$1"; }
take() {
  # Let the window draw its contents before it is taken.
  sleep 1.5
  import -window "$2" "$out/$1.png"
  echo "$out/$1.png"
}
no_window() { echo "make-screenshots.sh: no window for $1" >&2; cat "$work/program.log" >&2; exit 1; }
shoot() {
  local id
  id="$(window_named "$(title_of "$1")")" || no_window "$1"
  take "$1" "$id"
}
# Chooses an item of the window's ファイル menu by keys, as a user does:
# Down from the top or Up from the bottom, N times, then Return.
file_menu_item() {
  local window="$1" direction="$2" count="$3" before
  before="$(windows)"
  xdotool mousemove --window "$window" 30 8 click 1
  sleep 0.5
  for _ in $(seq 1 "$count"); do xdotool key "$direction"; sleep 0.1; done
  xdotool key Return
  new_window "$before"
}
complete_wizard() {
  cat > "$VARNO_CONFIG_HOME/VarnoPellik.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>KTQuickStartSettings</key>
	<dict>
		<key>IsCompleted</key>
		<true/>
	</dict>
</dict>
</plist>
PLIST
}

start
shoot first-run-wizard
stop
complete_wizard

start "$book"
book_window="$(window_named 住所録)" || no_window address-book
# A contact selected, so that its card shows.
xdotool mousemove --window "$book_window" 330 160 click 1
take address-book "$book_window"
# ファイル ▸ 設定… is the fifth item from the bottom, 新規デザイン… the second from the top.
settings="$(file_menu_item "$book_window" Up 5)" || no_window settings-window
take settings-window "$settings"
stop

start "$book"
book_window="$(window_named 住所録)" || no_window template-selector
selector="$(file_menu_item "$book_window" Down 2)" || no_window template-selector
take template-selector "$selector"
stop

# The start panel lists the book opened before.
start
shoot start-panel
stop

# The design follows the book in front: its addressee shows on the card.
start "$book" "$design"
design_window="$(window_named はがき)" || no_window design-window
sleep 1
# The bottom bar's next-addressee button, right of "0 / 13".
xdotool mousemove --window "$design_window" 843 567 click 1
take design-window "$design_window"
stop

# A CSV file opened from the command line comes in through the import panel.
csv="$VARNO_DOCUMENTS/住所.csv"
printf '%s\r\n' '姓,名,せい,めい,郵便番号,住所1,住所2,電話番号' \
  '山田,太郎,やまだ,たろう,100-0001,東京都千代田区千代田1-1,,03-1234-5678' \
  '鈴木,花子,すずき,はなこ,600-8216,京都府京都市下京区東塩小路町,,075-123-4567' > "$csv"
before="$(windows)"
start "$csv"
panel="$(new_window "$before")" || no_window import-panel
take import-panel "$panel"
stop

# ファイル ▸ プリント… (Ctrl+P) in the design window opens the address selection.
start "$book" "$design"
design_window="$(window_named はがき)" || no_window address-selection
sleep 1
# The sheet has no title of its own: it is found among all windows by class.
all_windows() { xdotool search --onlyvisible --class . 2>/dev/null | sort || true; }
sheet_since() { comm -13 <(echo "$1") <(all_windows) | tail -n 1; }
before="$(all_windows)"
xdotool mousemove --window "$design_window" 60 300 click 1 sleep 0.5 key ctrl+p
selection="$(first_id sheet_since "$before")" || no_window address-selection
take address-selection "$selection"
stop
