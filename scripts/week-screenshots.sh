#!/usr/bin/env bash
# Screenshots at 1366x768 of the status band's week line with a warning ahead, of the "Yedekten Geri Yükle"
# list and of the tray menu, on the real program under Xvfb with openbox and a tray (trayer). A fresh data
# folder gets Monday's bells, a Tuesday row typed in without "Aktif", and two daily copies. Stops what it starts.
# Needs a built program, Xvfb, openbox, trayer, xdotool, python3 and ImageMagick's import.
#   scripts/week-screenshots.sh [OUTPUT_DIR] [PROGRAM]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-week-screenshots}
program=${2:-build-test/bin/VenrokDorvanta}
mkdir -p "$out"
work=$(mktemp -d /tmp/vd-week.XXXXXX)
for d in $(seq 160 199); do [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || break; done
Xvfb ":$d" -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.05; done
export DISPLAY=":$d" QT_QPA_PLATFORM=xcb HOME="$work"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
trayer --edge bottom --align right --widthtype request --height 28 --SetDockType true --transparent false \
  --tint 0x404040 >"$work/trayer.log" 2>&1 &
pids+=($!)
sleep 1
"$program" --install-data "$work/data" >/dev/null
python3 - "$work/data/Settings.mdb" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for day in ("PAZARTESI", "SALI", "CARSAMBA", "PERSEMBE", "CUMA"):
    db.execute(f"UPDATE {day} SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', CIKIS = '09:15' WHERE ID = 1")
    db.execute(f"UPDATE {day} SET AKTIF = 1, OGRENCI = '09:25', OGRETMEN = '09:30', CIKIS = '10:10' WHERE ID = 2")
# Tuesday's third lesson typed in without ticking "Aktif".
db.execute("UPDATE SALI SET AKTIF = 0, OGRENCI = '10:20', OGRETMEN = '10:25', CIKIS = '11:05' WHERE ID = 3")
db.execute("UPDATE GENEL SET KURUMADI = 'Atatürk Ortaokulu'")
db.commit()
PY
# Two older daily copies beside today's.
mkdir -p "$work/data/Yedek"
python3 - "$work/data/Settings.mdb" "$work/data/Yedek" <<'PY'
import sqlite3, sys, datetime
src, folder = sys.argv[1], sys.argv[2]
for back in (2, 1):
    day = datetime.date.today() - datetime.timedelta(days=back)
    sqlite3.connect(src).execute(f"VACUUM INTO '{folder}/Settings-{day.isoformat()}.mdb'")
PY
printf 'bozuk' >"$work/data/Yedek/Settings-$(date -d '-3 day' +%F).mdb"
"$program" --data-dir "$work/data" >"$work/app.log" 2>&1 &
pids+=($!)
win=
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --name "Venrok Dorvanta - Sistem" 2>/dev/null | head -1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "the control window did not appear"; cat "$work/app.log"; exit 1; }
sleep 2.5
import -window root "$out/week-band.png"

# The general settings page, then its "Yedekten Geri Yükle..." list.
# Positions in the window at its design size (1000 x 683 pixels).
xdotool mousemove --window "$win" 90 265 click 1 # "Saat Ayarları"
sleep 0.6
xdotool mousemove --window "$win" 364 95 click 1 # "Salı": its third row is greyed
sleep 0.8
import -window root "$out/timetable-greyed-row.png"
xdotool mousemove --window "$win" 90 345 click 1 # "Genel Ayarlar" in the left column
sleep 0.8
import -window root "$out/general-settings.png"
xdotool mousemove --window "$win" "${VD_RESTORE_X:-846}" "${VD_RESTORE_Y:-526}" click 1 # "Yedekten Geri Yükle..."
sleep 1.5
import -window root "$out/backup-list.png"
xdotool key Escape
sleep 0.5

# The tray menu: a right click on the icon in trayer's strip.
# trayer holds the one icon at the screen's bottom right corner.
xdotool mousemove 1353 754 click 3
sleep 1
import -window root "$out/tray-menu.png"
echo "$out/week-band.png $out/timetable-greyed-row.png $out/general-settings.png $out/backup-list.png $out/tray-menu.png"
