#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for dpkg-query, apt-get and locale:
# nothing installed when everything is there (a virtual package counts when
# a provider is installed), only the missing package otherwise, and apt is
# always told to wait for the dpkg lock.
set -euo pipefail
setup="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/bin"
cp "$setup" "$work/scripts/setup.sh"
printf '%s\n' '# a comment' 'qt6-base-dev' 'libqt6svg6-dev  ' '' 'fonts-ipafont' > "$work/scripts/packages.txt"

cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
cat "$FAKE_DB"
STUB
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >> "$FAKE_APT_LOG"
STUB
cat > "$work/bin/locale" <<'STUB'
#!/usr/bin/env bash
echo ja_JP.utf8
STUB
cat > "$work/bin/npm" <<'STUB'
#!/usr/bin/env bash
STUB
cat > "$work/bin/id" <<'STUB'
#!/usr/bin/env bash
echo 0
STUB
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" FAKE_APT_LOG="$work/apt.log" FAKE_DB="$work/db"
fail() { echo "FAIL: $*"; exit 1; }

# Everything there: the virtual libqt6svg6-dev through its provider, a package
# that is only removed (rc) does not count.
cat > "$work/db" <<'DB'
ii  qt6-base-dev:amd64 
ii  qt6-svg-dev libqt6svg6-dev (= 6.4.2-2), other-virtual
ii  fonts-ipafont 
rc  fonts-noto-cjk 
DB
: > "$work/apt.log"
bash "$work/scripts/setup.sh" > "$work/out" || fail "setup failed with everything installed"
[ ! -s "$work/apt.log" ] || fail "apt-get ran although nothing was missing: $(cat "$work/apt.log")"

# One package missing: only that one is installed, and apt waits for the lock.
sed -i '/fonts-ipafont/d' "$work/db"
: > "$work/apt.log"
bash "$work/scripts/setup.sh" > "$work/out" || fail "setup failed with a missing package"
grep -q 'install .*fonts-ipafont' "$work/apt.log" || fail "the missing package was not installed: $(cat "$work/apt.log")"
! grep -q 'install .*qt6-base-dev' "$work/apt.log" || fail "an installed package was installed again"
! grep -q 'install .*libqt6svg6-dev' "$work/apt.log" || fail "a provided virtual package was installed"
[ "$(grep -c 'DPkg::Lock::Timeout' "$work/apt.log")" -eq 2 ] || fail "apt does not wait for the dpkg lock"
echo "setup: ok"
