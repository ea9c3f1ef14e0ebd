#!/usr/bin/env bash
# Synthesises every sound the game plays into assets/Assets/Music/: the looping tune "bg.mp3"
# and the short effects. Needs sox and lame (scripts/setup.sh --extras). Deterministic: sox runs
# with -R, so running it again gives the same files.
#
#   tools/sounds/make_sounds.sh [OUT_DIR]     (default: assets/Assets/Music under the repo)
#
# Loudness: effects are brought to an RMS level of EFFECT_RMS dBFS, the tune to MUSIC_RMS (it
# sits under the effects); no peak above PEAK_CAP dBFS. All mono 44.1 kHz; mp3 at 64 kbps (effects) and 96 kbps (tune).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=${1:-$ROOT/assets/Assets/Music}
EFFECT_RMS=-18
MUSIC_RMS=-23
PEAK_CAP=-3
RATE=44100

for tool in sox lame; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (scripts/setup.sh --extras)" >&2; exit 1; }
done
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# tmp: a fresh scratch file name (called in $(...), so no counter would survive)
tmp() { mktemp -p "$WORK" XXXXXXXX.wav; }

# Scratch files are 32-bit float with headroom, so mixing never clips before the last step;
# sox keeps the input's encoding for everything made from them.
SCRATCH=(-r $RATE -c 1 -e floating-point -b 32)
HEADROOM=-12

# tone OUT SECONDS SYNTH-ARGS... [-- EFFECTS...]: one synthesised sound
tone() {
  local out=$1 len=$2
  shift 2
  local synth=() fx=()
  while (($#)); do
    if [[ $1 == -- ]]; then shift; fx=("$@"); break; fi
    synth+=("$1")
    shift
  done
  sox -R -n "${SCRATCH[@]}" "$out" synth "$len" "${synth[@]}" gain $HEADROOM "${fx[@]}"
}

# at OUT SECONDS IN: IN delayed by SECONDS
at() { sox -R "$3" "$1" pad "$2" 0; }

# mix OUT IN...: the inputs summed at half level each (normalised at the end)
mix() {
  local out=$1 args=() part
  shift
  if (($# == 1)); then cp "$1" "$out"; return; fi
  for part in "$@"; do args+=(-v 0.5 "$part"); done
  sox -R -m "${args[@]}" "$out"
}

# note NAME: sox's semitone offset from A4 ("%n") for names like C5, F#4, Bb3
note() {
  local name=$1 letter=${1:0:1} rest=${1:1} semi acc=0
  case $letter in C) semi=-9 ;; D) semi=-7 ;; E) semi=-5 ;; F) semi=-4 ;; G) semi=-2 ;; A) semi=0 ;; B) semi=2 ;;
    *) echo "make_sounds: bad note $name" >&2; exit 1 ;; esac
  case $rest in \#*) acc=1; rest=${rest:1} ;; b*) acc=-1; rest=${rest:1} ;; esac
  echo "%$((semi + acc + 12 * (rest - 4)))"
}

# calc EXPR: floating-point arithmetic (awk is always there; bc may not be)
calc() { awk "BEGIN { print $1 }"; }

# hz NAME: the note's frequency
hz() {
  local pct
  pct=$(note "$1")
  calc "440 * exp(log(2) * ${pct#%} / 12)"
}

# bell OUT NOTE SECONDS: a struck bell: the note and a quiet inharmonic partial, decaying
bell() {
  local a b f
  a=$(tmp) b=$(tmp)
  f=$(hz "$2")
  tone "$a" "$3" sine "$f" -- fade l 0.003 "$3" "$3"
  tone "$b" "$3" sine "$(calc "$f * 2.76")" -- vol 0.25 fade l 0.002 "$3" "$(calc "$3 * 0.6")"
  mix "$1" "$a" "$b"
}

# finish WAV NAME RMS_DB [KBPS]: bring the sound to an average level of RMS_DB dBFS (its peak
# held at PEAK_CAP or below), then write NAME (mp3 unless NAME ends in .wav)
finish() {
  local in=$1 name=$2 target=$3 kbps=${4:-64} norm levels gain
  norm=$(tmp)
  levels=$(sox "$in" -n stats 2>&1 | awk '/^RMS lev dB/{r=$4} /^Pk lev dB/{p=$4} END{print r, p}')
  gain=$(echo "$levels" | awk -v t="$target" -v cap=$PEAK_CAP '{g=t-$1; if ($2+g>cap) g=cap-$2; printf "%.2f", g}')
  if [[ $name == *.wav ]]; then
    # the one wav effect: 22.05 kHz keeps it small
    sox -R "$in" -r 22050 -e signed-integer -b 16 "$OUT/$name" gain "$gain"
  else
    sox -R "$in" -e signed-integer -b 16 "$norm" gain "$gain"
    lame --quiet --noreplaygain -m m -b "$kbps" "$norm" "$OUT/$name"
  fi
  echo "made $name"
}

effect() { finish "$1" "$2" $EFFECT_RMS; }

# ---- effects ----

# a board tile is tapped: a short, dry pop
a=$(tmp) b=$(tmp) c=$(tmp)
tone "$a" 0.11 sine 1300-420 -- fade q 0.002 0.11 0.09
tone "$b" 0.008 whitenoise -- bandpass 3500 1.5q fade 0 0.008 0.006 vol 0.5
mix "$c" "$a" "$b"
effect "$c" dianji_special_pop.mp3

# three tiles clear: a quick rising sparkle of bells
parts=()
offset=0
for nm in C6 E6 G6 C7; do
  a=$(tmp) b=$(tmp)
  bell "$a" $nm 0.35
  at "$b" $offset "$a"
  parts+=("$b")
  offset=$(calc "$offset + 0.055")
done
a=$(tmp) b=$(tmp) c=$(tmp)
tone "$a" 0.25 whitenoise -- highpass 6000 fade q 0.01 0.25 0.22 vol 0.08
mix "$c" "${parts[@]}" "$a"
effect "$c" xiaochu.mp3

# a collectible tile is taken: a two-note bling upwards
a=$(tmp) b=$(tmp) c=$(tmp) d=$(tmp)
bell "$a" A5 0.2
bell "$b" E6 0.32
at "$c" 0.08 "$b"
mix "$d" "$a" "$c"
effect "$d" shoujiwupin.mp3

# the hammer strikes: a thud with a crack on top
a=$(tmp) b=$(tmp) c=$(tmp) d=$(tmp)
tone "$a" 0.38 sine 160-45 -- fade q 0.002 0.38 0.34
tone "$b" 0.09 brownnoise -- lowpass 1600 fade q 0.001 0.09 0.08
tone "$c" 0.03 whitenoise -- bandpass 3200 2q fade 0 0.03 0.028 vol 0.6
mix "$d" "$a" "$b" "$c"
effect "$d" chuixia.mp3

# the shuffle: a whirring gust, like sails turning
a=$(tmp) b=$(tmp) c=$(tmp)
tone "$a" 1.0 pinknoise -- bandpass 1100 1.2q tremolo 11 70 fade h 0.3 1.0 0.45
tone "$b" 1.0 sine 300-520 -- tremolo 11 60 vol 0.35 fade h 0.3 1.0 0.45
mix "$c" "$a" "$b"
effect "$c" fengche.mp3

# the colour-ball booster: a shimmering sweep up, then a bright chord
a=$(tmp) b=$(tmp) c=$(tmp) d=$(tmp) e=$(tmp) f=$(tmp)
tone "$a" 0.7 sine 320/1600 -- tremolo 18 55 fade h 0.05 0.7 0.15
bell "$b" C7 0.45
bell "$c" E7 0.45
at "$d" 0.62 "$b"
at "$e" 0.68 "$c"
mix "$f" "$a" "$d" "$e"
effect "$f" special_powerup57.mp3

# a level is won: a rising arpeggio into a held major chord
parts=()
offset=0
for nm in C5 E5 G5 C6; do
  a=$(tmp) b=$(tmp)
  tone "$a" 0.2 triangle "$(note $nm)" -- fade q 0.005 0.2 0.08
  at "$b" $offset "$a"
  parts+=("$b")
  offset=$(calc "$offset + 0.13")
done
for nm in C5 E5 G5 C6 E6; do
  a=$(tmp) b=$(tmp)
  tone "$a" 1.5 triangle "$(note $nm)" -- lowpass 3000 fade q 0.01 1.5 1.1
  at "$b" 0.52 "$a"
  parts+=("$b")
done
a=$(tmp) b=$(tmp)
bell "$a" G6 0.9
at "$b" 0.52 "$a"
c=$(tmp)
mix "$c" "${parts[@]}" "$b"
effect "$c" win.mp3

# a level is lost: a falling, drooping "wah wah wah wahh"
parts=()
offset=0
for nm in G4 F#4 F4; do
  a=$(tmp) b=$(tmp)
  tone "$a" 0.3 triangle "$(note $nm)" -- lowpass 1800 fade h 0.03 0.3 0.08
  at "$b" $offset "$a"
  parts+=("$b")
  offset=$(calc "$offset + 0.32")
done
a=$(tmp) b=$(tmp) c=$(tmp)
tone "$a" 0.75 triangle "$(note E4)-$(note C4)" -- lowpass 1800 tremolo 6 35 fade h 0.03 0.75 0.4
at "$b" 0.96 "$a"
mix "$c" "${parts[@]}" "$b"
effect "$c" "special_ powerup40.mp3"

# coins fly to their counter: a little shower of metallic pings
parts=()
PINGS=(0:2400 0.08:2950 0.17:2650 0.29:3150 0.4:2800 0.55:3000)
for spec in "${PINGS[@]}"; do
  a=$(tmp) b=$(tmp) c=$(tmp) d=$(tmp)
  tone "$a" 0.22 sine "${spec#*:}" -- fade l 0.001 0.22 0.21
  tone "$b" 0.22 sine "$(calc "${spec#*:} * 2.7")" -- vol 0.3 fade l 0.001 0.22 0.2
  mix "$c" "$a" "$b"
  at "$d" "${spec%%:*}" "$c"
  parts+=("$d")
done
a=$(tmp)
mix "$a" "${parts[@]}"
effect "$a" coins_drop.mp3

# energy is bought: a charging zap that lands on a ding
a=$(tmp) b=$(tmp) c=$(tmp) d=$(tmp)
tone "$a" 0.36 sawtooth 180/1400 -- lowpass 2500 fade h 0.04 0.36 0.06 vol 0.6
bell "$b" E6 0.4
at "$c" 0.3 "$b"
mix "$d" "$a" "$c"
effect "$d" energy_drop.mp3

# a booster is bought: a click and a bright "ka-ching"
a=$(tmp) b=$(tmp) c=$(tmp) d=$(tmp) e=$(tmp) f=$(tmp)
tone "$a" 0.025 whitenoise -- bandpass 2500 1q fade 0 0.025 0.02
bell "$b" B6 0.09
bell "$c" E7 0.5
at "$d" 0.03 "$b"
at "$e" 0.1 "$c"
mix "$f" "$a" "$d" "$e"
effect "$f" goumai.mp3

# rewards reach their counters: a soft, quick falling sparkle
a=$(tmp) b=$(tmp) c=$(tmp)
tone "$a" 0.28 sine 2300/1300 -- tremolo 28 40 fade q 0.005 0.28 0.22
tone "$b" 0.2 whitenoise -- highpass 7000 fade q 0.005 0.2 0.18 vol 0.12
mix "$c" "$a" "$b"
effect "$c" disappear_2.mp3

# an estate box opens: a wooden knock, then a chime that climbs
a=$(tmp) b=$(tmp) c=$(tmp)
tone "$a" 0.06 brownnoise -- lowpass 900 fade q 0.001 0.06 0.05
tone "$b" 0.12 sine 230-150 -- fade q 0.002 0.12 0.1
parts=("$a" "$b")
offset=0.12
for nm in G5 C6 E6 G6; do
  d=$(tmp) e=$(tmp)
  bell "$d" $nm 0.45
  at "$e" $offset "$d"
  parts+=("$e")
  offset=$(calc "$offset + 0.08")
done
mix "$c" "${parts[@]}"
effect "$c" open_box.mp3

# an estate area is revealed: a shimmering chord that swells and fades
parts=()
for nm in C6 E6 G6 B6; do
  a=$(tmp)
  tone "$a" 1.1 sine "$(note $nm)" -- tremolo 7 30 fade h 0.35 1.1 0.6
  parts+=("$a")
done
a=$(tmp) b=$(tmp)
tone "$a" 1.1 pinknoise -- highpass 5000 fade h 0.5 1.1 0.5 vol 0.15
mix "$b" "${parts[@]}" "$a"
effect "$b" appear_2.wav

# a hint bubble: a soft bloop and a ding
a=$(tmp) b=$(tmp) c=$(tmp) d=$(tmp)
tone "$a" 0.12 sine 520/900 -- fade h 0.01 0.12 0.05
bell "$b" E6 0.25
at "$c" 0.07 "$b"
mix "$d" "$a" "$c"
effect "$d" hint.mp3

# a panel opens / closes: a short breathy whoosh, up or down
a=$(tmp) b=$(tmp) c=$(tmp)
tone "$a" 0.24 pinknoise -- bandpass 1600 0.9q fade h 0.12 0.24 0.1
tone "$b" 0.24 sine 380/820 -- vol 0.4 fade h 0.12 0.24 0.1
mix "$c" "$a" "$b"
effect "$c" window_open.mp3
a=$(tmp) b=$(tmp) c=$(tmp)
tone "$a" 0.22 pinknoise -- bandpass 900 0.9q fade h 0.04 0.22 0.16
tone "$b" 0.22 sine 760/340 -- vol 0.4 fade h 0.04 0.22 0.16
mix "$c" "$a" "$b"
effect "$c" window_close.mp3

# ---- the tune: 12 bars of 2 s (120 beats a minute), 24 s, looping ----

BAR=2
BARS=12
LOOP=$((BAR * BARS))
CHORDS=(C Am F G C Em F G Am F Dm G)
# chord tones from the root up: root, third, fifth, octave, tenth
chord_tones() {
  case $1 in
    C) echo C4 E4 G4 C5 E5 ;; Am) echo A3 C4 E4 A4 C5 ;; F) echo F3 A3 C4 F4 A4 ;;
    G) echo G3 B3 D4 G4 B4 ;; Em) echo E3 G3 B3 E4 G4 ;; Dm) echo D3 F3 A3 D4 F4 ;;
  esac
}
bass_notes() {
  case $1 in
    C) echo C2 G2 ;; Am) echo A1 E2 ;; F) echo F1 C2 ;; G) echo G1 D2 ;; Em) echo E2 B1 ;; Dm) echo D2 A1 ;;
  esac
}
# melody: NOTE:BEATS, four beats a bar ("R" rests)
MELODY=(E5:1 G5:1 E5:1 D5:1  C5:2 E5:1 A5:1  A5:1 G5:1 F5:1 A5:1  G5:3 R:1
        E5:1 G5:1 C6:1 B5:1  G5:2 E5:1 G5:1  A5:1 C6:1 A5:1 F5:1  G5:2 D5:1 R:1
        C6:1 B5:1 A5:1 E5:1  F5:1 A5:1 C6:2  D6:1 C6:1 A5:1 F5:1  B5:1 G5:1 D5:2)
BEAT=0.5
EIGHTH=0.25

# arpeggio: eighth notes on a plucked string, two voices taking turns so each note can ring
voice_a=() voice_b=()
i=0
for chord in "${CHORDS[@]}"; do
  read -r -a t <<<"$(chord_tones "$chord")"
  for idx in 0 2 3 4 3 2 1 2; do
    f=$(tmp)
    tone "$f" 0.5 pluck "$(note "${t[$idx]}")" -- fade q 0.002 0.5 0.2
    if ((i % 2 == 0)); then voice_a+=("$f"); else voice_b+=("$f"); fi
    i=$((i + 1))
  done
done
arp_a=$(tmp) arp_b0=$(tmp) arp_b=$(tmp) arp=$(tmp)
sox -R "${voice_a[@]}" "$arp_a"
sox -R "${voice_b[@]}" "$arp_b0"
at "$arp_b" $EIGHTH "$arp_b0"
mix "$arp" "$arp_a" "$arp_b"

# bass: root and fifth, a half bar each, soft and round
bass_parts=()
for chord in "${CHORDS[@]}"; do
  for nm in $(bass_notes "$chord"); do
    f=$(tmp)
    tone "$f" 1.0 triangle "$(note "$nm")" -- lowpass 600 fade q 0.01 1.0 0.5
    bass_parts+=("$f")
  done
done
bass=$(tmp)
sox -R "${bass_parts[@]}" "$bass"

# melody: a gentle sine lead with a touch of tremolo
mel_parts=()
for spec in "${MELODY[@]}"; do
  nm=${spec%%:*} beats=${spec#*:}
  len=$(calc "$beats * $BEAT")
  f=$(tmp)
  if [[ $nm == R ]]; then
    sox -R -n "${SCRATCH[@]}" "$f" trim 0 "$len"
  else
    tone "$f" "$len" sine "$(note "$nm")" -- tremolo 5 15 fade h 0.02 "$len" 0.12
  fi
  mel_parts+=("$f")
done
melody=$(tmp)
sox -R "${mel_parts[@]}" "$melody"

# shaker: quiet noise ticks on every eighth, the off-beats a little louder
ticks=()
for ((k = 0; k < BARS * 8; k++)); do
  f=$(tmp)
  if ((k % 2)); then v=0.5; else v=0.25; fi
  tone "$f" 0.035 whitenoise -- highpass 8000 fade q 0.001 0.035 0.03 vol $v pad 0 0.215
  ticks+=("$f")
done
shaker=$(tmp)
sox -R "${ticks[@]}" "$shaker"

layered=$(tmp) lv_arp=$(tmp) lv_bass=$(tmp) lv_mel=$(tmp) lv_sh=$(tmp)
sox -R "$arp" "$lv_arp" lowpass 4500 vol 0.55
sox -R "$bass" "$lv_bass" vol 0.7
sox -R "$melody" "$lv_mel" vol 0.32
sox -R "$shaker" "$lv_sh" vol 0.35
mix "$layered" "$lv_arp" "$lv_bass" "$lv_mel" "$lv_sh"

# Seamless loop: whatever rings past the end is folded back onto the start, so the last
# sample leads straight into the first.
head=$(tmp) tail=$(tmp) looped=$(tmp)
sox -R "$layered" "$head" trim 0 $LOOP pad 0 0
sox -R "$layered" "$tail" trim $LOOP
mix "$looped" "$head" "$tail"
sox -R "$looped" "$WORK/bg_exact.wav" trim 0 $LOOP
finish "$WORK/bg_exact.wav" bg.mp3 $MUSIC_RMS 96
