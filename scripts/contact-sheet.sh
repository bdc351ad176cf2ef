#!/usr/bin/env bash
# Renders every scene and popup the game has today, headless, in one language, and lays the
# screenshots out on one PNG with their names, so that the look can be reviewed in a minute.
#
#   scripts/contact-sheet.sh LANG OUT.png     e.g. scripts/contact-sheet.sh ko out/ko.png
#
# LANG is a host language code (en, ko, ja, zh_TW, zh_CN, th, hi, vi, ...). Needs a build in
# build/ (BUILD_DIR to change it) and ImageMagick's montage (scripts/deps.sh installs it).
# SHOTS_DIR=DIR keeps the full-size screenshots there as well.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 LANG OUT.png" >&2
  exit 2
fi
LANG_CODE=$1
OUT=$2
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
RUNNER=$BUILD_DIR/tilvanor
if [ ! -x "$RUNNER" ]; then
  echo "contact-sheet: no runner at $RUNNER; run scripts/build.sh first" >&2
  exit 1
fi
if ! command -v montage > /dev/null; then
  echo "contact-sheet: montage is missing; run scripts/deps.sh" >&2
  exit 1
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SHOTS=$WORK/shots
mkdir -p "$SHOTS"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# run NAME WRITE_DIR ARGS... < SCRIPT: one headless run with its own data folder.
run() {
  local name=$1 data=$2
  shift 2
  mkdir -p "$data"
  cat > "$WORK/$name.txt"
  echo "quit" >> "$WORK/$name.txt"
  if ! "$RUNNER" --headless --assets "$BUILD_DIR/assets" --write-dir "$data" --lang "$LANG_CODE" \
      --now 2026-03-02T10:00:00 --screenshots "$SHOTS" --script "$WORK/$name.txt" "$@" \
      > "$WORK/$name.log" 2>&1; then
    echo "contact-sheet: the $name run failed:" >&2
    tail -5 "$WORK/$name.log" >&2
    exit 1
  fi
}

run logo "$WORK/d-logo" --scene logo <<'S'
wait 0.4
shot 01_logo
S
run title "$WORK/d-title" --scene title <<'S'
wait 0.6
shot 02_title
S
run agree "$WORK/d-agree" --scene agree <<'S'
wait 0.4
shot 03_agree
S
run gdpr "$WORK/d-gdpr" --scene gdpr --country DE <<'S'
wait 0.4
shot 04_consent
S
run more "$WORK/d-more" --scene more <<'S'
wait 0.6
shot 05_more
S

# The title's menu once the daily bonus it opens with is closed, and its popups: settings (with
# the privacy options of a consent country, its consent board and the withdrawal notice), the
# exit question, the challenge and the online wait.
run titlepopups "$WORK/d-titlepopups" --scene title --country DE <<'S'
wait 0.6
tap 360 250
wait 0.4
shot 02b_title_menu
tap 648.5 1100
wait 0.4
shot 06_title_settings
tap 360 410
wait 0.4
shot 06a_title_consent
tap 510 420
wait 0.4
shot 06b_title_consent_notice
back
wait 0.4
back
wait 0.4
back
wait 0.4
shot 07_title_exit
back
wait 0.4
tap 360 520
wait 0.6
shot 08_title_challenge
back
wait 0.4
tap 360 400
wait 0.6
shot 09_title_online_wait
S

# The selection: its tabs, the piece choice of the first picture, the purchase of a locked one
# and the photo slots.
run select "$WORK/d-select" --scene select <<'S'
wait 0.6
shot 40_select
tap 598 594
wait 0.5
shot 41_select_pieces
back
wait 0.4
tap 360 989
wait 0.5
shot 42_select_more
tap 120 540
wait 0.5
shot 43_select_buy
back
wait 0.4
tap 610 989
wait 0.5
shot 44_select_photos
tap 360 760
wait 0.5
shot 45_select_photo_slot
S

# A 9-piece game: the deal, a held piece, the pause popup, then hints to the result popup. The
# ruby and hint file starts it with no rubies and 20 hints (two little-endian 32-bit numbers).
mkdir -p "$WORK/d-game9"
printf '\x00\x00\x00\x00\x14\x00\x00\x00' > "$WORK/d-game9/tvnruby.dat"
run game9 "$WORK/d-game9" --scene game --level 0 --shape 0 --picture 101 <<'S'
wait 3
shot 10_game_dealt
down 335 150
frames 1
move 335 170
frames 1
move 340 400
frames 1
move 360 620
frames 2
shot 11_game_held
up 360 620
wait 0.5
tap 648.5 1100
wait 0.4
shot 12_pause
back
wait 0.4
tap 534 1100
wait 0.3
shot 13_hint_flying
wait 1.3
tap 534 1100
wait 1.3
tap 534 1100
wait 1.3
tap 534 1100
wait 1.3
tap 534 1100
wait 1.3
tap 534 1100
wait 1.3
tap 534 1100
wait 1.3
tap 534 1100
wait 1.3
tap 534 1100
wait 0.9
shot 14_clear_fireworks
wait 2
shot 15_result
S

# 225 turned pieces: the board's guide and the rotation ring on a dropped piece; then with no
# hints left, the hint purchase and the notice that the rubies are too few.
mkdir -p "$WORK/d-game225"
printf '\x0a\x00\x00\x00\x00\x00\x00\x00' > "$WORK/d-game225/tvnruby.dat"
run game225 "$WORK/d-game225" --scene game --level 3 --shape 0 --picture 140 --spin 1 <<'S'
wait 4
shot 20_game225_dealt
drag 335 150 300 760
wait 0.5
shot 21_ring
tap 534 1100
wait 0.4
shot 22_hint_buy
tap 360 447
wait 0.4
shot 23_no_rubies
S
run game225b "$WORK/d-game225b" --scene game --level 1 --shape 1 --picture 120 <<'S'
wait 3
drag 335 150 360 640
wait 0.5
background
quit
S
run resume "$WORK/d-game225b" --scene game --level 1 --shape 1 --picture 120 <<'S'
wait 0.6
shot 24_resume_question
S
run showcase "$WORK/d-showcase" --scene showcase <<'S'
wait 0.5
shot 30_showcase
S

mkdir -p "$(dirname "$OUT")"
montage -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -label '%t' -pointsize 14 -background '#2b2b33' -fill '#f0f0f0' "$SHOTS"/*.png \
  -geometry 240x427+6+6 -tile 6x "$OUT"
if [ -n "${SHOTS_DIR:-}" ]; then
  mkdir -p "$SHOTS_DIR"
  cp "$SHOTS"/*.png "$SHOTS_DIR"/
fi
echo "contact-sheet: $(ls "$SHOTS" | wc -l) screens of '$LANG_CODE' in $OUT"
