#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Galvora need.
# Idempotent: packages already present are not fetched again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libfreeimage-dev libgtest-dev
  libimage-exiftool-perl   # an independent metadata reader for the tests
  nodejs                   # parses every generated script in the tests
  tidy                     # checks generated pages as HTML
  imagemagick              # draws the resource pictures (tools/)
  nlohmann-json3-dev       # reads and writes project files
  libsqlite3-dev           # the build manifest of each output folder
  libxxhash-dev            # fingerprints of output and source files
  libcurl4-openssl-dev     # publishing over SFTP and FTP(S)
  libssl-dev               # fingerprints of servers' host keys
  libsecret-1-dev          # publishing passwords in the desktop's keyring
  gnome-keyring dbus-daemon  # a real keyring on a private session bus for the tests
  openssh-server           # a real SFTP server for the publishing tests
  pure-ftpd openssl        # a real FTP server with TLS, and its certificate, for the same
  procps                   # pkill, to drop the test servers' connections
  chromium                 # opens generated pages in the template tests
  libheif-dev              # HEIC/HEIF and AVIF pictures
  libraw-dev               # camera raw files
  libwebp-dev              # WebP pictures' EXIF and colour profile
  liblcms2-dev             # colour profiles converted to sRGB
  libheif-examples         # heif-enc, which makes the tests' HEIC pictures
  libavif-bin              # avifenc, which makes the tests' AVIF pictures
  webp                     # cwebp, which makes the tests' WebP pictures
  libvips-tools            # vipsthumbnail, the benchmark's peer
)
# npm installs axe-core, the accessibility checker of the browser tests; a
# Node.js from elsewhere brings its own npm, which Debian's package conflicts with.
command -v npm >/dev/null || packages+=(npm)
# The window front end needs Qt; only when its sources are there.
if [ -d "$(dirname "$0")/../ui" ] && [ "${GALVORA_WITH_GUI:-1}" = 1 ]; then
  packages+=(qt6-base-dev qt6-webengine-dev qt6-translations-l10n libgl-dev xvfb xauth)
  packages+=(xdotool)   # drives the window for tools/make-screenshots.sh
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser tests' npm packages (axe-core), at the versions of the lock file;
# fetched again only when the lock file changed.
npm_dir=$(dirname "$0")/../tests/resources
if ! cmp -s "$npm_dir/package-lock.json" "$npm_dir/node_modules/.galvora-installed-lock"; then
  npm ci --prefix "$npm_dir" --no-audit --no-fund --loglevel=error
  cp "$npm_dir/package-lock.json" "$npm_dir/node_modules/.galvora-installed-lock"
fi
