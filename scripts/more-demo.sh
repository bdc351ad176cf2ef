#!/usr/bin/env bash
# Shows the more-games scene with the sample catalogue that the build writes into
# build/more-sample/: serves it on a free loopback port and starts the game with --more-url, so
# the scene follows the logo. Options: --more-layout 0|1 (default 1), then any options of the game
# (for example --installed com.quorvel.pixelpond). Without a display it runs headless and writes
# screenshots into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
layout=1
if [ "${1:-}" = "--more-layout" ]; then
  layout=${2:?--more-layout needs 0 or 1}
  shift 2
fi
name=$([ "$layout" = 0 ] && echo row || echo col)
if [ ! -f "$BUILD_DIR/more-sample/catalogue_$name.json" ]; then
  echo "more-demo: no sample catalogue in $BUILD_DIR/more-sample; run scripts/build.sh first" >&2
  exit 1
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
served=$(mktemp -d)
cp "$BUILD_DIR"/more-sample/* "$served"/
sed -i "s|@BASE@|http://127.0.0.1:$port|g" "$served"/*.json
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$served" > "$served/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$served"' EXIT
# Wait until the server answers.
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/catalogue_$name.json')" \
    2>/dev/null && break
  sleep 0.1
done

url="http://127.0.0.1:$port/catalogue_$name.json"
echo "more-demo: serving the sample catalogue at $url"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$BUILD_DIR"/tilvanor --more-url "$url" --more-layout "$layout" "$@"
else
  echo "more-demo: no display found; running headless (screenshots in out/)"
  mkdir -p out
  printf 'wait 1.2\nshot more_demo_%s\n' "$name" |
    "$BUILD_DIR"/tilvanor --headless --screenshots out --write-dir out/more-data --more-url "$url" \
      --more-layout "$layout" "$@" --script -
  ls out/more_demo_"$name".png
fi
