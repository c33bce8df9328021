# What scripts/backup and scripts/restore share: the application folder, the
# journals of its databases, the sqlite3 shell's names for a database, and
# how a failure or a stop ends the script. Sourced by each, with `name` set to
# the script's name and `outcome` to what a failure leaves, for its messages;
# each sets `scratch`, a folder of its own for what the commands say, and
# cleans up on EXIT.

# The script's own error output, which a stop's message reaches while the
# command running has its error output sent elsewhere.
exec {messages}>&2
say() { echo "$name: $*" >&"$messages"; }
fail() {
  say "$*; $outcome"
  exit 1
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

# A file name as one argument of a sqlite3 shell dot-command.
dot_argument() {
  local text=${1//\\/\\\\}
  echo "\"${text//\"/\\\"}\""
}

# Runs a command in the background and waits for it, so that a signal sent to
# this script alone is met at once, not when the command has finished; the
# command itself ignores Ctrl+C, as a background command does, and the stop
# ends it.
child=
run() {
  local status=0
  "$@" &
  child=$!
  wait "$child" || status=$?
  child=
  return "$status"
}

# A stop (Ctrl+C, a closed terminal, SIGTERM) ends the running command, then
# the script with the signal's status, after the message; the EXIT trap
# cleans up. Further signals would cut the cleaning short.
stop() {
  trap '' INT TERM HUP
  say "stopped by $1; $outcome"
  if [ -n "$child" ]; then
    kill -TERM "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  exit "$2"
}
trap 'stop SIGINT 130' INT
trap 'stop SIGTERM 143' TERM
trap 'stop SIGHUP 129' HUP
