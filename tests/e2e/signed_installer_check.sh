#!/bin/sh
# A signed installer, end to end: the demo package packed by mksetup.exe, signed by osslsigncode
# with a test certificate made here, verified; cabx.exe and mksetup.exe inspect read it as they
# read the unsigned one; both installers, walked by the demo walker under Wine, install with
# byte-identical logs; a changed payload byte fails the signature (the payload is covered). An
# installer with a data file beside it (its size and SHA-256 in the signed payload) is signed,
# verified and installed the same way.
#
# usage: signed_installer_check.sh <wine runner> <bin folder> <demo package> <work folder>
# WINEPREFIX names the prefix the installers run in.
set -u
runner=$1 bin=$2 package=$3 work=$4

fail() { echo "FAILED: $*"; exit 1; }
windows() { printf 'Z:%s' "$1" | tr / '\\'; }

rm -rf "$work" && mkdir -p "$work" || exit 1
work=$(cd "$work" && pwd)
cd "$work" || exit 1

openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
    -subj "/CN=Zel Test Publisher" >/dev/null 2>&1 || fail "openssl could not make a certificate"
"$runner" "$bin/mksetup.exe" -o unsigned.exe --stub "$(windows "$bin/setup-stub.exe")" "$(windows "$package")" ||
    fail "mksetup.exe"
[ $(($(wc -c <unsigned.exe) % 8)) -eq 0 ] || fail "the installer's length is no multiple of 8"
osslsigncode sign -certs cert.pem -key key.pem -n "Zel Test" -in unsigned.exe -out signed.exe >/dev/null ||
    fail "osslsigncode sign"
osslsigncode verify -CAfile cert.pem -in signed.exe >verify.txt 2>&1 || { cat verify.txt; fail "verify"; }
[ $(wc -c <signed.exe) -gt $(wc -c <unsigned.exe) ] || fail "signing added nothing"

# Slices just larger than the stub: setup.exe holds the start of the payload, a data file the rest.
slice=$(( ($(wc -c <"$bin/setup-stub.exe") + 131072) / 1024 ))K
"$runner" "$bin/mksetup.exe" -o sliced.exe --slice-size "$slice" --stub "$(windows "$bin/setup-stub.exe")" \
    "$(windows "$package")" || fail "mksetup.exe --slice-size $slice"
[ -f sliced-01.bin ] || fail "no data file beside sliced.exe"
osslsigncode sign -certs cert.pem -key key.pem -n "Zel Test" -in sliced.exe -out sliced-signed.exe >/dev/null ||
    fail "osslsigncode sign sliced.exe"
osslsigncode verify -CAfile cert.pem -in sliced-signed.exe >verify.txt 2>&1 || { cat verify.txt; fail "verify sliced"; }

for tool in "cabx.exe test" "mksetup.exe inspect"; do
    set -- $tool
    "$runner" "$bin/$1" "$2" unsigned.exe | sed 's/^unsigned.exe/FILE/' >unsigned.txt || fail "$tool unsigned.exe"
    "$runner" "$bin/$1" "$2" signed.exe | sed 's/^signed.exe/FILE/' >signed.txt || fail "$tool signed.exe"
    cmp -s unsigned.txt signed.txt || { diff unsigned.txt signed.txt; fail "$tool reads the two differently"; }
done

game="$WINEPREFIX/drive_c/Games/Zel Demo Game"
for installer in unsigned signed sliced-signed; do
    rm -rf "$game"
    mkdir -p "pictures-$installer"
    DEMO_GAME_EXIT=1 "$runner" "$bin/demo-walker.exe" "$(windows "$work/$installer.exe")" \
        "$(windows "$work/pictures-$installer")" >"walk-$installer.txt" 2>&1 || {
        cat "walk-$installer.txt"
        fail "the $installer installer did not complete"
    }
    # The first install makes the registry keys and logs them as its own; the later ones find
    # them there and do not: the rest of the logs must agree.
    grep -v '<CreatedRegKey>' "$game/install.log" >"$installer.log" || fail "no install log from the $installer installer"
done
rm -rf "$game"
for installer in signed sliced-signed; do
    cmp -s unsigned.log $installer.log || { diff unsigned.log $installer.log; fail "the $installer install log differs"; }
done

cp signed.exe changed.exe
size=$(wc -c <unsigned.exe)
printf 'X' | dd of=changed.exe bs=1 seek=$((size - 100)) conv=notrunc 2>/dev/null
if osslsigncode verify -CAfile cert.pem -in changed.exe >/dev/null 2>&1; then
    fail "a changed payload byte still verifies"
fi
echo "signed installers, single and with a data file: verified, read and installed as the unsigned one"
