#!/usr/bin/env bash
# Scenarios for tenvara-compare --csv, written to standard output. The same arguments always
# give the same file (own random generator, no awk rand), so outputs can be compared across
# builds.
# Usage: bench/calc/scenarios.sh typical ROWS   ordinary scenarios (years 1 to 30, rates 3 to 12 %)
#        bench/calc/scenarios.sh varied ROWS    ROWS typical ones, then ROWS/5 with wide ranges
#                                               and extreme values that provoke every kind of
#                                               math error, then a fixed list of edge cases
set -euo pipefail
mode=${1:?typical or varied}
rows=${2:?number of rows}
case "$mode" in typical | varied) ;; *) echo "unknown mode $mode" >&2; exit 2 ;; esac

exec awk -v rows="$rows" -v mode="$mode" '
function typical(i) {
  printf "%d,%.1f,%d,%d,%d,%.3f,%d,%.1f,%.2f,%d\n", 500 + i % 1500, (i % 50) / 10, 100000 + (i % 400) * 1000,
         5 + i % 20, (i % 2) ? 30 : 15, 3 + (i % 900) / 100, 1 + i % 30, (i % 40) / 10, 0.5 + (i % 20) / 10, 10 + i % 30
}
# Park-Miller minimal standard generator: exact in doubles, the same in every awk.
function rnd() { seed = (seed * 48271) % 2147483647; return seed / 2147483647 }
function pick(list,    n, items) { n = split(list, items, " "); return items[1 + int(rnd() * n)] }
function uniform(lo, hi, decimals) { return sprintf("%." decimals "f", lo + rnd() * (hi - lo)) }
# A wide-range value, or with probability 1/4 one of the extreme ones.
function real(lo, hi, decimals) { return rnd() < 0.25 ? pick(reals) : uniform(lo, hi, decimals) }
function count(lo, hi, list) { return rnd() < 0.25 ? pick(list) : sprintf("%d", lo + int(rnd() * (hi - lo + 1))) }
function edge(    f) {
  f[1] = real(0, 5000, 2); f[2] = real(-10, 20, 1); f[3] = real(0, 3000000, 0); f[4] = real(-20, 120, 1)
  f[5] = count(-3, 60, terms); f[6] = real(-5, 40, 3); f[7] = count(-5, 70, years)
  f[8] = real(-15, 20, 1); f[9] = real(-1, 6, 2); f[10] = real(-10, 80, 0)
  # Now and then a text that does not parse.
  if (rnd() < 0.002) f[1 + int(rnd() * 10)] = pick("nan inf -inf abc 1e999 2.5.1 x7")
  printf "%s,%s,%s,%s,%s,%s,%s,%s,%s,%s\n", f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]
}
BEGIN {
  print "CurrentRent,AnnualRentIncrease,PurchasePrice,DownPaymentPercentage,TermInYears,InterestRate,YearsUntilSell,HomeAppreciationPercentage,PropertyTaxRate,IncomeTaxRate"
  for (i = 0; i < rows; i++) typical(i)
  if (mode != "varied") exit
  seed = 20040409
  # Zeros (0 ÷ 0, guards), tiny rates (1 + r == 1: division by zero), subnormals, values near
  # and at the double limit (overflow), rates below -1200 % (logarithm of a negative base).
  reals = "0 -0 1e-20 -1e-20 1e-18 1e-15 4.9e-324 1e-310 1e-300 100 33.3 -1300 -1200 -1199.99 1200 1e6 " \
          "1e100 -1e100 1e200 1e300 1e308 -1e308 1.7976931348623157e308 -1.7976931348623157e308"
  # Year counts: 0 (a month count of 0), negative, long enough for the e^88 cap, and beyond
  # the month range. Kept so that no row loops for millions of years.
  terms = "0 -1 1 2 100 1000 178956971 -178956971 2147483647 -2147483648"
  years = "0 -1 -2 1 100 1000 3000 178956971 -178956971 2147483647 -2147483648"
  for (i = 0; i < int(rows / 5); i++) edge()
  # The edge cases of the engine, on the calculator page defaults: column:value changes.
  split("750 2 150000 10 30 7.5 10 2 1 25", base, " ")
  n = split("7:0 5:0 4:33.3/7:0 6:-1300 6:1e-20 3:1.7976931348623157e308/4:-10 " \
            "1:1.7976931348623157e308 2:1e100 5:178956971 7:-178956971 7:-2147483648 " \
            "5:100/6:100/7:100 6:0 4:100 1:0/3:0 7:-2 7:40 7:1 " \
            "1:-1.2e307/3:1e308/4:100/7:1/8:-50/10:0", cases, " ")
  for (c = 1; c <= n; c++) {
    for (k = 1; k <= 10; k++) f[k] = base[k]
    m = split(cases[c], changes, "/")
    for (j = 1; j <= m; j++) { split(changes[j], kv, ":"); f[kv[1] + 0] = kv[2] }
    line = f[1]
    for (k = 2; k <= 10; k++) line = line "," f[k]
    print line
  }
}'
