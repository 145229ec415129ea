#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a user gets there: the desktop
# entry and the AppStream file pass their validators, the MIME entry compiles, the installed
# runner runs an installed example, and the installed window program, started offscreen,
# reads its captions from the installed catalogue in each language.
# Usage: CheckInstall.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null
share=$prefix/share
data=$share/lattisim

desktop-file-validate "$share/applications/org.lattisim.Lattisim.desktop"
# Also with the network: every address the file names must be real (it names none now).
appstreamcli validate --no-net "$share/metainfo/org.lattisim.Lattisim.metainfo.xml"
appstreamcli validate "$share/metainfo/org.lattisim.Lattisim.metainfo.xml"
update-mime-database "$share/mime" > /dev/null 2>&1 || fail "update-mime-database refused the MIME entry"
grep -q 'glob pattern="\*.mnt"' "$share/mime/application/x-lattisim-layout.xml" ||
    fail "no .mnt glob in the compiled MIME database"
grep -q 'glob pattern="\*.prb"' "$share/mime/application/x-lattisim-parameters.xml" ||
    fail "no .prb glob in the compiled MIME database"
for file in icons/hicolor/scalable/apps/org.lattisim.Lattisim.svg \
    icons/hicolor/48x48/apps/org.lattisim.Lattisim.png man/man1/lattisim-cli.1.gz \
    man/man1/lattisim.1.gz doc/lattisim/copyright doc/lattisim/changelog.gz; do
    [ -s "$share/$file" ] || fail "$file not installed"
done

# Nothing outside the prefix may stand in for its data.
export XDG_DATA_HOME=$work/no-data-home XDG_DATA_DIRS=$work/no-data-dirs
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset LC_ALL LC_MESSAGES
export LANG=C

summary=$("$prefix/bin/lattisim-cli" run --layout "$data/examples/pile.mnt" --seed 1 \
    --generations 40)
[[ $summary == "generations 40 time 8.0 "* ]] || fail "lattisim-cli printed: $summary"

# The title the window shows must be entry 200 of the catalogue that language installs.
CheckTitle() { # catalogue, then the program's arguments
    local catalogue=$1 expected output
    shift
    expected=$(sed -n 's/^S0200=//p' "$catalogue" | tr -d '\r')
    [ -n "$expected" ] || fail "no entry 200 in $catalogue"
    output=$("$prefix/bin/lattisim" "$@" --check)
    [ "$output" = "$(printf 'catalogue: %s\ntitle: %s' "$catalogue" "$expected")" ] ||
        fail "lattisim $* --check printed: $output"
}
CheckTitle "$data/Lattisim.ini"
CheckTitle "$data/lang/hu/Lattisim.ini" --lang hu
LANG=hu_HU.UTF-8 CheckTitle "$data/lang/hu/Lattisim.ini"
LC_ALL=C LANG=hu_HU.UTF-8 CheckTitle "$data/Lattisim.ini"
[ "$(sed -n 's/^S0200=//p' "$data/Lattisim.ini")" != \
    "$(sed -n 's/^S0200=//p' "$data/lang/hu/Lattisim.ini")" ] ||
    fail "the two catalogues give the same title, so the language checks prove nothing"

# An unknown language and a missing catalogue are refused with a reason.
if "$prefix/bin/lattisim" --lang xx --check > /dev/null 2> "$work/err"; then
    fail "--lang xx was accepted"
fi
grep -q "no catalogue for the language 'xx'" "$work/err" || fail "--lang xx said: $(cat "$work/err")"
mkdir "$work/bare"
cp "$prefix/bin/lattisim" "$work/bare/"
if "$work/bare/lattisim" --check > /dev/null 2> "$work/err"; then
    fail "started without a catalogue"
fi
grep -q "cannot find the catalogue Lattisim.ini" "$work/err" ||
    fail "without a catalogue it said: $(cat "$work/err")"
echo "installed programs, data and desktop files checked in $prefix"
