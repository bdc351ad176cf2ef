#!/usr/bin/env bash
# Races the bot online with one command: installs what is missing, builds, starts a loopback
# Mosquitto broker with the repository's configuration (config/mosquitto.conf and its ACL), one
# match maker and one bot, then the game straight in an online match against the bot. Without
# a display the race runs headless and its screenshots land in out/online/.
#   ONLINE_PORT   the broker's port (default 18830)
#   BOT_PACE      seconds between the bot's pieces (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh

PORT=${ONLINE_PORT:-18830}
PACE=${BOT_PACE:-4}
RUN=$(mktemp -d "${TMPDIR:-/tmp}/tilvanor-online.XXXXXX")
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -s "$RUN/broker.log" ] && [ -n "${ONLINE_KEEP:-}" ]; then cat "$RUN/broker.log"; fi
  rm -rf "$RUN"
}
trap cleanup EXIT

# The match maker's password: made fresh for this run and readable by its owner only. The
# broker (which leaves root for its own user when started as root) reads only the folder, its
# configuration and the password file, which holds a salted hash, not the password.
chmod 711 "$RUN"
(umask 077; head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$RUN/match.password")
mosquitto_passwd -b -c "$RUN/mosquitto.passwd" tilvanor-match "$(cat "$RUN/match.password")" 2>/dev/null
chmod 644 "$RUN/mosquitto.passwd"
sed -e "s|^listener .*|listener $PORT 127.0.0.1|" \
    -e "s|^password_file .*|password_file $RUN/mosquitto.passwd|" \
    -e "s|^acl_file .*|acl_file $PWD/config/mosquitto.acl|" config/mosquitto.conf > "$RUN/mosquitto.conf"

BROKER=$(command -v mosquitto || echo /usr/sbin/mosquitto)
"$BROKER" -c "$RUN/mosquitto.conf" 2> "$RUN/broker.log" &
PIDS+=($!)
for _ in $(seq 50); do
  (echo > "/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break
  sleep 0.1
done
build/tilvanor-match --online "127.0.0.1:$PORT" --password-file "$RUN/match.password" &
PIDS+=($!)
sleep 0.5
build/tilvanor-bot --online "127.0.0.1:$PORT" --pace "$PACE" &
PIDS+=($!)
sleep 0.3

GAME=(build/tilvanor --online "127.0.0.1:$PORT" --match 30 --scene game --play-type 2)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "${GAME[@]}" "$@"
else
  echo "online: no display found; racing the bot headless (screenshots in out/online/)"
  mkdir -p out/online
  "${GAME[@]}" --headless --real-time --screenshots out/online --write-dir out/online/data --script - "$@" <<'SCRIPT'
wait 3
shot race_start
wait 12
shot race_bot_ahead
SCRIPT
  ls out/online/*.png
fi
