# Sourced by scripts that need a scratch folder:
#
#   . "$top/scripts/work-dir.sh"
#   make_work_dir quillvane-something    # sets $work
#
# The folder is removed when the script ends well and kept, with its path
# printed, when it fails, so its logs can be read.

make_work_dir() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap 'if [ $? -eq 0 ]; then rm -rf "$work"; else echo "Kept $work" >&2; fi' EXIT
  trap 'exit 130' INT TERM
}
