# What scripts/backup and scripts/restore share: the application folder, the
# journals of its databases, the sqlite3 shell's names for a database, and
# how a failure or a stop ends the script. Sourced by each, with `name` set to
# the script's name and `outcome` to what a failure leaves, for its messages.
#
# Sourced by the shell the user started, it runs the script's work in a child
# in a session of its own and waits: a stop (Ctrl+C, a closed terminal,
# SIGTERM) reaches this shell alone, which ends the work and everything it
# started, removes the folders the work made, and says what the stop
# left. The work sets no trap of its own: bash starts each command
# substitution with its shell's traps for a moment, and a trap run there fails
# to parse ("unexpected EOF while looking for matching `)'"), which would end
# the script without its message. This shell runs no command substitution
# until a stop is ignored.

# The script's own error output, which a stop's message reaches while the
# command running has its error output sent elsewhere.
exec {messages}>&2
say() { echo "$name: $*" >&"$messages"; }
fail() {
  say "$*; $outcome"
  exit 1
}

# What the work made that must go whatever ends it: each path noted in
# $state/made, and the archive named in $state/named (its device and inode,
# then its name) while it still is that archive; then the state folder.
clean_up() {
  local path id named
  [ -n "$state" ] || return 0
  if [ -f "$state/made" ]; then
    while IFS= read -r -d '' path; do rm -rf -- "$path"; done < "$state/made"
  fi
  if [ -f "$state/named" ]; then
    { IFS= read -r -d '' id && IFS= read -r -d '' named; } < "$state/named" || true
    [ "$(stat -c %d:%i -- "$named" 2>/dev/null)" != "$id" ] || rm -f -- "$named"
  fi
  rm -rf -- "$state"
}

# The work's end, by a stop or by itself: further signals would cut the
# cleaning short.
end_work() {
  local ended=$1 status=$2
  trap '' INT TERM HUP
  if [ "$ended" != itself ] && [ -n "$work" ]; then
    # Its session, or itself when it has not made its session yet.
    kill -KILL -- "-$work" 2>/dev/null || kill -KILL "$work" 2>/dev/null || true
    wait "$work" 2>/dev/null || true
  fi
  if [ "$ended" = itself ] && [ "$status" -gt 128 ]; then
    ended="signal $((status - 128))"
  fi
  if [ "$ended" != itself ]; then
    [ ! -f "$state/outcome" ] || read -r outcome < "$state/outcome" || true
    say "stopped by $ended; $outcome"
  fi
  clean_up
  exit "$status"
}

if [ -z "${PELMO_COPY_STATE:-}" ]; then
  state=
  work=
  trap 'end_work SIGINT 130' INT
  trap 'end_work SIGTERM 143' TERM
  trap 'end_work SIGHUP 129' HUP
  # Named before it is made, so that a stop that comes while mkdir runs
  # finds it. A folder of that name made earlier can only be one a script of
  # this shell's pid left: it is tried no further, and may go.
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    state="${TMPDIR:-/tmp}/pelmoravin-$name.$$.$RANDOM$RANDOM"
    mkdir -m 700 -- "$state" 2>/dev/null && break
    state=
  done
  if [ -z "$state" ]; then
    say "cannot write in the temporary folder ${TMPDIR:-/tmp}; $outcome"
    exit 1
  fi
  echo "$outcome" > "$state/outcome"
  PELMO_COPY_STATE=$state setsid "$BASH" "$0" "$@" &
  work=$!
  status=0
  wait "$work" || status=$?
  end_work itself "$status"
fi

# The work, from here on.
state=$PELMO_COPY_STATE
# A name of the work's own, for the folders it makes: ".pelmoravin-backup.…".
work_name=".${state##*/}"
# Makes a private folder of the work's, named after $work_name, which goes
# whatever ends the work: noted before it is made, so that no stop can come
# between. False when it cannot be made, or is there already.
make_folder() {
  printf '%s\0' "$1" >> "$state/made"
  mkdir -m 700 -- "$1" 2>/dev/null
}
# What a failure or a stop leaves from now on.
set_outcome() {
  outcome=$1
  echo "$outcome" > "$state/outcome"
}

# The first line a command wrote into $scratch/said that is not blank,
# without the sqlite3 shell's "Error: ".
said() {
  local line
  while IFS= read -r line && [ -z "$line" ]; do :; done < "$scratch/said"
  echo "${line#Error: }"
}

# The application folder, as scripts/install-home finds it: a relative
# PELMO_HOME is taken from the folder the script was started in.
app_folder() { realpath -m -- "${PELMO_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/pelmoravin}"; }

# A journal of a database (a rollback journal, or a write-ahead log and its
# index). None goes into a copy or comes out of one: beside a database of
# that name, SQLite would play it into the database at its next open.
is_journal() {
  case $1 in
    *.mdb-journal|*.mdb-wal|*.mdb-shm) return 0 ;;
  esac
  return 1
}

# The first journal found beside the database; false when there is none.
journal_of() {
  local suffix
  for suffix in -journal -wal -shm; do
    if [ -e "$1$suffix" ] || [ -L "$1$suffix" ]; then
      echo "$1$suffix"
      return 0
    fi
  done
  return 1
}

# The database as the sqlite3 shell opens it by URI, with mode "rw" or "ro":
# neither makes a file where there is none.
db_uri() {
  local path=${1//%/%25}
  path=${path//\?/%3f}
  path=${path//#/%23}
  echo "file:$path?mode=$2"
}

# Whether the database passes SQLite's integrity check, opened read-only;
# what the check said is in $scratch/said.
passes_integrity_check() {
  sqlite3 -bail "$(db_uri "$1" ro)" "PRAGMA integrity_check" > "$scratch/said" 2>&1 || return 1
  [ "$(cat "$scratch/said")" = ok ]
}

# A file name as one argument of a sqlite3 shell dot-command.
dot_argument() {
  local text=${1//\\/\\\\}
  echo "\"${text//\"/\\\"}\""
}
