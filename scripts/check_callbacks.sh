#!/usr/bin/env bash
# The reach checks of the builder's code.
#
# The callback check: every callback of a services record (a struct or
# class named ...Host, ...Services, ...Hooks or ...Callbacks) is bound by
# code that a program reaches, or listed in scripts/callbacks_allowed.txt
# with the reason its empty default is what the program wants; an
# allowed callback that got bound fails the check until its line goes.
#
# The unreached check: every function of the programs' own folders is
# reached from a program's entry (by name, through other reached
# functions), or listed in scripts/unreached_allowed.txt with its reason;
# a listed function that got reached or went away fails the check until
# its line goes.
#
# The tool of the shared workspace is used when it is there, else the copy
# in scripts/.
set -euo pipefail
cd "$(dirname "$0")/.."
TOOL=../shared/tools/unbound_hooks.py
[[ -f $TOOL ]] || TOOL=scripts/unbound_hooks.py
echo "== callback check ($TOOL)"
status=0
python3 "$TOOL" . --allow scripts/callbacks_allowed.txt || status=1
FOLDERS=(project buildengine uninstaller runtime viewer retvue ui/main ui/panels ui/controls)
UNDER=()
for f in "${FOLDERS[@]}"; do UNDER+=(--under "$f"); done
echo "== unreached check (${FOLDERS[*]})"
python3 "$TOOL" . --unreached "${UNDER[@]}" --allow scripts/unreached_allowed.txt || status=1
exit $status
