#!/usr/bin/env bash
# The Debian package, made by CPack from a finished build: lintian finds no error in it, its menu entry is
# valid, apt installs it, the installed program lays out a data folder and starts on it, and apt removes it.
#   test_package.sh BUILD_DIR
# Several checkouts on one machine run this at once: everything that touches the installed system runs
# under one lock, and a package left installed by an interrupted run is removed first.
set -euo pipefail
build=$(cd "$1" && pwd)
pkg=venrokdorvanta
lock=/tmp/vd-dpkg.lock
SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo -n)
work=$(mktemp -d /tmp/vd-package-test.XXXXXX)
chmod 755 "$work" # apt reads the package as its own user
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
apt_get() {
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=900 "$@"
}

echo "== build"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack"
}
debs=("$work"/out/${pkg}_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $work/out"
deb=${debs[0]}
chmod 644 "$deb"
version=$(dpkg-deb -f "$deb" Version)
echo "$deb ($version)"

echo "== lintian"
lintian --allow-root --fail-on error "$deb" || fail "lintian reports errors"

echo "== menu entry"
dpkg-deb -x "$deb" "$work/tree"
desktop-file-validate "$work/tree/usr/share/applications/$pkg.desktop" || fail "desktop-file-validate"
file_out=$(file -b "$work/tree/usr/bin/VenrokDorvanta")
case "$file_out" in *", stripped"*) ;; *) fail "program not stripped: $file_out" ;; esac

run_installed() {
  flock -w 1800 9 || fail "no lock on $lock"
  if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q installed; then
    echo "removing a package left by an earlier run"
    apt_get purge "$pkg" >/dev/null
  fi
  echo "== install"
  trap 'apt_get purge '"$pkg"' >/dev/null 2>&1; rm -rf "$work"' EXIT
  apt_get install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    fail "apt-get install"
  }
  [ "$(dpkg-query -W -f='${Version}' "$pkg")" = "$version" ] || fail "installed version is not $version"
  dpkg -L "$pkg" >"$work/files"
  for f in /usr/bin/VenrokDorvanta /usr/lib/$pkg/GUNCEL.EXE /usr/share/applications/$pkg.desktop \
    /usr/share/icons/hicolor/scalable/apps/$pkg.svg /usr/share/icons/hicolor/48x48/apps/$pkg.png \
    /usr/share/man/man1/VenrokDorvanta.1.gz /usr/share/doc/$pkg/copyright /usr/lib/systemd/user/$pkg.service; do
    grep -qx "$f" "$work/files" || fail "dpkg -L does not list $f"
    [ -f "$f" ] || fail "$f is not installed"
  done
  [ -x /usr/bin/VenrokDorvanta ] || fail "the program is not executable"

  echo "== installed program: data folder and first start"
  export HOME="$work/home"
  mkdir -p "$HOME"
  /usr/bin/VenrokDorvanta --version
  /usr/bin/VenrokDorvanta --install-data "$work/data" || fail "--install-data"
  for f in Settings.mdb VenrokDorvanta.ini GUNCEL.EXE Ogrenci/Ogrenci_Zili.wav Sabitler/Ogrenci.mp3; do
    [ -s "$work/data/$f" ] || fail "the data folder lacks $f"
  done
  QT_QPA_PLATFORM=offscreen VD_MESSAGE_TIMEOUT_MS=2000 /usr/bin/VenrokDorvanta --data-dir "$work/data" \
    >"$work/app.log" 2>&1 &
  local app=$!
  local up=0
  for _ in $(seq 1 300); do
    [ -e "$work/data/VenrokDorvanta.lock" ] && { up=1; break; }
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  [ $up -eq 1 ] || { cat "$work/app.log"; fail "the installed program did not start on its data folder"; }
  sleep 2
  kill -0 "$app" 2>/dev/null || { cat "$work/app.log"; fail "the installed program ended by itself"; }
  kill -TERM "$app"
  wait "$app" 2>/dev/null || true

  echo "== remove"
  apt_get purge "$pkg" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    fail "apt-get purge"
  }
  trap 'rm -rf "$work"' EXIT
  ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok' || fail "still installed after removal"
  for f in /usr/bin/VenrokDorvanta /usr/lib/$pkg/GUNCEL.EXE /usr/share/applications/$pkg.desktop; do
    [ ! -e "$f" ] || fail "$f is left after removal"
  done
}
run_installed 9>"$lock"
echo "package test: ok"
