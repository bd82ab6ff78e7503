#!/usr/bin/env bash
# Installs what the build, the tests and the program need on a Debian 12 machine.
# Idempotent: one look at the package database when everything is already there;
# apt runs only for what is missing, and waits for a lock another apt holds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/packages.txt" | sed 's/[[:space:]]*$//')

# Every installed package, and every name one of them provides: a virtual
# package (libqt6svg6-dev is provided by qt6-svg-dev) counts as installed
# when a provider is.
declare -A present=()
while read -r status name provides; do
  [ "$status" = "ii" ] || continue
  present["${name%%:*}"]=1
  for p in ${provides//,/ }; do
    case "$p" in
      \(*|*\)|=|'') ;;
      *) present["${p%%:*}"]=1 ;;
    esac
  done
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' 2>/dev/null || true)

missing=()
for p in "${wanted[@]}"; do
  [ -n "${present[$p]:-}" ] || missing+=("$p")
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# npm may come with Node.js itself; take Debian's only when there is none.
if ! command -v npm >/dev/null 2>&1 && [ -z "${present[npm]:-}" ]; then missing+=(npm); fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  # Another apt or dpkg may be running: wait for its lock instead of failing.
  lock=(-o DPkg::Lock::Timeout=600)
  $SUDO apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The programs run only in a Japanese locale.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "setup: generating ja_JP.UTF-8"
  if ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
