# Installs the Debian packages named in the arguments that are not installed yet. Quick when
# everything is there: it asks dpkg first and touches apt only for what is missing.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    # apt's progress goes to stderr with the rest of the chatter: stdout is the program's.
    {
        "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" ||
            { "${sudo[@]}" apt-get update -q &&
                  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; }
    } >&2
}

# What building the program needs.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev libgl-dev fonts-dejavu-core)
