#!/usr/bin/env bash
# The two Debian packages as a user's machine gets them. Their control fields name real
# packages and one version; lintian finds no error in either; the settings package holds
# no driver, and the demonstration's stand-in driver lies where the loader never looks for
# other programs. Unpacked into a temporary root: the desktop entry and the AppStream
# metadata validate, the entry's command and icon are there, the manual pages format
# without a warning, both packages and the metadata give the MIT licence. With no display,
# both commands give their version and list the cards they find. Under Xvfb and
# openbox: the desktop entry's command opens the window "Setup" (whose class the entry
# names, bearing the icon that the package installs) and loads no driver; the
# demonstration, started through its launcher from a symbolic link found in the command
# path and with a misleading LD_LIBRARY_PATH, loads the private stand-in and lists two
# simulated cards.
#   check.sh PACKAGE_FOLDER SCREENSHOT_DIR
set -uo pipefail
mkdir -p "$2"
packages=$(cd "$1" && pwd) shots=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
unset QT_QPA_PLATFORM KESTREL_SIM_CARDS KESTREL_SIM_DEAD_CHANNELS

one_deb() {
    local found=("$packages"/"$1"_*.deb)
    [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || fail "not exactly one package $1_*.deb in $packages"
    echo "${found[0]}"
}
main_deb=$(one_deb kestrel16a-settings) || exit 1
demo_deb=$(one_deb kestrel16a-settings-demo) || exit 1

# ---- Control fields ----
version=$(dpkg-deb -f "$main_deb" Version)
for deb in "$main_deb" "$demo_deb"; do
    name=$(dpkg-deb -f "$deb" Package)
    for field in Maintainer Section Description Depends; do
        [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "$name has no $field"
    done
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$name is not version $version"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "$name $version depends on: $depends"
    # Worked out from what the programs link, so the toolkit's and the decoder's libraries
    # are among them.
    for lib in libqt6widgets6 libjpeg62-turbo libc6; do
        grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "$name does not depend on $lib"
    done
    # Every name, alternatives included, is a package the package manager can install. One
    # question for all of them: each reads the whole package cache, a second of CPU or so.
    deps=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:any//; s/ //g' | grep -v '^$')
    # "NAME CANDIDATE" for each package that apt-cache knows.
    candidates=$(apt-cache policy $deps 2>/dev/null |
        awk '/^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) } /^ +Candidate:/ { print name, $2 }')
    for dep in $deps; do
        candidate=$(awk -v d="$dep" '$1 == d { print $2 }' <<<"$candidates")
        [ -n "$candidate" ] && [ "$candidate" != "(none)" ] ||
            fail "$name depends on $dep, which the package manager cannot install"
    done
done

# ---- Lintian ----
lintian --fail-on error "$main_deb" "$demo_deb" 2>&1 | grep -v 'running with root privileges'
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian finds errors in the packages"

# ---- Where the driver lies ----
dpkg-deb -c "$main_deb" | grep -q 'HWLINK' && fail "the settings package carries a driver library"
dpkg-deb -c "$demo_deb" | grep -q '/etc/ld\.so\.conf' && fail "the demonstration package changes the loader's search"
driver_dir=$(dpkg-deb -c "$demo_deb" | awk '$6 ~ /\/HWLINK\.dll$/ { sub(/^\./, "", $6); sub(/\/HWLINK\.dll$/, "", $6); print $6 }')
[ -n "$driver_dir" ] || fail "the demonstration package carries no stand-in driver"
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -dumpmachine)
# The loader's own folders and every folder its configuration names.
searched=$( { printf '%s\n' /lib /usr/lib /lib64 /usr/lib64 "/lib/$triplet" "/usr/lib/$triplet" /usr/local/lib
              ldconfig -N -v -X 2>/dev/null | awk -F: '/^\// { print $1 }'; } | sort -u)
grep -qxF "$driver_dir" <<<"$searched" &&
    fail "the stand-in driver lies in $driver_dir, where the loader finds it for every program"
echo "stand-in driver in $driver_dir"

# ---- Unpacked ----
root=$(mktemp -d)
cleanup() { rm -rf "$root"; }
trap cleanup EXIT
dpkg-deb -x "$main_deb" "$root" && dpkg-deb -x "$demo_deb" "$root" || fail "dpkg-deb cannot unpack the packages"

desktop=("$root"/usr/share/applications/*.desktop)
[ ${#desktop[@]} -eq 1 ] && [ -f "${desktop[0]}" ] || fail "not exactly one desktop entry"
out=$(desktop-file-validate "${desktop[0]}" 2>&1) || fail "desktop-file-validate: $out"
grep -qE '(error|warning):' <<<"$out" && fail "desktop-file-validate: $out"
entry() { sed -n "s/^$1=//p" "${desktop[0]}" | head -n 1; }
id=$(basename "${desktop[0]}" .desktop)
out=$(appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $out"
out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $out"

# The entry's icon at every size it is drawn at, each as large as its folder says.
icon=$(entry Icon)
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png"
    [ -f "$png" ] || fail "no icon $icon at $size pixels"
    drawn=$(/usr/bin/python3 -c 'import sys; from PIL import Image; print("%dx%d" % Image.open(sys.argv[1]).size)' "$png")
    [ "$drawn" = "${size}x$size" ] || fail "the $size-pixel icon is $drawn"
done

# One manual page per command, formatted without a warning.
for command in "$root"/usr/bin/*; do
    page="$root/usr/share/man/man1/$(basename "$command").1.gz"
    [ -f "$page" ] || fail "no manual page for $(basename "$command")"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "the manual page of $(basename "$command") warns: $out"
done

# One licence, MIT, in both packages' copyright files and in the metadata.
for component in kestrel16a-settings kestrel16a-settings-demo; do
    grep -qx "License: MIT" "$root/usr/share/doc/$component/copyright" ||
        fail "the copyright file of $component does not give the MIT licence"
done
grep -q "<project_license>MIT</project_license>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the metadata does not give the project's licence as MIT"

# The same version in the changelogs, the metadata's newest release and the manual pages.
for component in kestrel16a-settings kestrel16a-settings-demo; do
    zcat "$root/usr/share/doc/$component/changelog.gz" | head -n 1 | grep -qF "($version)" ||
        fail "the changelog of $component does not begin with version $version"
done
release=$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$id.metainfo.xml" | head -n 1 | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "the metadata's newest release is $release, the package $version"
for page in "$root"/usr/share/man/man1/*.gz; do
    zcat "$page" | grep -q "^\.TH .* \"[a-z0-9-]* $version\"" || fail "$(basename "$page") is not of version $version"
done

# ---- On the command line, without a display ----
# Both commands give their version; the settings program finds no driver where the loader
# looks (status 4), the demonstration's launcher its private stand-in with two cards.
for command in kestrel16a-settings kestrel16a-settings-demo; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$command" --version) || fail "$command --version ends with status $?"
    [ "$(head -n 1 <<<"$out")" = "$command $version" ] ||
        fail "$command --version begins \"$(head -n 1 <<<"$out")\", not \"$command $version\""
done
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH "$root/usr/bin/kestrel16a-settings" --list-cards)
status=$?
[ "$status" -eq 4 ] && grep -qx "driver: not found" <<<"$out" ||
    fail "kestrel16a-settings --list-cards without a driver: status $status: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY KESTREL_SIM_CARDS=2 LD_LIBRARY_PATH=/nonexistent \
    "$root/usr/bin/kestrel16a-settings-demo" --list-cards)
status=$?
loaded=$(sed -n 's/^driver: loaded from //p' <<<"$out")
[ "$status" -eq 0 ] && [ "$(readlink -f "$loaded")" = "$(readlink -f "$root$driver_dir/HWLINK.dll")" ] &&
    [ "$(grep -c '^Card [0-9]*: Kestrel-16A, ' <<<"$out")" -eq 2 ] ||
    fail "kestrel16a-settings-demo --list-cards: status $status: $out"
echo "on the command line: --version, and --list-cards without a driver and on the stand-in"

# ---- Under X ----
/usr/bin/python3 "$here/check_windows.py" "$root" "$driver_dir" "$shots" || fail "the unpacked programs in real windows"
echo "PASS: $(basename "$main_deb") and $(basename "$demo_deb"); screenshots in $shots"
