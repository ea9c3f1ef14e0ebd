// Prints the estate checker's findings over an asset root and its sums; exit code 1 on problems.
#include <cstdio>

#include "tools/estate/EstateChecker.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: estate_check ASSET_ROOT\n");
    return 2;
  }
  const auto r = brelm::estate::CheckEstate(argv[1]);
  for (const auto& p : r.problems) std::printf("%s\n", p.c_str());
  std::printf("%d areas, %d items, %lld stars\n", r.areas, r.items, r.stars);
  return r.problems.empty() ? 0 : 1;
}
