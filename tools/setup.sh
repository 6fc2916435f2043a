#!/usr/bin/env bash
# Shared by ./play, ./test and ./bench: installs the Debian packages the build needs (only those
# missing), then configures and builds one build folder. Source it, then call `build DIR TYPE
# TARGET... [-- CMAKE-ARGS...]`.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(cmake g++ make pkgconf nlohmann-json3-dev libcli11-dev libsqlite3-dev libopenal-dev
          libbullet-dev librecast-dev libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libgl-dev libegl-dev libstb-dev fonts-dejavu-core xvfb xauth)

# ensure_packages [PACKAGE...]: installs those missing of the packages named (the build's own,
# PACKAGES, when none is named), or, without root, says how to and exits.
ensure_packages() {
    local wanted=("$@") missing=()
    [ ${#wanted[@]} -gt 0 ] || wanted=("${PACKAGES[@]}")
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them with:" >&2
        echo "  sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build DIR TYPE TARGET... [-- CMAKE-ARGS...]
build() {
    local dir="$1" type="$2"
    shift 2
    local targets=() args=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do targets+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    args=("$@")
    # Every script asks for the same options, so build/ is never reconfigured back and forth
    # (a later -D in CMAKE-ARGS wins).
    cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE="$type" -DBUILD_TESTS=ON -DBUILD_BENCH=ON "${args[@]}" >/dev/null
    local jobs
    jobs="$(nproc 2>/dev/null || echo 2)"
    cmake --build "$ROOT/$dir" -j "$jobs" --target "${targets[@]}"
}
