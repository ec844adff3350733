#!/usr/bin/env bash
# The type of saved orders compiled into a scratch MIME database, as the package's trigger does:
# the compiler must not complain, and the extension must reach the globs with the type.
# Usage: order_mime_type_test.sh MIME_XML
set -euo pipefail
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
db=$data/mime
mkdir -p "$db/packages"
cp "$1" "$db/packages/"
# In the search path, so that the compiler has nothing to say of a good file.
output=$(XDG_DATA_DIRS=$data update-mime-database "$db" 2>&1)
if [ -n "$output" ]; then
    echo "$output"
    exit 1
fi
grep -qx 'application/x-tessaroquint-order:\*\.tqz\.json' "$db/globs" || {
    echo "no glob *.tqz.json for application/x-tessaroquint-order in:"
    cat "$db/globs"
    exit 1
}
echo "*.tqz.json is application/x-tessaroquint-order"
