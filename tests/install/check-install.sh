#!/bin/sh
# Checks what `cmake --install` puts under a prefix: exactly Corvanel's files, none missing, none more.
#
#   check-install.sh PREFIX              compares the files under PREFIX with the expected list
#   check-install.sh --install BUILD     installs the build folder BUILD into a new temporary prefix,
#                                        compares, and removes the prefix again
#
# Exit status: 0 when the files are as expected, 1 when they differ, 2 for bad usage or a failed
# install. CMAKE names the cmake program to install with (default: cmake).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

usage() {
    echo "usage: $0 PREFIX | --install BUILD_DIR" >&2
    exit 2
}

# The files a complete install holds, relative to the prefix: the help is every file of help/.
expected_files() {
    printf '%s\n' \
        bin/corvanel \
        bin/corvanel-format \
        share/applications/corvanel.desktop \
        share/icons/hicolor/scalable/apps/corvanel.svg \
        share/doc/corvanel/changelog.gz \
        share/doc/corvanel/copyright \
        share/man/man1/corvanel.1.gz \
        share/man/man1/corvanel-format.1.gz
    (cd "$source_dir/help" && find . -type f | sed 's|^\./|share/corvanel/help/|')
}

check() {
    prefix=$1
    work=$2
    if [ ! -d "$prefix" ]; then
        echo "check-install: no such folder: $prefix" >&2
        exit 1
    fi
    expected_files | LC_ALL=C sort >"$work/expected"
    (cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||') | LC_ALL=C sort >"$work/actual"

    status=0
    LC_ALL=C comm -23 "$work/expected" "$work/actual" >"$work/missing"
    LC_ALL=C comm -13 "$work/expected" "$work/actual" >"$work/unexpected"
    if [ -s "$work/missing" ]; then
        echo "check-install: missing under $prefix:" >&2
        sed 's/^/  /' "$work/missing" >&2
        status=1
    fi
    if [ -s "$work/unexpected" ]; then
        echo "check-install: not expected under $prefix:" >&2
        sed 's/^/  /' "$work/unexpected" >&2
        status=1
    fi
    for program in bin/corvanel bin/corvanel-format; do
        if [ -f "$prefix/$program" ] && [ ! -x "$prefix/$program" ]; then
            echo "check-install: $program is not executable" >&2
            status=1
        fi
    done
    desktop=$prefix/share/applications/corvanel.desktop
    if [ -f "$desktop" ] && command -v desktop-file-validate >/dev/null 2>&1; then
        if ! desktop-file-validate "$desktop" >&2; then
            echo "check-install: corvanel.desktop does not validate" >&2
            status=1
        fi
    fi
    if [ "$status" -eq 0 ]; then
        echo "check-install: $(wc -l <"$work/actual") files installed as expected under $prefix"
    fi
    return "$status"
}

[ $# -ge 1 ] || usage
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

if [ "$1" = "--install" ]; then
    [ $# -eq 2 ] || usage
    mkdir "$work/prefix"
    if ! "${CMAKE:-cmake}" --install "$2" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
        cat "$work/install.log" >&2
        echo "check-install: cmake --install $2 failed" >&2
        exit 2
    fi
    check "$work/prefix" "$work"
else
    [ $# -eq 1 ] || usage
    check "$1" "$work"
fi
