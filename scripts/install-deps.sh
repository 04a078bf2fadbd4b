#!/usr/bin/env bash
# Installs the Debian packages the project needs, by what it is for:
#   install-deps.sh run     what the built programs need at run time
#   install-deps.sh build   compilers and the libraries' headers
#   install-deps.sh test    the test stack: servers, print system, fuzzers, tools
# Several groups may be named; none means all three.
set -euo pipefail

RUN=(
  fonts-liberation2 fonts-dejavu-core
  locales libc-l10n
  unixodbc odbcinst libsqliteodbc
  # Qt's own texts (print dialog, edit menus, standard buttons) in Portuguese
  qt6-translations-l10n
)
BUILD=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libboost-dev unixodbc-dev
  libsodium-dev libqpdf-dev libfontconfig-dev libxcb1-dev libxlsxwriter-dev libcups2-dev libpcre2-dev
)
TEST=(
  clang lld libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  sqlite3 postgresql odbc-postgresql
  poppler-utils xvfb xauth
  cups printer-driver-cups-pdf
  python3-openpyxl python3-pdfminer faketime
  # the Debian package: built from the build folder, installed into a fresh
  # system; its units and desktop entry checked
  # (CPack reads the binaries' dependencies with dpkg-shlibdeps and file)
  dpkg-dev file debootstrap systemd desktop-file-utils shared-mime-info
  # scripts/screenshots.sh: a window manager, keys and clicks, pictures, a dark style
  openbox xdotool x11-apps netpbm adwaita-qt6
)

groups=("$@")
((${#groups[@]})) || groups=(run build test)
PACKAGES=()
for g in "${groups[@]}"; do
  case "$g" in
    run) PACKAGES+=("${RUN[@]}") ;;
    build) PACKAGES+=("${BUILD[@]}") ;;
    test) PACKAGES+=("${TEST[@]}") ;;
    *)
      echo "install-deps.sh: grupo desconhecido '$g' (use run, build e/ou test)" >&2
      exit 2
      ;;
  esac
done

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

# The plant's locale: the programs speak it, and the test suite runs a
# second time under it.
if [[ " ${groups[*]} " == *" run "* ]] && ! locale -a 2>/dev/null | grep -qix 'pt_br\.utf-\?8'; then
  echo "generating the locale pt_BR.UTF-8"
  if [ "$(id -u)" -ne 0 ]; then sudo localedef -i pt_BR -f UTF-8 pt_BR.UTF-8
  else localedef -i pt_BR -f UTF-8 pt_BR.UTF-8; fi
fi
