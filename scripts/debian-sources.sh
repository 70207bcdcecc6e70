#!/usr/bin/env bash
# debian-sources.sh -- the one routine that fetches Debian's source packages
# for the libraries the Windows and browser builds make from source.
#
# Sourced, not run:  . scripts/debian-sources.sh
#   debian_sources_setup <work dir> <apt dir> <log file>
#   fetch_sources <source package>[=version | /suite]...   (into the work dir)
#   source_tree <source package> <upstream version>        (prints the tree)
#   library_cache <name> <versions>   (the cache folders of a prefix built once)
#
# Sources come from `apt-get source` with a deb-src entry for the archive the
# machine already uses, kept in an apt directory of our own: the machine's
# apt sources and lists are never touched.

# Every Debian "deb" entry of the machine's own lists (one-line and deb822
# forms) becomes a "deb-src" entry of the same URI, suite and components.
debian_source_entries() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'function flush() {
           if (types ~ /(^| )deb( |$)/ && uris != "" && enabled != "no") {
             n = split(uris, u, " "); m = split(suites, s, " ")
             for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
               printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), u[i], s[j], comps
           }
           types = uris = suites = comps = key = enabled = ""
         }
         /^[[:space:]]*$/ { flush(); next }
         /^#/ { next }
         { field = tolower($1); sub(/^[^:]*:[[:space:]]*/, "") }
         field == "types:" { types = $0 } field == "uris:" { uris = $0 }
         field == "suites:" { suites = $0 } field == "components:" { comps = $0 }
         field == "signed-by:" { key = $0 } field == "enabled:" { enabled = $0 }
         END { flush() }' "$f"
  done
}

debian_suite() {  # the machine's release, e.g. bookworm
  (. /etc/os-release && echo "$VERSION_CODENAME")
}

# debian_sources_setup <work dir> <apt dir> <log file>: the deb-src list and
# a fresh index in the apt dir. Each build keeps its own apt dir, so two
# builds fetching at once never share an index.
debian_sources_setup() {
  DS_WORK=$1
  DS_APTDIR=$2
  DS_LOG=$3
  mkdir -p "$DS_WORK" "$DS_APTDIR/lists/partial" "$DS_APTDIR/cache/archives/partial" \
           "$DS_APTDIR/sources.list.d" "$(dirname "$DS_LOG")"
  rm -f "$DS_APTDIR/sources.list.d/"*
  debian_source_entries | grep -E '/debian(-security)?/? ' > "$DS_APTDIR/sources.list" || true
  if [ ! -s "$DS_APTDIR/sources.list" ]; then
    echo "debian-sources: no Debian archive found in /etc/apt/sources.list*" >&2
    return 1
  fi
  DS_APT_OPTS=(-o "Dir::Etc::SourceList=$DS_APTDIR/sources.list"
               -o "Dir::Etc::SourceParts=$DS_APTDIR/sources.list.d"
               -o "Dir::State::Lists=$DS_APTDIR/lists"
               -o "Dir::Cache=$DS_APTDIR/cache"
               -o "APT::Sandbox::User=$(id -un)"
               -o "Debug::NoLocking=1")
  debian_sources_update
}

debian_sources_update() {
  apt-get "${DS_APT_OPTS[@]}" update >> "$DS_LOG" 2>&1 || { tail -20 "$DS_LOG" >&2; return 1; }
}

# debian_sources_add_suite <suite>: also fetch from another suite of the same
# archive (for a tarball the machine's own suite has lost).
debian_sources_add_suite() {
  sed -n "s/ $(debian_suite) main/ $1 main/p" "$DS_APTDIR/sources.list" | head -1 \
    > "$DS_APTDIR/sources.list.d/fallback.list"
  debian_sources_update
}

fetch_sources() {  # fetch_sources <source package>[=version | /suite]...
  (cd "$DS_WORK" && apt-get "${DS_APT_OPTS[@]}" source --only-source "$@") >> "$DS_LOG" 2>&1
}

# The unpacked tree of an upstream version, or a loud failure when the archive
# carries another one than the Linux build uses.
source_tree() {  # source_tree <source package> <upstream version>
  local dir
  dir=$(find "$DS_WORK" -maxdepth 1 -type d -name "$1-$2*" | head -1)
  if [ -z "$dir" ]; then
    echo "debian-sources: the archive has no $1 $2 (found: $(ls "$DS_WORK" | grep "^$1-" | tr '\n' ' '))" >&2
    exit 1
  fi
  echo "$dir"
}

# library_cache <name> <versions>: the cache folders of one library prefix
# built once (CACHE, PREFIX, WORK, LOGS). When the prefix's stamp is there it
# prints the prefix and ends the calling script at once.
library_cache() {
  CACHE=${VEXMORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vexmora}
  PREFIX=$CACHE/$1-$2
  if [ -f "$PREFIX/.complete" ]; then
    echo "$PREFIX"
    exit 0
  fi
  WORK=$CACHE/$1-work-$2
  LOGS=$PREFIX/logs
  mkdir -p "$WORK" "$LOGS"
}
