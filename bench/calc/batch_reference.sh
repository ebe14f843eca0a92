#!/usr/bin/env bash
# Output of tenvara-compare --csv over the varied scenarios of scenarios.sh, to compare builds:
# a change to the engine must leave it byte for byte the same. Prints its checksum and how
# many rows failed with each error; keeps the output in the given file.
# Usage: bench/calc/batch_reference.sh [build-dir] [rows] [output-file]
#        (default: build 1000000 ./batch-reference.csv; the file is large, do not commit it)
set -euo pipefail
here=$(dirname "$0")
build=${1:-build}
rows=${2:-1000000}
output=${3:-batch-reference.csv}
program="$build/tenvara-compare"
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }

status=0
"$here/scenarios.sh" varied "$rows" | "$program" --csv > "$output" || status=$?
# Exit status 1 only says that some rows failed, which the varied scenarios make sure of.
[ "$status" -le 1 ] || { echo "$program failed with status $status" >&2; exit 1; }

sha256sum "$output"
# The comparison's own columns alone, which the all-costs columns beside them must never move:
# their checksum stays comparable with outputs that had no all-costs columns.
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) skip[i] = ($i ~ /^(ClosingCostsPercentage|SellingCostsPercentage|UpkeepPercentage|InvestmentReturnPercentage|ClosingCosts|UpkeepTotal|SellingCosts|ForgoneReturn|TotalPaidBuyAllCosts|AveragePaymentBuyAllCosts|TotalSavingsAllCosts|VerdictAllCosts)$/); last = NF }
  { line = ""; for (i = 1; i < last; i++) if (!skip[i]) line = line $i ","
    # Error, the last column, may hold quoted commas: kept whole.
    for (i = last; i <= NF; i++) line = line (i > last ? "," : "") $i
    print line }' "$output" | sha256sum | sed 's/-$/comparison columns/'
# The error is the last column; rows that computed leave it empty.
awk -F, 'NR > 1 { n++; e = $NF; if (e != "") { failed++; if (e ~ /^"/) e = "(a value that does not parse)"; kinds[e]++ } }
  END {
    printf "%d rows, %d computed, %d failed:\n", n, n - failed, failed
    for (k in kinds) printf "%8d  %s\n", kinds[k], k | "sort -k2"
  }' "$output"
