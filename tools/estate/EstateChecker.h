#pragma once
// Checks the estate's tables under an asset root ("<root>/Assets/..."): one item file per area,
// every piece template, item icon and area map they name, a build order per area listing the
// same pieces, an area-name row per area counting its items, a chest of at least five rewards
// per area, and costs of at least one star. Answers one line per problem, none when sound.
#include <filesystem>
#include <string>
#include <vector>

namespace brelm::estate {

struct Report {
  std::vector<std::string> problems;
  int areas = 0;
  int items = 0;
  long long stars = 0;  // the stars the whole estate costs
};

Report CheckEstate(const std::filesystem::path& assetRoot);

}  // namespace brelm::estate
