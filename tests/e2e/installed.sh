# Checks of an installed program, whether installed by CMake or by the Debian package.

# check_installed PREFIX: the files under PREFIX, then the program started
# through a bare "pixwell" on PATH, which must show its window and its help.
check_installed() {
    local prefix=$1 file
    for file in bin/pixwell share/pixwell/pixwellhelp.zip share/applications/io.github.pixwell.Pixwell.desktop \
                share/icons/hicolor/scalable/apps/pixwell.svg share/man/man1/pixwell.1.gz; do
        [ -f "$prefix/$file" ] || fail "$file was not installed"
    done
    check_metadata "$prefix"
    check_translations "$prefix"
    check_icons "$prefix/share/icons/hicolor"
    check_manual "$prefix/share/man/man1/pixwell.1.gz"
    check_runs "$prefix"
}

check_metadata() {
    local share=$1/share desktop=$1/share/applications/io.github.pixwell.Pixwell.desktop
    appstreamcli validate --no-net "$share/metainfo/io.github.pixwell.Pixwell.metainfo.xml" > /dev/null ||
        fail "the AppStream metadata does not validate"
    desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
    grep -qx 'Exec=pixwell %f' "$desktop" || fail "Exec line"
    grep -qx 'Icon=pixwell' "$desktop" || fail "Icon line"
    grep -qx 'MimeType=image/x-xpixmap;image/bmp;image/png;' "$desktop" || fail "MimeType line"
}

# A catalogue for each language, and the desktop entry and metainfo with its texts.
check_translations() {
    local share=$1/share language
    for language in $(cat "$(dirname "${BASH_SOURCE[0]}")/../../po/LINGUAS"); do
        msgunfmt "$share/locale/$language/LC_MESSAGES/pixwell.mo" > /dev/null 2>&1 ||
            fail "no $language catalogue was installed"
        grep -q "^Comment\[$language\]=" "$share/applications/io.github.pixwell.Pixwell.desktop" ||
            fail "the desktop entry has no $language comment"
        grep -q "<summary xml:lang=\"$language\">" "$share/metainfo/io.github.pixwell.Pixwell.metainfo.xml" ||
            fail "the metainfo has no $language summary"
    done
    grep -qx 'GenericName\[de\]=Pixelgrafik-Editor' "$share/applications/io.github.pixwell.Pixwell.desktop" ||
        fail "the desktop entry's German generic name"
}

# Every size shows the same cells as the 32 × 32 design; so does the SVG, one
# square per opaque cell.
check_icons() {
    local theme=$1 size svg=$1/scalable/apps/pixwell.svg
    for size in 16 22 24 32 48 64 128 256; do
        [ "$(identify -format '%wx%h %m' "$theme/${size}x${size}/apps/pixwell.png")" = "${size}x${size} PNG" ] ||
            fail "the ${size}x${size} icon"
    done
    local opaque svg_size squares
    opaque=$(convert "$theme/32x32/apps/pixwell.png" -alpha extract -threshold 50% -format '%[fx:round(mean*w*h)]' info:)
    svg_size=$(xmllint --xpath 'concat(/*[local-name()="svg"]/@width, "x", /*[local-name()="svg"]/@height)' "$svg") ||
        fail "the SVG icon is not well-formed XML"
    squares=$(xmllint --xpath 'count(/*[local-name()="svg"]/*[local-name()="rect"])' "$svg")
    [ "$svg_size" = 32x32 ] && [ "$squares" = "$opaque" ] ||
        fail "the SVG icon is $svg_size with $squares squares; the 32x32 icon has $opaque opaque pixels"
}

check_manual() {
    local page=$1 section
    lexgrog "$page" | grep -q 'pixwell - small pixel editor' || fail "the manual page's name line"
    for section in SYNOPSIS KEYS "FILE FORMATS AND TRANSPARENCY" FILES "EXIT STATUS"; do
        MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^$section" || fail "no $section in the manual page"
    done
}

check_runs() {
    local prefix=$1 pid window
    HOME=$(mktemp -d)
    export HOME
    # Installed, the program finds its catalogue under the prefix.
    make_german_locale "$HOME"
    (cd "$HOME" && LC_ALL=de_DE.UTF-8 LOCPATH=$HOME PATH=$prefix/bin:$PATH exec pixwell 2>/dev/null) &
    pid=$!
    window=$(wait_for_window "^Unbenannt - Pixwell$") || fail "the installed program did not speak German"
    keys_to "$window" ctrl+w
    wait_for_exit "$pid" || fail "the installed program did not end cleanly"
    (cd "$HOME" && PATH=$prefix/bin:$PATH exec pixwell 2>/dev/null) &
    pid=$!
    window=$(wait_for_window "^Untitled - Pixwell$") || fail "the installed program showed no window"
    keys_to "$window" F1
    wait_for_window "^Pixwell Help : Contents$" > /dev/null || fail "the installed program did not find its help"
    keys_to "$window" ctrl+w
    wait_for_exit "$pid" || fail "the installed program did not end cleanly"
    rm -rf "$HOME"
}
