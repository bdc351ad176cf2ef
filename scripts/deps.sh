#!/usr/bin/env bash
# Installs the Debian packages that building, generating the assets, testing and running the
# game need. Quick when everything is present: it only calls apt-get for what is missing.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config
  # engine: window, input, renderer, audio, fonts, images, property lists, JSON, HTTP
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libwebp-dev libpng-dev
  libpugixml-dev libjsoncpp-dev libcurl4-openssl-dev
  # opened at run time on first use (HTTP, sound, online), so named beside their headers' packages
  libcurl4 libsdl2-mixer-2.0-0 libmosquitto1
  # desktop host: the players' JPEG photos (libjpeg-turbo)
  libjpeg62-turbo-dev
  # asset generator: drawing, text, Ogg Vorbis encoding
  libcairo2-dev libpango1.0-dev libvorbis-dev libogg-dev
  # fonts: Arial-compatible, Korean/Japanese/Chinese, Thai, Devanagari
  fonts-liberation2 fonts-noto-cjk fonts-thai-tlwg fonts-noto-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the contact sheet of every scene (montage)
  imagemagick
  # the host bridge's JNI test
  openjdk-17-jdk-headless
  # the desktop host's online service: an MQTT broker and its client library
  mosquitto libmosquitto-dev
  # the second compiler: the thread-sanitizer tree and the fuzz targets (libFuzzer runtime)
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
