#!/usr/bin/env bash
# Installs every Debian package Kelo needs to build, run and test, only what is missing.
# The one list of system dependencies: add to it, with the reason in the commit.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build ccache pkg-config git
    # a linker three times as fast as the default one on the test executables
    lld
    # CI checks the format of changed files (scripts/check-format.sh)
    clang-format
    # scripts/fuzz.sh: clang with libFuzzer and the sanitizers' runtimes
    clang libclang-rt-14-dev
    # Qt 6 Widgets, SVG icons, image formats (WebP, TIFF), PDF, multimedia, D-Bus
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins qt6-pdf-dev
    qt6-multimedia-dev libgl-dev
    # the EPUB reader's chapter pages: QtWebEngine, in a module opened on the first chapter
    qt6-webengine-dev
    # the audio and video previews play through GStreamer: mp3, aac, alac, wma and the usual video
    gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly gstreamer1.0-libav
    # document and presentation previews: LibreOffice turns .docx, .pptx and the like into PDF
    libreoffice-writer-nogui libreoffice-impress-nogui
    # whether the X display composites (translucent popups or opaque ones)
    libxcb1-dev
    # Qt's own texts (file dialogs, text fields' context menus) in Chinese
    qt6-translations-l10n
    # storage, JSON, archives (and the XML of workbooks), images
    libsqlite3-dev sqlite3 nlohmann-json3-dev libzip-dev libxml2-dev libheif-dev
    # the EXIF block a converted photo keeps when its metadata is not stripped
    libexif-dev
    # and the EXIF and GPS directories it keeps when it is written as TIFF
    libtiff-dev
    # kelo_host: image downloads, Unicode; the developer tools: dates (ICU), digests (libcrypto)
    libcurl4-openssl-dev libicu-dev libssl-dev
    # PDF editing; the qpdf tool is the PDF tools' benchmark peer and checks their files
    libqpdf-dev qpdf
    # images into PDF without re-encoding: the peer of the images-to-PDF benchmark
    python3-img2pdf
    # tests and benchmarks; time zones for the calendar's day rules; zlib's CRC for the test
    # pictures whose headers declare another size
    tzdata googletest libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
    # the browser extension's end-to-end test: a headless Chromium loads it and talks to kelo_host
    chromium
    # a private session bus for the desktop-portal tests
    dbus-daemon
    # a display for `make run` on machines without one, pictures of pages
    xvfb xauth imagemagick
    # the sheets' tests meet real window managers on a display of their own and click and type
    # through the X server
    openbox metacity xdotool
    # the image tools' tests read what they wrote with the formats' own tools
    webp libheif-examples libtiff-tools poppler-utils
    # fonts: Chinese text and emoji, and symbols drawn as text (the arrows of key hints)
    fonts-noto-cjk fonts-noto-color-emoji fonts-dejavu-core
    # the Kaiti faces some texts ask for
    fonts-arphic-ukai
    # the system monitor names graphics devices from the PCI ID list through libpci
    libpci-dev pci.ids
    # and reads the processor's temperature through lm-sensors' library
    libsensors-dev
    # and its memory, CPU, load and process figures through procps' library
    libproc2-dev
    # file-type icons (the downloads browser) where the desktop has no icon theme of its own
    adwaita-icon-theme
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
