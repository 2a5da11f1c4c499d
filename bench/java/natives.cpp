// Puts the rows that Natives.java measures into the table.

#include <cstdio>

#include "bench/harness.h"

namespace vornik::bench {
namespace {

VORNIK_BENCHMARKS(java) {
  // The list holds words from the rows' names, so the Java program starts only when the filter
  // could match one. report still filters row by row.
  if (!table.wants("native empty lnxadd lnxsub lnxmul lnxdiv lnxrou ldxadm ldxads ldxldd ldxnxd ldxdts ldxstd lnxcpn "
                   "lnxnfn, four threads, "
                   "shared, processor time"))
    return;
  FILE* rows = popen(VORNIK_JAVA_BENCHMARK, "r");
  char name[80];
  char peer[80];
  double goal = 0;
  double ours = 0;
  double theirs = 0;
  // 79 characters leave room for the terminator. Reading stops at the end or at the first line
  // without all five fields.
  while (std::fscanf(rows, " %79[^\t]\t%79[^\t]\t%lf %lf %lf", name, peer, &goal, &ours, &theirs) == 5) {
    table.report({name, peer, goal}, ours, theirs);
  }
  pclose(rows);
}

}  // namespace
}  // namespace vornik::bench
