/*
 * Judges parsed level files and gathers the broken rules in a list instead of stopping at the
 * first one. Checking goes through the layout, then the level information, then compares the two:
 * the tiles counted from the cells must equal the faces that the targets deal. The running tile
 * count and the target totals link these stages, so their order matters. Returns come early where
 * later steps would have nothing to read. For the first two levels the tile model is built as
 * well, to count single tiles and top-layer tiles.
 */
#include "tools/levels/LevelChecker.h"

#include <algorithm>
#include <set>

namespace brelm::levels {

using Json = nlohmann::ordered_json;

// The parse by LevelSet::ReadCatalogue comes first: it refuses a document that is not an object,
// and the value() call further down would throw on one. Its failure is the single issue returned,
// since the tile rules need the parsed map.
std::vector<CheckIssue> LevelChecker::CheckCatalogue(const nlohmann::json& doc,
                                                     const std::string& file) {
  std::vector<CheckIssue> out;
  auto add = [&](std::string rule, std::string msg) {
    out.push_back({file, std::move(rule), std::move(msg)});
  };
  std::string error;
  auto cat = LevelSet::ReadCatalogue(doc, &error);
  if (!cat) {
    add("catalogue", error);
    return out;
  }
  for (const char* key : {"tilewidth", "tileheight", "tilecount", "columns"})
    if (!doc.contains(key) || !doc[key].is_number_integer())
      add("tiled-tileset", std::string("the tileset lacks the integer \"") + key + "\"");
  if (doc.value("type", "") != "tileset") add("tiled-tileset", "\"type\" must be \"tileset\"");
  // A missing or non-integer count has been reported by the loop above, so it is skipped here.
  // ReadCatalogue refuses duplicate ids, so the map size equals the number of tile entries.
  if (doc.contains("tilecount") && doc["tilecount"].is_number_integer() &&
      doc["tilecount"].get<int>() != static_cast<int>(cat->size()))
    add("tiled-tileset", "\"tilecount\" differs from the number of tiles");
  for (const auto& [id, t] : *cat) {
    const std::string name = "tile " + std::to_string(id);
    if (t.type < 1 || t.type > 5) add("tile-type", name + " has type " + std::to_string(t.type));
    if (t.num < 1) add("tile-num", name + " has num " + std::to_string(t.num));
    // LevelSet::Model places exactly one tile for type 1 and ignores num, while Check adds num to
    // its tile count. A single with num 2 would make the two disagree: two tiles counted, one on
    // the board.
    if (t.type == 1 && t.num != 1)
      add("single-num", name + " is a single tile with num " + std::to_string(t.num));
  }
  return out;
}

// Issues come back in the order found, and an empty list means no rule was broken. The catalogue
// must be keyed by tile id, as ReadCatalogue returns it.
std::vector<CheckIssue> LevelChecker::Check(const LevelFiles& f, LevelPlace place,
                                            const std::map<int, TileType>& catalogue) {
  std::vector<CheckIssue> out;
  auto bad = [&](const std::string& file, std::string rule, std::string msg) {
    out.push_back({file, std::move(rule), std::move(msg)});
  };
  auto layoutIssue = [&](std::string rule, std::string msg) {
    bad(f.layoutPath, std::move(rule), std::move(msg));
  };
  auto infoIssue = [&](std::string rule, std::string msg) {
    bad(f.infoPath, std::move(rule), std::move(msg));
  };
  // ReadPair puts the path of the file that failed into its message, and the search for infoPath
  // in that text decides which file gets the blame. An unread pair stops here, because its JSON
  // may be null.
  if (!f.readError.empty()) {
    bad(f.readError.find(f.infoPath) != std::string::npos ? f.infoPath : f.layoutPath, "read",
        f.readError);
    return out;
  }
  const Json& L = f.layout;
  // The checks below need an object: value() throws on anything else. They also call contains()
  // before [], since [] with a missing key is undefined on a const object.
  if (!L.is_object()) {
    layoutIssue("tiled-map", "the layout is not a JSON object");
    return out;
  }
  // What the map editor needs to open the file.
  auto needInt = [&](const char* key) {
    if (!L.contains(key) || !L[key].is_number_integer())
      layoutIssue("tiled-map", std::string("missing integer \"") + key + "\"");
  };
  for (const char* key : {"width", "height", "tilewidth", "tileheight", "nextlayerid"}) needInt(key);
  // A null value accepts whatever string is there; otherwise the text must match exactly.
  auto needText = [&](const char* key, const char* value) {
    if (!L.contains(key) || !L[key].is_string() || (value && L[key].get<std::string>() != value))
      layoutIssue("tiled-map", std::string("\"") + key + "\" must be " +
                                   (value ? std::string("\"") + value + "\"" : "a text"));
  };
  needText("type", "map");
  needText("orientation", "orthogonal");
  needText("renderorder", nullptr);
  if (!L.contains("version")) layoutIssue("tiled-map", "missing \"version\"");
  if (L.value("infinite", false)) layoutIssue("finite", "the map must be finite");
  if (L.value("width", 0) != 8) layoutIssue("width", "the map must be 8 cells wide");
  if (!L.contains("tilesets") || !L["tilesets"].is_array() || L["tilesets"].empty()) {
    layoutIssue("tiled-map", "the map names no tileset");
  } else {
    // With firstgid 1 a cell value is the catalogue id plus one, which the v - 1 lookup below
    // relies on; 0 is left for an empty cell.
    const Json& ts = L["tilesets"][0];
    if (ts.value("firstgid", 0) != 1 || !ts.contains("source") || !ts["source"].is_string())
      layoutIssue("tiled-map", "the tileset reference needs firstgid 1 and a source");
  }
  // Without layers there are no tiles to count, so the information file is not looked at either.
  if (!L.contains("layers") || !L["layers"].is_array() || L["layers"].empty()) {
    layoutIssue("layers", "the layout has no layers");
    return out;
  }
  // The half-cell shift is derived from the map's own cell size, with kCellPitch used when the
  // size is missing. At 112 an even layer must be offset by (56, 56), an odd one by (0, 0).
  const int pitchX = L.value("tilewidth", kCellPitch), pitchY = L.value("tileheight", kCellPitch);
  int tiles = 0;
  const auto& layers = L["layers"];
  for (size_t i = 0; i < layers.size(); ++i) {
    const Json& layer = layers[i];
    // Layers are numbered from 1, as in TileSpot, so index 1 is layer 2 and needs the even shift.
    const int k = static_cast<int>(i) + 1;
    const std::string at = "layer " + std::to_string(k);
    if (!layer.is_object()) {
      layoutIssue("layers", at + " is not an object");
      continue;
    }
    if (layer.value("type", "") != "tilelayer")
      layoutIssue("tile-layer", at + " is not a tile layer");
    if (!layer.contains("data") || !layer["data"].is_array()) {
      layoutIssue("layer-data", at + " has no \"data\" list");
      continue;
    }
    const Json& data = layer["data"];
    if (data.size() > 64) layoutIssue("layer-cells", at + " has more than 64 cells");
    if (layer.value("width", 0) != 8 ||
        static_cast<int>(data.size()) != layer.value("width", 0) * layer.value("height", 0))
      layoutIssue("layer-size", at + " must be 8 cells wide with width x height cells");
    const bool even = k % 2 == 0;
    const int ox = layer.value("offsetx", 0), oy = layer.value("offsety", 0);
    const int wantX = even ? pitchX / 2 : 0, wantY = even ? pitchY / 2 : 0;
    if (ox != wantX || oy != wantY)
      layoutIssue("offset", at + " has offset (" + std::to_string(ox) + ", " + std::to_string(oy) +
                                "), wants (" + std::to_string(wantX) + ", " +
                                std::to_string(wantY) + ")");
    // The cap at 64 matches LevelSet::Model, so both look at the same cells. Surplus cells were
    // reported above and add nothing to the total.
    for (size_t c = 0; c < data.size() && c < 64; ++c) {
      if (!data[c].is_number_integer()) {
        layoutIssue("cell-value", at + " cell " + std::to_string(c) + " is not an integer");
        continue;
      }
      const int v = data[c].get<int>();
      if (v <= 0) continue;
      auto t = catalogue.find(v - 1);
      if (t == catalogue.end()) {
        layoutIssue("cell-catalogue", at + " cell " + std::to_string(c) + " value " +
                                          std::to_string(v) + " names no catalogue tile");
        continue;
      }
      // Even layers lie half a cell right and down: their last column and row leave the board.
      if (even && (c % 8 == 7 || c / 8 == 7))
        layoutIssue("board-edge", at + " cell " + std::to_string(c) + " hangs off the board");
      // A stack adds its full height: three singles and one stack of 4 make 7. Cells that hang off
      // the board count as well, as they do in the model.
      tiles += t->second.num;
    }
  }

  const Json& I = f.info;
  if (!I.is_object()) {
    infoIssue("info", "the level information is not a JSON object");
    return out;
  }
  // The grade plays no part: level 7 of grade 3 must carry "lv" 7.
  const int expectLv = place.number;
  if (I.value("lv", -1) != expectLv)
    infoIssue("lv", "\"lv\" is " + std::to_string(I.value("lv", -1)) + ", the file is level " +
                        std::to_string(expectLv));
  // A missing or null list counts as empty. A malformed entry is reported and left out, so its
  // faces are also absent from the count below.
  auto readTargets = [&](const char* key, std::vector<Target>& list) {
    if (!I.contains(key) || I[key].is_null()) return;
    if (!I[key].is_array()) {
      infoIssue("targets", std::string("\"") + key + "\" is not a list");
      return;
    }
    for (const Json& t : I[key]) {
      if (!t.is_object() || !t.contains("id") || !t.contains("num") ||
          !t["id"].is_number_integer() || !t["num"].is_number_integer()) {
        infoIssue("targets", std::string("an entry of \"") + key + "\" lacks integer id and num");
        continue;
      }
      list.push_back({t["id"].get<int>(), t["num"].get<int>()});
    }
  };
  std::vector<Target> level, collect;
  readTargets("LevelTargetCnf", level);
  readTargets("FinishTargetCnf", collect);
  const std::vector<int> match = LevelSet::MatchFaces(), coll = LevelSet::CollectFaces();
  // Shared by both checkList calls, so a face that stands in the level list and again in the
  // collect list is caught, as well as a repeat within one list.
  std::set<int> seen;
  auto checkList = [&](const std::vector<Target>& list, const std::vector<int>& known,
                       const char* what) {
    for (const Target& t : list) {
      if (!seen.insert(t.id).second)
        infoIssue("target-ids", "face " + std::to_string(t.id) + " is a target twice");
      if (std::find(known.begin(), known.end(), t.id) == known.end())
        infoIssue("face-id", std::string(what) + " face " + std::to_string(t.id) + " is unknown");
      if (t.num <= 0)
        infoIssue("target-num", "face " + std::to_string(t.id) + " has num " + std::to_string(t.num));
    }
  };
  checkList(level, match, "matchable");
  checkList(collect, coll, "collectible");
  // A level target's num counts triples, a collect target's num counts single tiles. Level targets
  // of 4 and 5 with a collect target of 3 deal 12 + 15 + 3 = 30 faces, so the layout must hold 30
  // tiles.
  int faces = 0, collectTotal = 0;
  for (const Target& t : level) faces += 3 * t.num;
  for (const Target& t : collect) collectTotal += t.num;
  faces += collectTotal;
  if (faces != tiles)
    infoIssue("count", "the layout holds " + std::to_string(tiles) + " tiles, the information deals " +
                           std::to_string(faces) + " faces");
  if (level.empty()) infoIssue("level-targets", "the level has no level target");

  // The tutorials of the first two levels.
  if (place.grade == 0 && place.number == 1) {
    const LevelModel m = LevelSet::Model(f, catalogue);
    if (collect.empty())
      infoIssue("level1", "level 1 needs collect targets for its collecting steps");
    // The triple takes three singles and the collectibles one each: with 4 collectibles at least 7
    // single tiles are needed.
    if (m.singles < 3 + collectTotal)
      layoutIssue("level1", "level 1 needs single tiles for the tutorial triple and collectibles");
  }
  if (place.grade == 0 && place.number == 2) {
    const LevelModel m = LevelSet::Model(f, catalogue);
    int top = 0;
    for (const TileSpot& t : m.tiles)
      if (t.layer == m.layers) ++top;
    // Faces are dealt at random, so all collectibles could land on the top layer. One tile more
    // than their total guarantees a matchable one there: 3 collectibles need at least 4 top tiles.
    if (top <= collectTotal)
      layoutIssue("level2", "the hammer tutorial needs a matchable tile on the top layer");
  }
  // A total of 0 or 6 passes, 4 does not.
  if (place.grade >= 6 && place.grade <= 8 && collectTotal % 3 != 0)
    infoIssue("king-collect", "a king grade keeps its collect total a multiple of 3");
  return out;
}

}  // namespace brelm::levels
