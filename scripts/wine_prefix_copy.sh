# Sourced by the scripts that give a run a Wine prefix of its own.
#
# zud_copy_prefix <from> <to>: a copy of a made prefix that costs a few
# megabytes instead of 700. Wine's programs, libraries and tables are hard
# links to the prefix copied from: nothing writes them once a prefix is
# made, as long as the copy keeps its .update-timestamp, so that wineboot
# does not install them again over the shared files. Everything else, the
# registry files among them (Wine writes a linked registry file in place),
# is a file of the copy's own. Where links cannot be made (another
# filesystem), the copy is a whole one.
zud_copy_prefix() {
  local from=$1 to=$2 file
  rm -rf "$to"
  mkdir -p "$(dirname "$to")"
  if ! cp -a -l "$from" "$to" 2>/dev/null; then
    rm -rf "$to"
    cp -a "$from" "$to"
    return
  fi
  find "$to" -type f -links +1 ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.nls' \
    -o -iname '*.drv' -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.msstyles' \) -print0 |
    while IFS= read -r -d '' file; do
      cp -p "$file" "$file.own" && mv -f "$file.own" "$file"
    done
}
