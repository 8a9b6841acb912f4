#!/usr/bin/env bash
# Makes the sounds a fresh installation rings with: three bell melodies (synthesized with sox)
# and the three fixed announcements (espeak-ng's Turkish voice, encoded as MP3 with lame).
set -euo pipefail
out=${1:?usage: make_default_sounds.sh OUTDIR}
mkdir -p "$out/Ogrenci" "$out/Ogretmen" "$out/Cikis" "$out/Sabitler"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A struck bell: a few inharmonic partials with an exponential decay, repeated as a ring.
bell() { # name base_hz strikes
  local name=$1 f=$2 n=$3 parts=()
  for i in $(seq 1 "$n"); do
    sox -n -r 44100 -c 1 "$tmp/s$i.wav" synth 1.2 sine "$f" sine "$(echo "$f*2.76" | bc -l)" \
      sine "$(echo "$f*5.40" | bc -l)" remix - fade q 0.005 1.2 1.0 vol 0.6 2>/dev/null
    parts+=("$tmp/s$i.wav")
  done
  # A little silence at the end: the player cuts the last few milliseconds of a file.
  sox "${parts[@]}" -c 2 "$out/$name" pad 0 0.3 norm -3
}
bell Ogrenci/Ogrenci_Zili.wav 880 3
bell Ogretmen/Ogretmen_Zili.wav 660 3
bell Cikis/Cikis_Zili.wav 990 4

say() { # file text
  espeak-ng -v tr -s 150 -w "$tmp/a.wav" "$2"
  sox "$tmp/a.wav" -r 44100 -c 2 "$tmp/b.wav" pad 0.1 0.4
  lame --quiet -b 96 "$tmp/b.wav" "$out/$1"
}
say Sabitler/Ogrenci.mp3 "Sevgili öğrenciler, derse giriş zili çaldı. Lütfen sınıflarınıza geçiniz."
say Sabitler/Ogretmen.mp3 "Sayın öğretmenlerimiz, ders başlamıştır."
say Sabitler/Cikis.mp3 "Ders bitmiştir. İyi teneffüsler."
