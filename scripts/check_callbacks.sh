#!/usr/bin/env bash
# The callback check: every callback of a services record (a struct or
# class named ...Host, ...Services, ...Hooks or ...Callbacks) is bound by
# the program's own code, or listed in scripts/callbacks_allowed.txt with
# the reason its empty default is what the program wants.
# scripts/callbacks_pending.txt lists the callbacks the builder does not
# bind yet (work still open): a new unbound callback fails the check, and
# so does a pending one that got bound, until it leaves the list.
# The tool of the shared workspace is used when it is there, else the copy
# in scripts/.
set -euo pipefail
cd "$(dirname "$0")/.."
TOOL=../shared/tools/unbound_hooks.py
[[ -f $TOOL ]] || TOOL=scripts/unbound_hooks.py
LIST=$(mktemp)
trap 'rm -f "$LIST"' EXIT
cat scripts/callbacks_allowed.txt scripts/callbacks_pending.txt >"$LIST"
echo "== callback check ($TOOL)"
python3 "$TOOL" . --allow "$LIST"
