/*
 * Compares the area tables with each other and with the files on disk, adding a line to one Report
 * for each mismatch instead of stopping at the first. AreaBaseCnf.json is read first because its
 * MaxIndex sets how many areas are visited; without it the check ends there. The name, chest and
 * build-order tables are read once, then each area's item file is held against them.
 */
#include "tools/estate/EstateChecker.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace brelm::estate {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool ReadJson(const fs::path& p, json& out, Report& r) {
  std::ifstream in(p);
  if (!in) {
    r.problems.push_back("missing " + p.string());
    return false;
  }
  try {
    out = json::parse(in);
  } catch (const std::exception& e) {
    r.problems.push_back("broken JSON " + p.string() + ": " + e.what());
    return false;
  }
  if (!out.is_array()) {
    r.problems.push_back(p.string() + " is not an array");
    return false;
  }
  return true;
}

// Gives one row per non-blank line, so row n - 1 belongs to area n and blank lines shift nothing.
// Empty cells are dropped: "a,,b," gives a and b.
std::vector<std::vector<std::string>> ReadNetwork(const fs::path& p, Report& r) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(p);
  if (!in) {
    r.problems.push_back("missing " + p.string());
    return rows;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> row;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ','))
      if (!cell.empty()) row.push_back(cell);
    rows.push_back(row);
  }
  return rows;
}

void Need(const fs::path& p, const std::string& what, Report& r) {
  if (!fs::exists(p)) r.problems.push_back(what + " missing: " + p.string());
}

}  // namespace

Report CheckEstate(const fs::path& root) {
  Report r;
  const fs::path area = root / "Assets/Config/JsonCnf/area";
  json base, names, boxes;
  if (!ReadJson(area / "AreaBaseCnf.json", base, r) || base.empty() || !base[0].contains("MaxIndex")) {
    r.problems.push_back("AreaBaseCnf.json names no MaxIndex");
    return r;
  }
  r.areas = base[0]["MaxIndex"].get<int>();
  // A missing or unparsable file leaves its table null, which iterates as empty and has size 0.
  // Each area whose item file loads then also reports a missing name or chest row.
  ReadJson(area / "AreaName.json", names, r);
  ReadJson(area / "AreaBox.json", boxes, r);
  const auto network = ReadNetwork(root / "Assets/Config/StringCNF/area/AreaNetwork.txt", r);
  for (int n = 1; n <= r.areas; ++n) {
    const std::string tag = "area " + std::to_string(n) + ": ";
    json rows;
    // Without its items an area has nothing to compare, so its remaining checks are skipped and it
    // adds nothing to the sums.
    if (!ReadJson(area / ("AreaCnf" + std::to_string(n) + ".json"), rows, r)) continue;
    std::set<std::string> pieces;
    for (size_t k = 0; k < rows.size(); ++k) {
      const json& row = rows[k];
      const std::string name = row.value("Name", "");
      const std::string icon = row.value("icon", "");
      const int cost = row.value("Cost", 0);
      ++r.items;
      r.stars += cost;
      // Items are numbered from 1 in file order: row 0 must carry AreaIndex 1.
      if (row.value("AreaIndex", 0) != int(k) + 1)
        r.problems.push_back(tag + "row " + std::to_string(k) + " carries item " + std::to_string(row.value("AreaIndex", 0)));
      if (cost < 1) r.problems.push_back(tag + "item " + std::to_string(k + 1) + " costs " + std::to_string(cost) + " stars");
      if (name.empty()) r.problems.push_back(tag + "item " + std::to_string(k + 1) + " names no piece");
      pieces.insert(name);
      Need(root / "Assets/HousePrefab" / ("House" + std::to_string(n)) / (name + ".prefab"), tag + "piece", r);
      Need(root / "Assets/UITexture/AreaIcon" / ("Area" + std::to_string(n)) / (icon + ".png"), tag + "icon", r);
    }
    Need(root / "Assets/HousePrefab" / ("House" + std::to_string(n)) / ("House" + std::to_string(n) + ".prefab"),
         tag + "house model", r);
    Need(root / "Assets/UITexture/area/map" / ("ui_map_" + std::to_string(n) + ".png"), tag + "map", r);
    if (size_t(n) > network.size()) {
      r.problems.push_back(tag + "no build order");
    } else {
      const auto& order = network[size_t(n - 1)];
      // The sets compare the names whatever their order, and the sizes catch repeats: A,B,B has
      // the same set as A,B but three entries against two.
      if (std::set<std::string>(order.begin(), order.end()) != pieces || order.size() != pieces.size())
        r.problems.push_back(tag + "the build order does not list the item pieces");
    }
    bool named = false;
    for (const json& row : names)
      if (row.value("Key", 0) == n) {
        named = true;
        if (row.value("UnlockNum", 0) != int(rows.size()))
          r.problems.push_back(tag + "UnlockNum " + std::to_string(row.value("UnlockNum", 0)) + " for " + std::to_string(rows.size()) + " items");
      }
    if (!named) r.problems.push_back(tag + "no name row");
    // Chests are matched by position, unlike the name rows, which are found by Key.
    if (size_t(n) > boxes.size()) {
      r.problems.push_back(tag + "no chest row");
      continue;
    }
    const json& chest = boxes[size_t(n - 1)];
    // An absent PropsClass, or one that is no array, counts as zero rewards.
    const size_t rewards = chest.contains("PropsClass") && chest["PropsClass"].is_array() ? chest["PropsClass"].size() : 0;
    if (rewards < 5) r.problems.push_back(tag + "chest holds " + std::to_string(rewards) + " rewards, fewer than five");
  }
  return r;
}

}  // namespace brelm::estate
