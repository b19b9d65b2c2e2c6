#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent: packages already present are not fetched again.
set -euo pipefail

packages=(
  # build and tests
  g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  # objects, events, windows, scripts
  qt6-base-dev qt6-declarative-dev qt6-image-formats-plugins
  # spell checking of descriptions (library and the en-US dictionary)
  libenchant-2-dev hunspell-en-us
  # native database and reference tools used by the benchmarks
  libsqlite3-dev sqlite3
  # server database back end
  libqt6sql6-odbc libqt6sql6-psql unixodbc-dev tdsodbc odbc-postgresql postgresql
  # network, formats, archives, crypto
  libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libzip-dev zipcmp zipmerge ziptool libssl-dev openssl
  # test fakes and windows in tests
  python3 python3-pyftpdlib python3-asyncssh python3-openpyxl python3-yaml xvfb
  # the keyboard library Qt's Gui package looks for when the build is configured
  libxkbcommon-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
