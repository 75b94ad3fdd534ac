# Sourced by the scripts: makes sure the Debian packages they need are there.
# As root it installs what is missing; otherwise it prints the one apt-get
# line that is needed and stops.
kwiz_need_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" ||
      { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; } ||
      exit 1
  else
    echo "KWIZOMATIC needs some Debian packages. Install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
  fi
}

# What building and running the program needs.
KWIZ_RUN_PACKAGES=(g++ make cmake pkg-config libncurses-dev libcairo2-dev libpango1.0-dev libzip-dev libxml2-dev libutf8proc-dev libopencv-dev libpoppler-cpp-dev zlib1g-dev libqrencode-dev fontconfig fonts-dejavu-core)
# What only the tests need: the test framework, the benchmarks and the peers
# they measure against (dialog, sqlite3), the terminal the end-to-end tests
# drive, a private print queue and its text filter, and xmllint, which checks
# that the Moodle XML export is well-formed.
KWIZ_TEST_PACKAGES=(libgtest-dev libbenchmark-dev libtiff-dev dialog sqlite3 tmux cups cups-client poppler-utils fonts-dejavu-core libxml2-utils)
# What checking the install, the manual page and the Debian package needs.
KWIZ_PACKAGE_CHECK_PACKAGES=(dpkg-dev file man-db groff-base lintian)
