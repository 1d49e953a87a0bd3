#!/bin/bash
# Installs the Debian packages the program needs to build, run and test,
# when any is missing. Run by run.sh and test.sh.
set -euo pipefail

STRUMVALE_PACKAGES=(
    cmake ninja-build make g++ pkg-config
    # The test programs link fastest with lld.
    lld
    qtbase5-dev qtmultimedia5-dev libqt5svg5-dev libfontconfig-dev
    libqt5multimedia5-plugins libqt5svg5
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    lame libmp3lame-dev
    libpulse-dev libasound2-dev libsndfile1-dev pulseaudio pulseaudio-utils
    dbus-daemon libglib2.0-bin
    # zlib writes the picture tests' compressed bombs in a moment.
    zlib1g-dev
    # The press benchmark clicks the program's window through XTest.
    libxtst-dev
    # The test fonts: tests that measure text name one of these and load it
    # themselves, so they do not depend on whatever else is installed.
    fonts-dejavu-core fonts-liberation fonts-urw-base35
)

missing=()
for pkg in "${STRUMVALE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        sudo_cmd=()
    elif command -v sudo >/dev/null 2>&1; then
        sudo_cmd=(sudo)
    else
        echo "These packages are missing and this user cannot install them:" >&2
        echo "  apt-get install ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
