# Round-by-round timing for the storage comparisons (sourced, not run).
# Each command runs as a whole process under /usr/bin/time; ours and the
# peers take turns round by round, so that a change of load on a shared
# machine hits them alike.
#   timed NAME OUT CMD...   runs CMD once, standard output to OUT, and notes
#                           its wall time, CPU time (user + system) and peak
#                           memory (max RSS) under NAME in $WORK/times
#   report NAME...          per NAME: the best wall and CPU time of its rounds
#                           and its largest peak memory
#   ratio_of A B FIELD      A's best FIELD (wall|cpu|rss) over B's
need_tool time time
timed() {
  local name=$1 out=$2
  shift 2
  /usr/bin/time -f "%e %U %S %M" -o "$WORK/time.last" "$@" >"$out"
  read -r wall user sys rss <"$WORK/time.last"
  echo "$name $wall $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }') $rss" >>"$WORK/times"
}
best_of() { # NAME FIELD(2 wall, 3 cpu, 4 rss): min of wall and cpu, max of rss
  awk -v n="$1" -v f="$2" '$1 == n { v = $f + 0; if (f == 4) { if (v > b) b = v } else if (b == "" || v < b) b = v }
    END { print b }' "$WORK/times"
}
report() {
  printf '%-16s %10s %10s %12s\n' "" "wall s" "cpu s" "max RSS MiB"
  for name in "$@"; do
    printf '%-16s %10s %10s %12s\n' "$name" "$(best_of "$name" 2)" "$(best_of "$name" 3)" \
      "$(awk -v k="$(best_of "$name" 4)" 'BEGIN { printf "%.1f", k / 1024 }')"
  done
}
ratio_of() {
  local col
  case $3 in wall) col=2 ;; cpu) col=3 ;; rss) col=4 ;; esac
  awk -v a="$(best_of "$1" $col)" -v b="$(best_of "$2" $col)" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'
}
