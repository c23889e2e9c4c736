# Sourced by the measuring scripts. allowed_cores N prints the first N cores (comma-separated)
# that this shell may run on (its CPU mask, as taskset or a container set it), so a run pinned to
# them never asks for a core the caller was not given.
allowed_cores() {
  local want=$1 list
  list=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
  awk -v want="$want" -v list="$list" 'BEGIN {
    n = split(list, parts, ",")
    out = ""; got = 0
    for (i = 1; i <= n && got < want; i++) {
      if (split(parts[i], ends, "-") == 1) ends[2] = ends[1]
      for (c = ends[1] + 0; c <= ends[2] + 0 && got < want; c++) { out = out (got ? "," : "") c; got++ }
    }
    if (got < want) { print "only " got " cores are allowed (" list "), " want " wanted" > "/dev/stderr"; exit 1 }
    print out
  }'
}
