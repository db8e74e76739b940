#!/usr/bin/env bash
# Synthesises the game's sound content with sox: one short effect per sound binding of the audio
# manager and the background music loops, written as OGG Vorbis into content/Audio/ under the names
# the game's keys use ("Audio/Sfx/normalClickAudio" -> content/Audio/Sfx/normalClickAudio.ogg), plus
# content/Audio/AudioBindings.json (the clip keys and vibration kind of each binding).
#
# Usage: tools/make_sounds.sh [output-folder]   (default: content/Audio of this repository)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-content/Audio}
command -v sox >/dev/null || { echo "make_sounds: sox is not installed (apt-get install sox)" >&2; exit 1; }

# Repeatable mode everywhere: fixed seeds for noise and dither, so a rerun writes the same files.
sox() { command sox -R "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/Sfx" "$out/Bgm"

SR=44100         # synthesis rate (sox's pluck needs at least 44.1 kHz)
SFX_RATE=22050   # stored rates: small files, plenty for short game sounds
BGM_RATE=22050
tmp() { mktemp -p "$work" --suffix=.wav; }

# voices OUT DURATION TYPE [NOTE...] [-- EFFECT...]: synth voices of one kind (a note each, or one
# noise voice), mixed to mono.
voices() {
    local o=$1 dur=$2 type=$3
    shift 3
    local spec=() count=0
    while (($#)) && [[ $1 != -- ]]; do
        spec+=("$type" "$1")
        count=$((count + 1))
        shift
    done
    [[ ${1:-} == -- ]] && shift
    if ((count == 0)); then  # noise: a voice without a note
        spec=("$type")
        count=1
    fi
    sox -r $SR -c $count -n -c 1 "$o" synth "$dur" "${spec[@]}" remix - "$@"
}

# cat OUT IN...: plays the inputs one after the other.
cat_() {
    local o=$1
    shift
    sox "$@" "$o"
}

# mix OUT IN...: plays the inputs together (each at 1/n, sox's default).
mix() {
    local o=$1
    shift
    sox -m "$@" "$o"
}

# silence OUT SECONDS
silence() { sox -r $SR -n -c 1 "$1" synth "$2" sine 0 vol 0; }

# delayed OUT SECONDS IN: the input after a pause.
delayed() { sox "$3" "$1" pad "$2" 0; }

# sfx KEY IN [LEVEL]: stores an effect with tiny fades so that nothing clicks, peak-normalised to LEVEL
# dB and then turned down where it is loud (RMS above -18 dBFS), so that steady tones do not stand
# out against plucks and chimes.
sfx() {
    local key=$1 in=$2 level=${3:--1}
    local peaked rms gain
    peaked=$(tmp)
    sox "$in" "$peaked" fade h 0.002 0 0.02 norm "$level"
    rms=$(sox "$peaked" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
    gain=$(awk -v r="$rms" 'BEGIN { g = 20 * log(0.125 / r) / log(10); print (g < 0 ? g : 0) }')
    sox "$peaked" -r $SFX_RATE -c 1 -C 3 "$out/Sfx/$key.ogg" gain "$gain"
}

# arp OUT STEP DECAY TYPE NOTE...: notes STEP seconds apart, each ringing DECAY seconds.
arp() {
    local o=$1 step=$2 decay=$3 type=$4
    shift 4
    local parts=() i=0
    for note in "$@"; do
        local t
        t=$(tmp)
        voices "$t" "$decay" "$type" "$note" -- fade 0.004 0 "$decay"
        local d
        d=$(tmp)
        delayed "$d" "$(echo "$i * $step" | bc -l)" "$t"
        parts+=("$d")
        i=$((i + 1))
    done
    if ((${#parts[@]} == 1)); then cp "${parts[0]}" "$o"; else mix "$o" "${parts[@]}"; fi
}

# ---------------------------------------------------------------------------------------------
# Effects

# Interface
a=$(tmp); voices "$a" 0.35 pinknoise -- highpass 900 fade q 0.25 0.35 0.1
b=$(tmp); voices "$b" 0.35 sine 500-1400 -- fade q 0.05 0.35 0.2 vol 0.5
c=$(tmp); mix "$c" "$a" "$b"; sfx openLayerAudio "$c" -3

a=$(tmp); voices "$a" 0.3 pinknoise -- highpass 700 fade q 0.02 0.3 0.25
b=$(tmp); voices "$b" 0.3 sine 1300-450 -- fade q 0.02 0.3 0.25 vol 0.5
c=$(tmp); mix "$c" "$a" "$b"; sfx closeLayerAudio "$c" -3

a=$(tmp); voices "$a" 0.07 sine 1500 -- fade l 0.001 0.07 0.065; sfx normalClickAudio "$a" -4
a=$(tmp); voices "$a" 0.05 triangle 2100 -- fade l 0.001 0.05 0.045; sfx clickAudio "$a" -5

a=$(tmp); arp "$a" 0.07 0.18 pluck E5 A5; sfx confirmClickAudio "$a" -2
a=$(tmp); arp "$a" 0.07 0.16 pluck A5 E5; sfx backClickAudio "$a" -3
a=$(tmp); voices "$a" 0.12 sine 1800 2700 -- fade q 0.003 0.12 0.1; sfx selectedAudio "$a" -3

a=$(tmp); voices "$a" 0.2 pluck A3 -- lowpass 1800 fade 0.002 0.2 0.15
b=$(tmp); voices "$b" 0.06 brownnoise -- lowpass 600 fade 0.001 0.06 0.05
c=$(tmp); mix "$c" "$a" "$b"; sfx putAudio "$c" -2

a=$(tmp); voices "$a" 0.08 square 155 -- vol 0.5 lowpass 1500 fade 0.002 0.08 0.02
s=$(tmp); silence "$s" 0.04
c=$(tmp); cat_ "$c" "$a" "$s" "$a"; sfx cantClickAudio "$c" -6

a=$(tmp); voices "$a" 0.28 sine 1200-300 -- fade q 0.01 0.28 0.12
b=$(tmp); voices "$b" 0.28 pinknoise -- highpass 1500 fade q 0.2 0.28 0.08 vol 0.4
c=$(tmp); mix "$c" "$a" "$b"; sfx revokeAudio "$c" -3

a=$(tmp); voices "$a" 0.22 pinknoise -- bandpass 1200 800 fade q 0.005 0.22 0.2
b=$(tmp); voices "$b" 0.22 sine 700-180 -- fade q 0.005 0.22 0.2
c=$(tmp); mix "$c" "$a" "$b"; sfx removeAudio "$c" -3

a=$(tmp); voices "$a" 0.5 brownnoise -- highpass 300 tremolo 18 90 fade q 0.03 0.5 0.25; sfx disturbAudio "$a" -5

# Level flow
a=$(tmp); arp "$a" 0.22 0.7 pluck A4 F4 D4 A3
b=$(tmp); voices "$b" 1.3 sine D3 F3 A3 -- fade q 0.1 1.3 0.8 vol 0.5
b2=$(tmp); delayed "$b2" 0.66 "$b"
c=$(tmp); mix "$c" "$a" "$b2"; sfx gameOverAudio "$c" -2

a=$(tmp); arp "$a" 0.1 0.6 pluck C5 E5 G5 C6
b=$(tmp); voices "$b" 1.1 pluck C5 E5 G5 C6 -- fade 0.003 1.1 0.9
b2=$(tmp); delayed "$b2" 0.42 "$b"
c=$(tmp); mix "$c" "$a" "$b2"; sfx gameWinAudio "$c" -1

a=$(tmp); voices "$a" 0.7 sine 260-780 390-1170 -- fade q 0.05 0.7 0.35 vol 0.6
b=$(tmp); arp "$b" 0.12 0.5 pluck G4 C5 E5
c=$(tmp); mix "$c" "$a" "$b"; sfx gameStartAudio "$c" -2

a=$(tmp); arp "$a" 0.08 0.3 pluck C5 D5 G5; sfx gameRestartAudio "$a" -2
a=$(tmp); arp "$a" 0.15 0.55 pluck D5 G5
b=$(tmp); voices "$b" 0.7 triangle G4 B4 D5 -- fade q 0.05 0.7 0.4 vol 0.5
c=$(tmp); mix "$c" "$a" "$b"; sfx gameContinueAudio "$c" -2

a=$(tmp); arp "$a" 0.12 0.9 pluck G4 C5 E5 G5 C6
b=$(tmp); voices "$b" 1.0 sine C5 E5 G5 -- fade q 0.1 1.0 0.6 vol 0.4
b2=$(tmp); delayed "$b2" 0.5 "$b"
c=$(tmp); mix "$c" "$a" "$b2"; sfx newLevelSucceed "$c" -1

a=$(tmp); voices "$a" 1.1 sine F4 A4 C5 -- fade q 0.2 1.1 0.6
b=$(tmp); arp "$b" 0.18 0.6 pluck C5 F5 A5
c=$(tmp); mix "$c" "$a" "$b"; sfx newPlayerStart "$c" -2

# Currency and rewards
a=$(tmp); voices "$a" 0.06 square B5 -- vol 0.5 lowpass 5000
b=$(tmp); voices "$b" 0.22 square E6 -- vol 0.5 lowpass 5000 fade l 0 0.22 0.2
c=$(tmp); cat_ "$c" "$a" "$b"; sfx coinPopAudio "$c" -6

a=$(tmp); arp "$a" 0.05 0.3 sine E6 B6; sfx coinAddAudio "$a" -3
a=$(tmp); arp "$a" 0.06 0.25 triangle E5 B4; sfx coinSubAudio "$a" -4

ticks=()
for i in $(seq 0 11); do
    t=$(tmp)
    if ((i % 2)); then note=B6; else note=E6; fi
    voices "$t" 0.1 sine "$note" -- fade l 0.001 0.1 0.09
    ticks+=("$t")
done
a=$(tmp); cat_ "$a" "${ticks[@]}"
b=$(tmp); voices "$b" 1.2 sine E5 B5 -- fade q 0.05 1.2 0.5 vol 0.3
c=$(tmp); mix "$c" "$a" "$b"; sfx coinAddLongTimeAudio "$c" -3

a=$(tmp); arp "$a" 0.1 0.4 pluck C5 G5
b=$(tmp); voices "$b" 0.5 sine C4 -- fade q 0.05 0.5 0.35 vol 0.6
c=$(tmp); mix "$c" "$a" "$b"; sfx heartAddAudio "$c" -2

a=$(tmp); arp "$a" 0.04 0.45 sine A6 E7 C#7 A7; sfx gemsAddAudio "$a" -3

a=$(tmp); arp "$a" 0.09 0.8 pluck C5 E5 G5
b=$(tmp); voices "$b" 0.9 triangle C5 E5 G5 C6 -- fade q 0.02 0.9 0.6
b2=$(tmp); delayed "$b2" 0.27 "$b"
c=$(tmp); mix "$c" "$a" "$b2"; sfx claimRewardAudio "$c" -1

a=$(tmp); voices "$a" 0.45 whitenoise -- vol 0.4 highpass 2500 fade q 0.35 0.45 0.1
b=$(tmp); arp "$b" 0.05 0.5 sine C6 E6 G6 C7
b2=$(tmp); delayed "$b2" 0.4 "$b"
c=$(tmp); mix "$c" "$a" "$b2"; sfx GiftPackOpen "$c" -2

# In play
a=$(tmp); arp "$a" 0.04 0.3 sine E6 A6 E7; sfx starCollecttedAudio "$a" -4
# The lucky star's cast: a rising shimmer under a sparkling run, about as long as its activation.
a=$(tmp); voices "$a" 1.0 pinknoise -- highpass 1800 fade q 0.6 1.0 0.35 vol 0.35
b=$(tmp); voices "$b" 1.0 sine 400-1600 -- fade q 0.1 1.0 0.4 vol 0.4
c=$(tmp); arp "$c" 0.07 0.45 sine C6 E6 G6 C7 E7 G7
c2=$(tmp); delayed "$c2" 0.25 "$c"
d=$(tmp); mix "$d" "$a" "$b" "$c2"; sfx LuckyStarCast "$d" -2
a=$(tmp); voices "$a" 0.14 pinknoise -- bandpass 2000 1500 fade q 0.05 0.14 0.09; sfx moveobjectAudio "$a" -6

# Three pitches of the same pop, so that many eliminations in a row do not sound mechanical.
for v in "eliminateAudio A5 E6" "eliminateAudio_2 B5 F#6" "eliminateAudio_3 C#6 G#6"; do
    set -- $v
    a=$(tmp); voices "$a" 0.05 sine 900-200 -- fade l 0 0.05 0.04
    b=$(tmp); arp "$b" 0.04 0.28 sine "$2" "$3"
    c=$(tmp); mix "$c" "$a" "$b"; sfx "$1" "$c" -3
done

# ---------------------------------------------------------------------------------------------
# Music: each loop is a few bars of pads, a bass and a plucked melody. Every note ends inside the
# loop, and the reverb tail is folded back to the start (two copies are reverberated, the second
# kept), so the loop joins without a gap or a click.

# line OUT BEAT TYPE VOLUME NOTE[:BEATS]...: a melody line; "r" is a rest.
line() {
    local o=$1 beat=$2 type=$3 vol=$4
    shift 4
    local parts=()
    for item in "$@"; do
        local note=${item%%:*} beats=1
        [[ $item == *:* ]] && beats=${item##*:}
        local d t
        d=$(echo "$beat * $beats" | bc -l)
        t=$(tmp)
        if [[ $note == r ]]; then
            silence "$t" "$d"
        else
            voices "$t" "$d" "$type" "$note" -- fade q 0.004 "$d" "$(echo "$d * 0.7" | bc -l)" vol "$vol"
        fi
        parts+=("$t")
    done
    cat_ "$o" "${parts[@]}"
}

# pads OUT BAR VOLUME CHORD...: one held chord per bar ("C4,E4,G4").
pads() {
    local o=$1 bar=$2 vol=$3
    shift 3
    local parts=()
    for chord in "$@"; do
        local t
        t=$(tmp)
        # shellcheck disable=SC2086
        voices "$t" "$bar" sine ${chord//,/ } -- tremolo 4 20 fade q 0.25 "$bar" 0.4 vol "$vol"
        parts+=("$t")
    done
    cat_ "$o" "${parts[@]}"
}

# shaker OUT BEAT COUNT: soft off-beat noise ticks.
shaker() {
    local o=$1 beat=$2 count=$3 parts=()
    local half
    half=$(echo "$beat / 2" | bc -l)
    for _ in $(seq "$count"); do
        local s t
        s=$(tmp); silence "$s" "$half"
        t=$(tmp); voices "$t" "$half" whitenoise -- vol 0.4 sinc 7500 fade q 0.002 "$half" "$(echo "$half * 0.8" | bc -l)" vol 0.15
        parts+=("$s" "$t")
    done
    cat_ "$o" "${parts[@]}"
}

# bgm KEY IN...: mixes the layers, folds the reverb tail and stores the loop.
bgm() {
    local key=$1
    shift
    local m twice wet len
    m=$(tmp); mix "$m" "$@"
    len=$(soxi -s "$m")
    twice=$(tmp); cat_ "$twice" "$m" "$m"
    wet=$(tmp); sox -V1 "$twice" "$wet" reverb 35 50 70 trim "${len}s" "${len}s"
    sox "$wet" -r $BGM_RATE -c 1 -C 2 "$out/Bgm/$key.ogg" norm -4
}

# Home 1: C major, 100 bpm, I - V - vi - IV, gentle.
beat=0.6; bar=2.4
p=$(tmp); pads "$p" $bar 0.5 C4,E4,G4 B3,D4,G4 A3,C4,E4 A3,C4,F4
bs=$(tmp); line "$bs" $beat pluck 0.8 C3:4 G2:4 A2:4 F2:4
me=$(tmp); line "$me" $beat pluck 0.9 E5 G5 C6:2 D5 G5 B5:2 C5 E5 A5 G5 F5 A5 C6 r
bgm HomeSceneBgmClips_0 "$p" "$bs" "$me"

# Home 2: F major, 90 bpm, I - vi - ii - V, with a lighter melody.
beat=0.6666666666666666; bar=2.6666666666666665
p=$(tmp); pads "$p" $bar 0.5 F3,A3,C4 D3,F3,A3 G3,Bb3,D4 C4,E4,G4
bs=$(tmp); line "$bs" $beat pluck 0.8 F2:4 D2:4 G2:4 C3:4
me=$(tmp); line "$me" $beat pluck 0.9 A5:2 C6 A5 F5:2 A5 D6 Bb5:2 G5 D5 E5 G5 C6:2
bgm HomeSceneBgmClips_1 "$p" "$bs" "$me"

# Level: A minor pentatonic, 120 bpm, playful, with a shaker.
beat=0.5; bar=2.0
p=$(tmp); pads "$p" $bar 0.4 A3,C4,E4 F3,A3,C4 C4,E4,G4 G3,B3,D4
bs=$(tmp); line "$bs" $beat pluck 0.9 A2 r A2 E2 F2 r F2 C3 C3 r C3 G2 G2 r G2 D3
me=$(tmp); line "$me" $beat pluck 0.8 A5 C6 E6 D6 C6 A5 G5 A5 C6 D6 E6 G6 E6 D6 B5 D6
sh=$(tmp); shaker "$sh" $beat 16
bgm GameSceneBgmClips_0 "$p" "$bs" "$me" "$sh"

# Level loading: slow pads in D, 75 bpm, a few bell notes.
beat=0.8; bar=3.2
p=$(tmp); pads "$p" $bar 0.6 D4,F#4,A4 B3,D4,F#4 G3,B3,D4 A3,C#4,E4
me=$(tmp); line "$me" $beat sine 0.5 F#5:2 r A5:2 r D6:3 B5:2 r A5:2 E5:2
bgm LoadingSceneBgmClip "$p" "$me"

# ---------------------------------------------------------------------------------------------
# The bindings: clip keys and vibration kind of each sound (the audio manager's scene setup).
cat >"$out/AudioBindings.json" <<'EOF'
{
  "openLayerAudio": {"clips": ["Audio/Sfx/openLayerAudio"], "vibrationType": "None"},
  "closeLayerAudio": {"clips": ["Audio/Sfx/closeLayerAudio"], "vibrationType": "None"},
  "normalClickAudio": {"clips": ["Audio/Sfx/normalClickAudio"], "vibrationType": "LightImpact"},
  "confirmClickAudio": {"clips": ["Audio/Sfx/confirmClickAudio"], "vibrationType": "MediumImpact"},
  "backClickAudio": {"clips": ["Audio/Sfx/backClickAudio"], "vibrationType": "LightImpact"},
  "selectedAudio": {"clips": ["Audio/Sfx/selectedAudio"], "vibrationType": "Selection"},
  "putAudio": {"clips": ["Audio/Sfx/putAudio"], "vibrationType": "SoftImpact"},
  "cantClickAudio": {"clips": ["Audio/Sfx/cantClickAudio"], "vibrationType": "Warning"},
  "revokeAudio": {"clips": ["Audio/Sfx/revokeAudio"], "vibrationType": "LightImpact"},
  "removeAudio": {"clips": ["Audio/Sfx/removeAudio"], "vibrationType": "MediumImpact"},
  "disturbAudio": {"clips": ["Audio/Sfx/disturbAudio"], "vibrationType": "RigidImpact"},
  "gameOverAudio": {"clips": ["Audio/Sfx/gameOverAudio"], "vibrationType": "Failure"},
  "gameWinAudio": {"clips": ["Audio/Sfx/gameWinAudio"], "vibrationType": "Success"},
  "gameStartAudio": {"clips": ["Audio/Sfx/gameStartAudio"], "vibrationType": "MediumImpact"},
  "gameRestartAudio": {"clips": ["Audio/Sfx/gameRestartAudio"], "vibrationType": "LightImpact"},
  "gameContinueAudio": {"clips": ["Audio/Sfx/gameContinueAudio"], "vibrationType": "MediumImpact"},
  "coinPopAudio": {"clips": ["Audio/Sfx/coinPopAudio"], "vibrationType": "LightImpact"},
  "coinAddAudio": {"clips": ["Audio/Sfx/coinAddAudio"], "vibrationType": "LightImpact"},
  "coinSubAudio": {"clips": ["Audio/Sfx/coinSubAudio"], "vibrationType": "LightImpact"},
  "coinAddLongTimeAudio": {"clips": ["Audio/Sfx/coinAddLongTimeAudio"], "vibrationType": "None"},
  "heartAddAudio": {"clips": ["Audio/Sfx/heartAddAudio"], "vibrationType": "LightImpact"},
  "gemsAddAudio": {"clips": ["Audio/Sfx/gemsAddAudio"], "vibrationType": "LightImpact"},
  "claimRewardAudio": {"clips": ["Audio/Sfx/claimRewardAudio"], "vibrationType": "Success"},
  "GiftPackOpen": {"clips": ["Audio/Sfx/GiftPackOpen"], "vibrationType": "HeavyImpact"},
  "newLevelSucceed": {"clips": ["Audio/Sfx/newLevelSucceed"], "vibrationType": "Success"},
  "newPlayerStart": {"clips": ["Audio/Sfx/newPlayerStart"], "vibrationType": "MediumImpact"},
  "starCollecttedAudio": {"clips": ["Audio/Sfx/starCollecttedAudio"], "vibrationType": "None"},
  "moveobjectAudio": {"clips": ["Audio/Sfx/moveobjectAudio"], "vibrationType": "None"},
  "eliminateAudio": {"clips": ["Audio/Sfx/eliminateAudio", "Audio/Sfx/eliminateAudio_2", "Audio/Sfx/eliminateAudio_3"],
                     "vibrationType": "None"},
  "clickAudio": {"clips": ["Audio/Sfx/clickAudio"], "vibrationType": "Selection"},
  "HomeSceneBgmClips": ["Audio/Bgm/HomeSceneBgmClips_0", "Audio/Bgm/HomeSceneBgmClips_1"],
  "GameSceneBgmClips": ["Audio/Bgm/GameSceneBgmClips_0"],
  "LoadingSceneBgmClip": "Audio/Bgm/LoadingSceneBgmClip"
}
EOF

echo "make_sounds: wrote $(find "$out" -name '*.ogg' | wc -l) clips to $out ($(du -sh "$out" | cut -f1))"
