#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and uses it as an installed system would: the programs
# from bin, the price list from share/tessaroquint, and for the windows what the desktop entries name.
# The programs look for the installed price list under the real prefix, so --data points them into
# the DESTDIR.
set -euo pipefail
cmake=$1 build=$2 prefix=$3 version=$4 app_id=$5 gui=$6

destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

DESTDIR="$destdir" "$cmake" --install "$build" >/dev/null
root=$destdir$prefix
data=$root/share/tessaroquint/Tessaroquint.DAT
[ -f "$data" ] || { echo "FAIL: no price list at $data" >&2; exit 1; }

programs=(tessaroquint-quote tessaroquint-cenik)
[ "$gui" = gui ] && programs+=(tessaroquint tessaroquint-konfigurace)
for program in "${programs[@]}"; do
    answer=$("$root/bin/$program" --version) || fail "$program --version exits $?"
    [ "$answer" = "$program $version" ] || fail "$program --version says '$answer'"
    page=$root/share/man/man1/$program.1.gz
    if ! gzip -t "$page" 2>/dev/null; then
        fail "no manual page $page"
    elif ! zcat "$page" | grep -q "^\.TH \"\?${program^^}\"\? .*$version"; then
        fail "manual page of $program does not name it and version $version"
    fi
done

# The first order of the README's example, priced by the installed program on the installed list.
order='{"X": 10, "Y": 8, "Pocet": 20, "Deska": "Oboustranna", "PovrchovaUprava": "Cinovani", "Maska": "Smaskou", "TypVrtani": "StrojneVrtana", "TypPredlohy": "Eagle"}'
answer=$("$root/bin/tessaroquint-quote" --data "$data" <<<"$order") || fail "tessaroquint-quote exits $?"
grep -q '"Cena": "384.00".*"CenaCelkem": "7862.00"' <<<"$answer" \
    || fail "installed tessaroquint-quote prices the order as: $answer"

# The package carries the price list without the firm's purchase prices.
"$root/bin/tessaroquint-cenik" check --public "$data" \
    || fail "tessaroquint-cenik check --public finds faults or purchase prices in $data"

# Where an installed program looks for its list: beside itself, then the firm's own list in
# /etc/tessaroquint, then the package's. Seen in a private mount namespace in which /etc and
# /usr/share are overlays over the real ones, so that nothing outside the test changes. Three lists
# that differ in the VAT rate of boards tell by the total which one was read.
total() { sed -n 's/.*"CenaCelkem": "\([^"]*\)".*/\1/p'; }
if [ "$prefix" != /usr ]; then
    echo "look-up order not checked: the prefix is $prefix, not /usr"
elif ! unshare -rm true 2>/dev/null; then
    echo "look-up order not checked: no user and mount namespaces here"
else
    ns=$destdir/ns
    mkdir -p "$ns"/{etc,etc-work,share,share-work,beside}
    sed '8124s/^21/0/' "$data" >"$ns/firm.DAT"
    sed '8124s/^21/10/' "$data" >"$ns/beside/Tessaroquint.DAT"
    cp "$root/bin/tessaroquint-quote" "$ns/beside/"
    declare -A expected
    for list in package:"$data" firm:"$ns/firm.DAT" beside:"$ns/beside/Tessaroquint.DAT"; do
        expected[${list%%:*}]=$("$root/bin/tessaroquint-quote" --data "${list#*:}" <<<"$order" | total)
    done
    [ "${expected[package]}" != "${expected[firm]}" ] && [ "${expected[firm]}" != "${expected[beside]}" ] \
        || fail "the three lists price the order alike: ${expected[*]}"
    seen=$(ns="$ns" root="$root" data="$data" order="$order" unshare -rm bash -euc '
        mount -t overlay overlay -o "lowerdir=/etc,upperdir=$ns/etc,workdir=$ns/etc-work" /etc
        mount -t overlay overlay \
            -o "lowerdir=/usr/share,upperdir=$ns/share,workdir=$ns/share-work" /usr/share
        mkdir -p /etc/tessaroquint /usr/share/tessaroquint
        price() { "$1" <<<"$order" | sed -n "s/.*\"CenaCelkem\": \"\([^\"]*\)\".*/\1/p"; }
        cp "$data" /usr/share/tessaroquint/Tessaroquint.DAT
        echo "package $(price "$root/bin/tessaroquint-quote")"
        cp "$ns/firm.DAT" /etc/tessaroquint/Tessaroquint.DAT
        echo "firm $(price "$root/bin/tessaroquint-quote")"
        echo "beside $(price "$ns/beside/tessaroquint-quote")"
        rm /etc/tessaroquint/Tessaroquint.DAT
        echo "package $(price "$root/bin/tessaroquint-quote")"
        # A firm'"'"'s list that is there but cannot be read is an error naming it, not the package'"'"'s.
        ln -s "$ns/moved.DAT" /etc/tessaroquint/Tessaroquint.DAT
        if said=$("$root/bin/tessaroquint-quote" <<<"$order" 2>&1); then
            echo "dangling link priced: $said"
        elif [[ $said == *"/etc/tessaroquint/Tessaroquint.DAT: "* ]]; then
            echo "dangling link named"
        else
            echo "dangling link: $said"
        fi
    ') || fail "the look-up in a mount namespace failed: $seen"
    wanted="package ${expected[package]}
firm ${expected[firm]}
beside ${expected[beside]}
package ${expected[package]}
dangling link named"
    [ "$seen" = "$wanted" ] || fail "look-up order: got
$seen
wanted
$wanted"
fi

if [ "$gui" = gui ]; then
    icons=$root/share/icons/hicolor
    for entry in "$root/share/applications/$app_id.desktop" \
        "$root/share/applications/$app_id.konfigurace.desktop"; do
        [ -f "$entry" ] || { fail "no desktop entry $entry"; continue; }
        exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
        [ -x "$root/bin/$exec_program" ] || fail "$entry starts '$exec_program', not installed in bin"
        icon=$(sed -n 's/^Icon=//p' "$entry")
        [ -f "$icons/scalable/apps/$icon.svg" ] || fail "$entry names icon '$icon', not installed"
    done
    for size in 16 22 24 32 48 64 128 256; do
        picture=$icons/${size}x$size/apps/$app_id.png
        # Width and height are the two big-endian words at byte 16 of a PNG.
        measured=$(od -An -tu1 -j16 -N8 "$picture" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
        [ "$measured" = "${size}x$size" ] || fail "$picture is '$measured', not ${size}x$size"
    done
    # The metadata, its desktop entry and its icon as the installed tree holds them together.
    appstreamcli validate-tree --no-net "$destdir" >"$destdir/validate-tree.log" 2>&1 \
        || { cat "$destdir/validate-tree.log" >&2; fail "appstreamcli validate-tree"; }
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed programs, price list, manual pages and desktop files in order under $prefix"
