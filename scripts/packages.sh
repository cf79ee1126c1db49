# Installs, as root, the Debian packages the build needs, skipping those already there.
# qt6-translations-l10n holds Qt's own texts in Italian (standard buttons, file dialog).
tarvion_install_packages() {
    local wanted="g++ cmake ninja-build qt6-base-dev qt6-serialport-dev qt6-translations-l10n libgtest-dev $*"
    local missing=""
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    if [ -n "$missing" ]; then
        if [ "$(id -u)" -ne 0 ]; then
            echo "Missing packages:$missing. The set-up installs them and must run as root (or through sudo)." >&2
            return 1
        fi
        echo "Installing:$missing"
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
    fi
}
