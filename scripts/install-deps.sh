#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang lld libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3 libboost-dev unixodbc-dev unixodbc odbcinst libsqliteodbc
  postgresql odbc-postgresql
  libsodium-dev libqpdf-dev
  libpcre2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils fonts-liberation2 fonts-dejavu-core libfontconfig-dev xvfb xauth
  cups printer-driver-cups-pdf
  locales libc-l10n libxcb1-dev
  libxlsxwriter-dev python3-openpyxl python3-pdfminer
  # Qt's own texts (print dialog, edit menus, standard buttons) in Portuguese
  qt6-translations-l10n
  # scripts/screenshots.sh: a window manager, keys and clicks, pictures, a dark style
  openbox xdotool x11-apps netpbm adwaita-qt6
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The plant's locale: the test suite runs a second time under it.
if ! locale -a 2>/dev/null | grep -qix 'pt_br\.utf-\?8'; then
  echo "generating the locale pt_BR.UTF-8"
  if [ "$(id -u)" -ne 0 ]; then sudo localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
  else localedef -i pt_BR -f UTF-8 pt_BR.UTF-8; fi
fi
