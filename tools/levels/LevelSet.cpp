/*
 * Turns level and catalogue JSON into the plain structures that the checker and the solver work
 * on. Catalogue reading gives up at the first fault and returns nullopt, while a level pair comes
 * back even when a file fails, with the reason stored in it. Building a model joins a pair with
 * the catalogue: usable cell values are looked up and unfolded into tile spots. No state is kept
 * between calls, and covering between layers is worked out separately, from cell and layer numbers
 * alone.
 */
#include "tools/levels/LevelSet.h"

#include <fstream>
#include <sstream>

namespace brelm::levels {

using nlohmann::json;

std::vector<int> LevelSet::MatchFaces() {
  std::vector<int> f;
  for (int id = 1001; id <= 1015; ++id) f.push_back(id);
  return f;
}

std::vector<int> LevelSet::CollectFaces() { return {2001, 2002, 2003, 2004}; }

std::optional<std::map<int, TileType>> LevelSet::ReadCatalogue(const json& doc,
                                                               std::string* error) {
  // Lets a check report and leave in one statement; error may be null, and then the reason is
  // dropped.
  auto fail = [&](std::string why) -> std::optional<std::map<int, TileType>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!doc.is_object() || !doc.contains("tiles") || !doc["tiles"].is_array())
    return fail("the catalogue has no \"tiles\" list");
  std::map<int, TileType> out;
  for (const json& tile : doc["tiles"]) {
    if (!tile.is_object() || !tile.contains("id") || !tile["id"].is_number_integer())
      return fail("a catalogue tile has no integer \"id\"");
    // A tile without usable properties keeps the defaults and is one single tile. Ranges are not
    // checked here but in LevelChecker::CheckCatalogue.
    TileType t;
    if (tile.contains("properties") && tile["properties"].is_array())
      for (const json& p : tile["properties"]) {
        if (!p.is_object() || !p.contains("value") || !p["value"].is_number_integer()) continue;
        const std::string name = p.value("name", "");
        if (name == "type") t.type = p["value"].get<int>();
        if (name == "num") t.num = p["value"].get<int>();
      }
    const int id = tile["id"].get<int>();
    if (out.count(id)) return fail("catalogue id " + std::to_string(id) + " appears twice");
    out[id] = t;
  }
  return out;
}

namespace {
bool ReadJson(const std::filesystem::path& p, nlohmann::ordered_json& out, std::string& error) {
  std::ifstream in(p);
  if (!in) {
    error = "cannot open " + p.string();
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // parse() throws on malformed text, an empty file included. Turning that into a message lets
  // ReadAll carry on with the other levels.
  try {
    out = nlohmann::ordered_json::parse(ss.str());
  } catch (const std::exception& e) {
    error = p.string() + " is not JSON: " + e.what();
    return false;
  }
  return true;
}
}  // namespace

std::optional<std::map<int, TileType>> LevelSet::ReadCatalogueFile(const std::filesystem::path& p,
                                                                   std::string* error) {
  nlohmann::ordered_json doc;
  std::string why;
  if (!ReadJson(p, doc, why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  // ReadCatalogue takes the plain json type while ReadJson fills an ordered_json, so the document
  // is converted through its text.
  return ReadCatalogue(json::parse(doc.dump()), error);
}

LevelFiles LevelSet::ReadPair(const std::filesystem::path& layout,
                              const std::filesystem::path& info, std::string name) {
  LevelFiles f;
  f.name = std::move(name);
  f.layoutPath = layout.string();
  f.infoPath = info.string();
  std::string error;
  // The || stops at the first failure: when the layout fails, info is not opened and stays null,
  // and readError names the layout alone.
  if (!ReadJson(layout, f.layout, error) || !ReadJson(info, f.info, error)) f.readError = error;
  return f;
}

std::vector<LevelFiles> LevelSet::ReadAll(const std::filesystem::path& dir) {
  std::vector<LevelFiles> all;
  // A missing file does not shorten the list; it leaves an entry with readError set. The result
  // has 600 + 12 * 40 = 1080 entries.
  for (int n = 1; n <= 600; ++n)
    all.push_back(ReadPair(dir / "General" / "Layout" / ("lv" + std::to_string(n) + ".json"),
                           dir / "General" / "Config" / ("levelInfo" + std::to_string(n) + ".json"),
                           "lv" + std::to_string(n)));
  for (int g = 1; g <= 12; ++g)
    for (int n = 1; n <= 40; ++n) {
      const auto base = dir / "Random" / ("Grade" + std::to_string(g));
      all.push_back(ReadPair(base / "Layout" / ("lv" + std::to_string(n) + ".json"),
                             base / "Config" / ("levelInfo" + std::to_string(n) + ".json"),
                             "grade" + std::to_string(g) + "/lv" + std::to_string(n)));
    }
  return all;
}

// Even layers are shifted right and down, so a tile there reaches into the next column and row, a
// tile on an odd layer into the previous ones. Cell 9 gives 9, 10, 17, 18 on layer 2 and 9, 8, 1,
// 0 on layer 1. The column test stops a step from wrapping into a neighbouring row: cell 8 on
// layer 1 gives just 8 and 0.
std::vector<int> LevelSet::Footprint(int c, int k) {
  const int s = k % 2 == 0 ? 1 : -1;
  const int col = c % 8, row = c / 8;
  const bool colOk = col + s >= 0 && col + s <= 7;
  const bool rowOk = row + s >= 0;
  std::vector<int> cells{c};
  if (colOk) cells.push_back(c + s);
  if (rowOk) cells.push_back(c + 8 * s);
  if (colOk && rowOk) cells.push_back(c + 9 * s);
  return cells;
}

LevelModel LevelSet::Model(const LevelFiles& files, const std::map<int, TileType>& catalogue) {
  LevelModel m;
  if (files.layout.contains("layers") && files.layout["layers"].is_array()) {
    const auto& layers = files.layout["layers"];
    // Layers skipped below for lack of data count too, so layer numbers keep matching positions in
    // the file.
    m.layers = static_cast<int>(layers.size());
    for (size_t i = 0; i < layers.size(); ++i) {
      const auto& data = layers[i].contains("data") ? layers[i]["data"] : nlohmann::ordered_json();
      if (!data.is_array()) continue;
      for (size_t c = 0; c < data.size() && c < 64; ++c) {
        if (!data[c].is_number_integer()) continue;
        const int v = data[c].get<int>();
        if (v <= 0) continue;
        auto t = catalogue.find(v - 1);
        if (t == catalogue.end()) continue;
        const int k = static_cast<int>(i) + 1;
        if (t->second.type == 1) {
          m.tiles.push_back({k, static_cast<int>(c), 0, 1});
          ++m.singles;
        } else {
          // The tiles of a stack share a cell and are told apart by pos: a stack of 3 gives pos 0,
          // 1 and 2.
          for (int p = 0; p < t->second.num; ++p)
            m.tiles.push_back({k, static_cast<int>(c), p, t->second.type});
        }
      }
    }
  }
  auto targets = [&](const char* key, std::vector<Target>& out) {
    if (!files.info.contains(key) || !files.info[key].is_array()) return;
    for (const auto& t : files.info[key])
      if (t.is_object()) out.push_back({t.value("id", 0), t.value("num", 0)});
  };
  targets("LevelTargetCnf", m.levelTargets);
  targets("FinishTargetCnf", m.collectTargets);
  return m;
}

}  // namespace brelm::levels
