# Shared helpers of the comparison scripts that time whole processes (sourced,
# not run). Ours and the peer run round by round, one after the other, so both
# see the same load and cache; each run is timed by /usr/bin/time.
#
#   for ((r = 0; r < RUNS; r++)); do
#     timed "$WORK/ours.times" "$WORK/ours.out" ours ...
#     timed "$WORK/peer.times" "$WORK/peer.out" peer ...
#   done
#   report ours "$WORK/ours.times"; report peer "$WORK/peer.times"
#   ratios "$WORK/ours.times" "$WORK/peer.times"

# timed TIMES OUT CMD...: runs CMD once with its standard output in OUT and
# appends "wall user system maxrss" (seconds, seconds, seconds, KiB) to TIMES.
timed() {
  local times=$1 out=$2; shift 2
  local t; t=$(mktemp)
  /usr/bin/time -f '%e %U %S %M' -o "$t" "$@" >"$out"
  tail -1 "$t" >>"$times"
  rm -f "$t"
}
# medians TIMES: "wall cpu rss" — the medians over the rounds of the wall
# time (s), the CPU time user + system (s) and the peak resident memory (MiB).
medians() {
  local col
  for col in 1 2 3; do
    awk -v c="$col" '{ v = (c == 1) ? $1 : (c == 2) ? $2 + $3 : $4 / 1024; print v }' "$1" | sort -g |
      awk '{ a[NR] = $1 } END { printf "%s ", (NR ? a[int((NR + 1) / 2)] : 0) }'
  done
  echo
}
# report NAME TIMES: one line with the medians of NAME's rounds.
report() {
  read -r wall cpu rss < <(medians "$2")
  printf '%-22s wall %6.3f s   CPU %6.3f s   max RSS %7.1f MiB   (median of %d rounds)\n' \
    "$1" "$wall" "$cpu" "$rss" "$(wc -l <"$2")"
}
# ratios OURS PEER: ours / peer for wall, CPU and max RSS (below 1: ours uses less).
ratios() {
  local ow oc orss pw pc prss
  read -r ow oc orss < <(medians "$1")
  read -r pw pc prss < <(medians "$2")
  awk -v ow="$ow" -v oc="$oc" -v ors="$orss" -v pw="$pw" -v pc="$pc" -v pr="$prss" 'BEGIN {
    printf "ratio ours/peer        wall %.3g   CPU %.3g   max RSS %.3g\n",
      ow / (pw > 0 ? pw : 0.001), oc / (pc > 0 ? pc : 0.001), ors / (pr > 0 ? pr : 0.001) }'
}
