#!/usr/bin/env bash
# The Debian package made from this build: lintian's verdict, its dependencies (a CJK font among
# them) and file list, the desktop entry, the AppStream metadata, the manual pages, the bash
# completion, and both programs started from a clean folder tree where it was unpacked (dpkg -x),
# the editor under Xvfb to the home screen and its help document.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=$1 source=$2 version=$3

work=$(mktemp -d)
xvfb_pid= tarvik_pid=
cleanup() {
    [ -n "$tarvik_pid" ] && kill "$tarvik_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    printf 'FAILED: %s\n' "$*"
    failures=$((failures + 1))
}
check_eq() { # what expected actual
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# ---- the package ---------------------------------------------------------------------------------
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAILED: cpack"
    exit 1
fi
deb=$(ls "$work"/out/*.deb)

check_eq "package name" tarvik "$(dpkg-deb -f "$deb" Package)"
check_eq "package version" "$version" "$(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")
# ffmpeg is started and Qt's translations are read, not linked, so both are declared by hand; the
# rest come from the programs.
for needed in ffmpeg qt6-translations-l10n libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libmpv2 libsdl2-2.0-0; do
    grep -qxF "$needed" <<<"$depends_names" || fail "Depends lacks $needed: $depends"
done
# The interface is Chinese: a CJK font is a dependency, any of three; the first gives fontconfig
# a Chinese font here.
fonts="fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei"
grep -qxF "$fonts" <<<"$depends_names" || fail "Depends lacks a CJK font ($fonts): $depends"
grep -q "WenQuanYi" <<<"$(fc-list :lang=zh-cn family 2>/dev/null)" || fail "fonts-wqy-microhei gives no Chinese font"

# lintian: no error and no warning.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
    status=$?
    verdict=$(grep -v "running with root privileges" "$work/lintian.log")
    [ "$status" -eq 0 ] || fail "lintian (exit $status): $verdict"
    grep -q "^[EW]: " <<<"$verdict" && fail "lintian: $verdict"
else
    fail "lintian is not installed"
fi

# Exactly the installed files: no test program, no build tool, nothing missing.
expected=(
    usr/bin/tarvik usr/bin/tarvik-cli
    usr/share/applications/tarvik.desktop
    usr/share/icons/hicolor/scalable/apps/tarvik.svg
    usr/share/metainfo/org.tarvik_tle.tarvik.metainfo.xml
    usr/share/man/man1/tarvik.1.gz usr/share/man/man1/tarvik-cli.1.gz
    usr/share/bash-completion/completions/tarvik-cli
    usr/share/doc/tarvik/copyright usr/share/doc/tarvik/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/tarvik.png")
done
for help in "$source"/resources/help/*; do
    expected+=("usr/share/tarvik/help/$(basename "$help")")
done
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
check_eq "file list" "$(printf '%s\n' "${expected[@]}" | sort)" "$listed"

# ---- unpacked into a clean tree ------------------------------------------------------------------
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x"
bin=$root/usr/bin

for f in "$bin"/*; do
    for baked in "$build" "$source"; do
        grep -qaF "$baked" "$f" && fail "$(basename "$f") holds the build-time path $baked"
    done
done

if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$root/usr/share/applications/tarvik.desktop" 2>&1) || fail "desktop-file-validate: $out"
else
    fail "desktop-file-validate is not installed (package desktop-file-utils)"
fi
entry=$(cat "$root/usr/share/applications/tarvik.desktop")
for line in "Name=塔维克时间轴" "Name[zh_CN]=塔维克时间轴" "Exec=tarvik %f" "Icon=tarvik" "Categories=AudioVideo;Video;"; do
    grep -qxF "$line" <<<"$entry" || fail "desktop entry lacks $line"
done
for type in video/x-matroska video/mp4 audio/mpeg application/x-subrip text/x-ssa; do
    grep -q "^MimeType=.*$type;" <<<"$entry" || fail "desktop entry does not open $type"
done

# AppStream: valid, with its screenshots, launching the desktop entry.
metainfo=$root/usr/share/metainfo/org.tarvik_tle.tarvik.metainfo.xml
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    grep -qE "^[EW]: " <<<"$out" && fail "appstreamcli validate: $out"
else
    fail "appstreamcli is not installed (package appstream)"
fi
check_eq "metainfo screenshots" 2 "$(grep -c '<image type="source"' "$metainfo")"
grep -qF '<launchable type="desktop-id">tarvik.desktop</launchable>' "$metainfo" || fail "metainfo launches no tarvik.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "metainfo lacks the release $version"

# The manual pages render without a complaint of groff, and say what --help says.
for program in tarvik tarvik-cli; do
    page=$root/usr/share/man/man1/$program.1.gz
    shown=$(MANWIDTH=100 man -l "$page" 2>&1) || fail "man -l $program.1.gz: $shown"
    grep -q "^NAME" <<<"$shown" && grep -q "$program - " <<<"$shown" || fail "$program(1) shows: $shown"
    complaints=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$complaints" ] || fail "$program(1): groff says: $complaints"
    help=$(env -u DISPLAY "$root/usr/bin/$program" --help 2>&1)
    for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
        grep -qF -- "$option" <<<"$shown" || fail "$program(1) lacks $option, which --help names"
    done
done

# The bash completion loads with bash-completion and completes commands, options and films.
completion=$root/usr/share/bash-completion/completions/tarvik-cli
if [ -f /usr/share/bash-completion/bash_completion ]; then
    mkdir -p "$work/films/folder"
    touch "$work/films/film.mkv" "$work/films/notes.doc" "$work/films/speech.txt"
    completed=$(cd "$work/films" && bash --norc -c '
        source /usr/share/bash-completion/bash_completion || exit 1
        source "$1" || exit 1
        shift
        for line in "$@"; do
            COMP_LINE=$line COMP_POINT=${#line}
            read -ra COMP_WORDS <<<"$line"
            [[ $line == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMPREPLY=()
            _tarvik_cli tarvik-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
            printf "%s\n" "$(printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " ")"
        done' completion "$completion" "tarvik-cli sh" "tarvik-cli shift --la" "tarvik-cli load " \
        "tarvik-cli reload-txt film.mkv " "tarvik-cli analyse film.mkv --smooth=" "tarvik-cli balance x ")
    check_eq "completions" "$(printf '%s\n' "shift shots " "--layer " "film.mkv folder " "folder speech.txt " \
        "0 1 " "get put ")" "$completed"
else
    fail "bash-completion is not installed"
fi

# Both programs start from there, without a display and without the user's settings.
config=$work/config
mkdir -p "$config"
export TARVIK_CONFIG_DIR=$config
out=$(env -u DISPLAY "$bin/tarvik-cli" --help 2>/dev/null) || fail "tarvik-cli --help exited with $?"
grep -q "usage: tarvik-cli" <<<"$out" || fail "tarvik-cli --help printed on standard output: $out"
check_eq "tarvik-cli --version" "tarvik-cli $version" "$(env -u DISPLAY "$bin/tarvik-cli" --version 2>&1)"
check_eq "tarvik --version" "tarvik $version" "$(env -u DISPLAY QT_QPA_PLATFORM=xcb "$bin/tarvik" --version 2>&1)"

# ---- the unpacked editor under Xvfb: the home screen, then F1 for the help -----------------------
# xdg-open stands in for the desktop's viewer and notes what it was asked to open.
mkdir -p "$work/viewer"
cat >"$work/viewer/xdg-open" <<VIEWER
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
VIEWER
chmod +x "$work/viewer/xdg-open"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    fail "Xvfb did not start"
else
    export DISPLAY=":$(head -n1 "$work/display")"
    # No data folder of the system counts: the help must come from the unpacked tree itself.
    PATH="$work/viewer:$PATH" XDG_DATA_DIRS="$work/no-data" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
        "$bin/tarvik" >"$work/tarvik.log" 2>&1 &
    tarvik_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '塔维克时间轴' 2>/dev/null | head -n1)
    if [ -z "$window" ]; then
        fail "the installed editor showed no window; it said: $(cat "$work/tarvik.log")"
    else
        xdotool windowfocus --sync "$window" key F1 2>/dev/null
        for _ in $(seq 100); do
            [ -s "$work/opened" ] && break
            sleep 0.1
        done
        check_eq "the help document F1 opens" "file://$root/usr/share/tarvik/help/ReadMe.html" \
            "$(head -n1 "$work/opened" 2>/dev/null)"
        [ -e "$config/ReadMe.html" ] && fail "the help was written into the settings folder instead"
        kill -0 "$tarvik_pid" 2>/dev/null || fail "the editor ended; it said: $(cat "$work/tarvik.log")"
    fi
fi

[ "$failures" -eq 0 ] && echo "package test passed: $(basename "$deb")"
[ "$failures" -eq 0 ]
