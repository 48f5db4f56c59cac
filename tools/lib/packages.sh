# Installs the Debian packages named as arguments that are not installed yet.
# Uses apt-get as root, sudo otherwise, and prints the exact command when
# neither can be used.
need_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local command=(apt-get install -y --no-install-recommends "${missing[@]}")
    local runner=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            runner=(sudo)
        else
            echo "Missing Debian packages: ${missing[*]}" >&2
            echo "Install them with:  sudo apt-get update && sudo ${command[*]}" >&2
            return 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${runner[@]}" apt-get update -qq
    "${runner[@]}" "${command[@]}"
}

# What building and testing the program needs.
BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libbenchmark-dev qt6-base-dev libgl-dev fonts-dejavu-core poppler-utils
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n)

# What tools/desktop-test needs: a virtual X server, a window manager, X input
# and window tools, and the accessibility bus with its Python bindings.
DESKTOP_TEST_PACKAGES=(xvfb openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi)

# What the spreadsheet test needs: LibreOffice Calc without its desktop parts,
# which reads the sheets the window saves as a French or German user's Calc
# does. Not a build dependency, and large: only tools/test installs it.
SPREADSHEET_TEST_PACKAGES=(libreoffice-calc-nogui)
