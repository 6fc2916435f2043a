#!/usr/bin/env bash
# The browser build's set-up, sourced after tools/setup.sh by ./play --web and ./test --web:
# Debian's emscripten, the C and C++ libraries the engine uses built for WebAssembly
# from Debian's source packages into build-web/deps/ (each once: later runs find them there), then
# the site itself in build-web/site/. Everything comes from Debian's archive; nothing is downloaded
# at build time by emscripten (its ports are not used).
set -euo pipefail

# tcl: SQLite makes its amalgamation with tclsh.
WEB_PACKAGES=(emscripten dpkg-dev python3 tcl)
# Only the tests and the measurements drive a browser: building and serving the site need none.
WEB_TEST_PACKAGES=(chromium)
WEB_BUILD="$ROOT/build-web"
WEB_DEPS="$WEB_BUILD/deps"
WEB_PREFIX="$WEB_DEPS/prefix"
# Debian's emscripten finds its JavaScript tools (acorn) here; its prebuilt library cache is used
# as shipped (an empty EM_CACHE of our own would be refused as frozen).
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# `apt-get source` needs deb-src entries: the same archives as the binary packages come from.
ensure_source_entries() {
    local list=/etc/apt/sources.list.d/crown-runner-src.sources
    grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ /etc/apt/sources.list && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "The browser build takes its libraries from Debian's source packages, and apt has no deb-src entry." >&2
        echo "Add one (as root), e.g.: sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > $list && apt-get update" >&2
        exit 1
    fi
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$list"
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "${list%.sources}.list"
    fi
    apt-get update -qq
}

# fetch_source PACKAGE: unpacks Debian's source of PACKAGE (the version apt would install) into
# build-web/deps/src/ and prints its folder.
fetch_source() {
    local pkg="$1" src="$WEB_DEPS/src"
    mkdir -p "$src"
    local dir
    dir="$(find "$src" -maxdepth 1 -type d -name "$pkg-*" | head -n1)"
    if [ -z "$dir" ]; then
        (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || { echo "apt-get source $pkg failed" >&2; exit 1; }
        dir="$(find "$src" -maxdepth 1 -type d -name "$pkg-*" | head -n1)"
    fi
    echo "$dir"
}

# emcmake_lib NAME SOURCE-DIR CMAKE-ARGS...: a static library for the browser into the prefix.
emcmake_lib() {
    local name="$1" dir="$2"
    shift 2
    emcmake cmake -S "$dir" -B "$WEB_DEPS/build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$WEB_DEPS/$name.log" 2>&1 \
        && cmake --build "$WEB_DEPS/build-$name" -j "$(nproc 2>/dev/null || echo 2)" >>"$WEB_DEPS/$name.log" 2>&1 \
        && cmake --install "$WEB_DEPS/build-$name" >>"$WEB_DEPS/$name.log" 2>&1 \
        || { echo "building $name for the browser failed: see $WEB_DEPS/$name.log" >&2; exit 1; }
}

build_sdl2() {
    # Video and events only: the sound is OpenAL's.
    emcmake_lib sdl2 "$(fetch_source libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF
}

# Only the three libraries the engine uses (Bullet builds its OpenCL, soft-body and Bullet 3 parts
# too otherwise), with their headers.
build_bullet() {
    local dir out="$WEB_DEPS/build-bullet"
    dir="$(fetch_source bullet)"
    { emcmake cmake -S "$dir" -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
          -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
          -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF \
          && cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)" --target BulletDynamics BulletCollision LinearMath; } \
        >"$WEB_DEPS/bullet.log" 2>&1 || { echo "building bullet for the browser failed: see $WEB_DEPS/bullet.log" >&2; exit 1; }
    mkdir -p "$WEB_PREFIX/lib" "$WEB_PREFIX/include/bullet"
    find "$out" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' | xargs -I{} cp {} "$WEB_PREFIX/lib/"
    (cd "$dir/src" && find . -name '*.h' -exec cp --parents {} "$WEB_PREFIX/include/bullet/" \;)
}

build_recast() {
    emcmake_lib recast "$(fetch_source recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
        -DRECASTNAVIGATION_EXAMPLES=OFF
}

# SQLite's amalgamation is made by its own configure with the host's tools, then compiled for the
# browser as one file.
build_sqlite() {
    local dir out="$WEB_DEPS/build-sqlite"
    dir="$(fetch_source sqlite3)"
    mkdir -p "$out" "$WEB_PREFIX/lib" "$WEB_PREFIX/include"
    (cd "$out" && "$dir/configure" --disable-tcl >"$WEB_DEPS/sqlite.log" 2>&1 && make sqlite3.c >>"$WEB_DEPS/sqlite.log" 2>&1 \
        && emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c sqlite3.c -o sqlite3.o >>"$WEB_DEPS/sqlite.log" 2>&1 \
        && emar rcs "$WEB_PREFIX/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$WEB_PREFIX/include/") \
        || { echo "building sqlite for the browser failed: see $WEB_DEPS/sqlite.log" >&2; exit 1; }
}

# Header-only libraries, copied in: adding /usr/include to the search path would bring glibc's
# headers in front of emscripten's.
copy_headers() {
    mkdir -p "$WEB_PREFIX/include/GL"
    cp -r /usr/include/nlohmann /usr/include/CLI /usr/include/stb "$WEB_PREFIX/include/"
    # The GL device names its functions through the desktop's header (it loads them itself).
    cp /usr/include/GL/glcorearb.h "$WEB_PREFIX/include/GL/"
}

ensure_web_deps() {
    local need=()
    for lib in sdl2 bullet recast sqlite headers-2; do [ -f "$WEB_DEPS/.built-$lib" ] || need+=("$lib"); done
    [ ${#need[@]} -eq 0 ] && return 0
    ensure_source_entries
    echo "Building for the browser (once): ${need[*]}" >&2
    for lib in "${need[@]}"; do
        case "$lib" in
            sdl2) build_sdl2 ;;
            bullet) build_bullet ;;
            recast) build_recast ;;
            sqlite) build_sqlite ;;
            headers-2) copy_headers ;;
        esac
        touch "$WEB_DEPS/.built-$lib"
    done
}

# The site: build-web/site/ (index.html, game.js, game.wasm, game.data, the page's own files).
build_web() {
    ensure_packages "${WEB_PACKAGES[@]}"
    ensure_web_deps
    # The host's pkg-config files (bullet.pc) must not leak into the browser build.
    PKG_CONFIG_LIBDIR="$WEB_PREFIX/lib/pkgconfig:$WEB_PREFIX/share/pkgconfig" \
        emcmake cmake -S "$ROOT" -B "$WEB_BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF \
        -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" >/dev/null
    cmake --build "$WEB_BUILD" -j "$(nproc 2>/dev/null || echo 2)" --target site
}
