// Writes the tile catalogue and every level (600 numbered, 12 grades of 40 random ones) with a
// difficulty curve, and keeps a level only when the search wins enough of its sampled deals.
//
//   level_gen <level folder>          e.g. assets/Assets/Config/JsonCnf/level
// then build/debug/tools/excel/brelm-make-workbooks writes the information files' workbooks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/excel/TableManifest.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelSet.h"
#include "tools/levels/LevelSolver.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace brelm::levels;

namespace {

constexpr int kPitch = 112;
// Cell data holds a tile id plus one, so 0 is an empty cell, 1 a single tile and 2 to 17 the
// stacks.
constexpr int kSingleId = 0;
// Packs type and num, each 2 to 5, into ids 1 to 16: type 3 with num 4 gives 1 + 4 + 2 = 7. The
// count in Make undoes this arithmetic, so change both together.
int StackId(int type, int num) { return 1 + (type - 2) * 4 + (num - 2); }

Json Catalogue() {
  Json tiles = Json::array();
  auto tile = [&](int id, int type, int num) {
    tiles.push_back({{"id", id},
                     {"properties",
                      Json::array({{{"name", "num"}, {"type", "int"}, {"value", num}},
                                   {{"name", "type"}, {"type", "int"}, {"value", type}}})}});
  };
  tile(kSingleId, 1, 1);
  // Sixteen stacks and the single tile make the 17 that tilecount states below.
  for (int type = 2; type <= 5; ++type)
    for (int num = 2; num <= 5; ++num) tile(StackId(type, num), type, num);
  return Json{{"columns", 6},          {"image", "types.png"},   {"imageheight", 336},
              {"imagewidth", 672},     {"margin", 0},            {"name", "types"},
              {"spacing", 0},          {"tilecount", 17},        {"tiledversion", "1.10.2"},
              {"tileheight", kPitch},  {"tiles", tiles},         {"tilewidth", kPitch},
              {"type", "tileset"},     {"version", "1.10"}};
}

// One cell group of a symmetric shape: a mirrored pair or a centre cell.
struct Group {
  // Indexes into a layer's 64 cells, row * 8 + column. The left cell comes first, and its mirror
  // image second if there is one.
  std::vector<int> cells;
  // Lower scores are filled first, so the last group used on a layer is also the first to be taken
  // off again.
  double score = 0;
};

// What Make builds from. NumberedParams and GradeParams fill it through Shape, and the retry loops
// in main lower some fields when a level keeps failing.
struct Params {
  double D = 0;
  int layers = 2;
  int tiles = 24;
  int faces = 3;
  // The chance that a group becomes a stack, and below it the largest num a stack may take.
  double stackShare = 0;
  int stackMax = 2;
  // How many tiles are set aside for collecting. They stand outside the triples, so Make needs
  // only the remaining tiles to divide by three.
  int collect = 0;
  int collectIds = 1;
  bool collectMultipleOf3 = false;
};

struct Made {
  Json layout, info;
  LevelModel model;
};

// Ranks the cell groups of layer k, counted from 1, best first. Even layers sit half a tile to the
// right and down, so they use 7 x 7 cells where odd ones use 8 x 8. Only the odd width has a
// middle column, so single-cell groups occur on even layers alone.
std::vector<Group> Groups(int k, std::mt19937& rng) {
  const bool even = k % 2 == 0;
  const int rows = even ? 7 : 8, cols = even ? 7 : 8;
  std::uniform_real_distribution<double> noise(0, 1);
  const int pattern = std::uniform_int_distribution<int>(0, 4)(rng);
  const double ring = 1.5 + noise(rng) * 1.5;
  std::vector<Group> out;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < (cols + 1) / 2; ++c) {
      const int mirror = cols - 1 - c;
      Group g;
      g.cells.push_back(r * 8 + c);
      if (mirror != c) g.cells.push_back(r * 8 + mirror);
      // Measures from the middle of the board in tile widths, with the half-tile shift counted in.
      // Column 3 gives x = 0 on an even layer and -0.5 on an odd one, where its mirror, column 4,
      // gives 0.5.
      const double x = (even ? c + 1.0 : c + 0.5) - 4.0, y = (even ? r + 1.0 : r + 0.5) - 4.0;
      double f = 0;
      // Each formula grows away from the wanted outline: a diamond, a square, a disc, a band
      // around the ring radius, or rows with every other one held back.
      switch (pattern) {
        case 0: f = std::fabs(x) + std::fabs(y); break;
        case 1: f = std::max(std::fabs(x), std::fabs(y)); break;
        case 2: f = std::hypot(x, y); break;
        case 3: f = std::fabs(std::hypot(x, y) - ring); break;
        default: f = std::fabs(y) * 0.6 + std::fabs(x) + (r % 2) * 0.8; break;
      }
      // The noise frays the edge, so two layers with the same pattern still differ.
      g.score = f + noise(rng) * 0.9;
      out.push_back(g);
    }
  std::sort(out.begin(), out.end(), [](const Group& a, const Group& b) { return a.score < b.score; });
  return out;
}

// Builds one level in a fixed order: fill the cells, turn some groups into stacks, trim until the
// tiles divide into triples, then share the triples among faces. Each step draws from rng, so
// moving or adding a draw changes every level generated from the same seed. The tilesets entry
// stays empty for the caller to fill.
Made Make(const Params& p, int lvNumber, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0, 1);
  // cells per layer, upper layers a little smaller
  std::vector<double> weight;
  double wsum = 0;
  for (int k = 1; k <= p.layers; ++k) {
    weight.push_back(1.0 - 0.07 * (k - 1));
    wsum += weight.back();
  }
  std::vector<std::vector<int>> data(p.layers, std::vector<int>(64, 0));
  std::vector<std::vector<Group>> used(p.layers);
  // Expected tiles per cell: a stack averages (2 + stackMax) / 2 and anything else is 1. A share
  // of 0.34 with stacks up to 5 gives 1 + 0.34 * 3.5 - 0.34 = 1.85, so fewer cells are needed to
  // reach the tile count.
  const double meanStack = 1.0 + p.stackShare * (p.stackMax + 2) / 2.0 - p.stackShare;
  for (int k = 1; k <= p.layers; ++k) {
    // With 24 tiles, two layers and no stacks the weights are 1 and 0.93, so both layers round to
    // 12 cells. A pair added at one short of the target overshoots by one cell, which the trimming
    // below allows for.
    const int want = std::max(2, static_cast<int>(std::lround(p.tiles * weight[k - 1] / wsum / meanStack)));
    int have = 0;
    for (const Group& g : Groups(k, rng)) {
      if (have >= want) break;
      for (int c : g.cells) data[k - 1][c] = kSingleId + 1;
      have += static_cast<int>(g.cells.size());
      // Remembers the groups in fill order, for the stack pass and for the trimming.
      used[k - 1].push_back(g);
    }
  }
  // stacks, mirrored in pairs
  if (p.stackShare > 0)
    for (int k = 1; k <= p.layers; ++k)
      for (const Group& g : used[k - 1]) {
        if (u(rng) >= p.stackShare) continue;
        const int num = std::uniform_int_distribution<int>(2, p.stackMax)(rng);
        const int type = std::uniform_int_distribution<int>(2, 5)(rng);
        for (size_t i = 0; i < g.cells.size(); ++i) {
          int t = type;
          // Types 4 and 5 trade places across the mirror, which keeps the pair symmetric; types 2
          // and 3 are the same on both sides.
          if (i == 1 && (t == 4 || t == 5)) t = t == 4 ? 5 : 4;
          data[k - 1][g.cells[i]] = StackId(t, num) + 1;
        }
      }
  // Counts tiles rather than cells. A stack's num comes back from its cell value: 8 is id 7, and
  // (8 - 2) % 4 + 2 = 4 tiles.
  auto count = [&] {
    int n = 0;
    for (auto& layer : data)
      for (int v : layer)
        if (v > 0) n += v == 1 ? 1 : ((v - 2) % 4) + 2;
    return n;
  };
  int collect = p.collect;
  // make the matchable tiles a multiple of three by taking groups off the top
  while ((count() - collect) % 3 != 0 || count() - collect < 3) {
    // Too few tiles are left for one triple beside the collected ones, so the level gives up
    // collecting and the sum is tried again.
    if (count() - collect < 3) {
      collect = 0;
      continue;
    }
    // Only the top layer is trimmed, and used and data are popped together so that their last
    // entries stay the same layer.
    auto& top = used.back();
    if (top.empty()) {
      used.pop_back();
      data.pop_back();
      continue;
    }
    // One tile over is best cured by a centre cell. Without one, pairs go: 25 single tiles become
    // 23 and then 21. Stacks remove more at a time, which is why the loop counts afresh after each
    // drop.
    const int rem = (count() - collect) % 3;
    auto centre = std::find_if(top.rbegin(), top.rend(),
                               [&](const Group& g) { return g.cells.size() == 1; });
    Group drop;
    if (rem == 1 && centre != top.rend()) {
      drop = *centre;
      // A reverse iterator's base is one element further on, so stepping once before taking it
      // lands on the group itself. The group was copied first because erase invalidates the
      // iterator.
      top.erase(std::next(centre).base());
    } else {
      drop = top.back();
      top.pop_back();
    }
    for (int c : drop.cells) data[used.size() - 1][c] = 0;
    // An emptied layer is removed at once, so a level can end with fewer layers than were asked
    // for.
    if (top.empty()) {
      used.pop_back();
      data.pop_back();
    }
  }
  const int total = count();
  const int triples = (total - collect) / 3;

  std::vector<int> pool = LevelSet::MatchFaces();
  std::shuffle(pool.begin(), pool.end(), rng);
  // No more faces than triples, because each face below starts with one triple.
  const int faces = std::max(1, std::min(p.faces, triples));
  std::vector<int> per(faces, 1);
  // The triples left over fall on random faces, so the counts are uneven but still add up to
  // triples.
  for (int t = faces; t < triples; ++t) per[std::uniform_int_distribution<int>(0, faces - 1)(rng)]++;
  Json levelTargets = Json::array();
  // Here num counts triples, while in the finish targets below it counts single tiles.
  for (int i = 0; i < faces; ++i) levelTargets.push_back({{"id", pool[i]}, {"num", per[i]}});
  Json finish = Json::array();
  if (collect > 0) {
    std::vector<int> cpool = LevelSet::CollectFaces();
    std::shuffle(cpool.begin(), cpool.end(), rng);
    const int ids = std::min(p.collectIds, collect);
    // Seven tiles over two faces start as 3 and 3, and the remainder makes them 4 and 3.
    std::vector<int> split(ids, collect / ids);
    for (int i = 0; i < collect % ids; ++i) split[i]++;
    if (p.collectMultipleOf3) {  // keep each counter a multiple of three too
      // A single counter takes the whole amount, since splitting 6 over more faces could leave
      // counts that are not multiples of three.
      split.assign(1, collect);
    }
    for (size_t i = 0; i < split.size(); ++i) finish.push_back({{"id", cpool[i]}, {"num", split[i]}});
  }

  Json layers = Json::array();
  for (size_t i = 0; i < data.size(); ++i) {
    // Must agree with the parity in Groups, which scored the cells with this same half-tile shift;
    // i starts at 0 here and k at 1 there.
    const bool even = (i + 1) % 2 == 0;
    layers.push_back({{"data", data[i]},
                      {"height", 8},
                      {"id", static_cast<int>(i) + 1},
                      {"name", "Layer " + std::to_string(i + 1)},
                      {"offsetx", even ? kPitch / 2 : 0},
                      {"offsety", even ? kPitch / 2 : 0},
                      {"opacity", 1},
                      {"type", "tilelayer"},
                      {"visible", true},
                      {"width", 8},
                      {"x", 0},
                      {"y", 0}});
  }
  Made m;
  m.layout = Json{{"compressionlevel", -1},
                  {"height", 8},
                  {"infinite", false},
                  {"layers", layers},
                  {"nextlayerid", static_cast<int>(data.size()) + 1},
                  {"nextobjectid", 1},
                  {"orientation", "orthogonal"},
                  {"renderorder", "right-down"},
                  {"tiledversion", "1.10.2"},
                  {"tileheight", kPitch},
                  {"tilesets", Json::array()},
                  {"tilewidth", kPitch},
                  {"type", "map"},
                  {"version", "1.10"},
                  {"width", 8}};
  m.info = Json{{"lv", lvNumber},
                {"coin", 10 + triples},
                {"Scale", 1.0},
                {"Location", 0.0},
                {"LevelTargetCnf", levelTargets},
                {"FinishTargetCnf", finish}};
  return m;
}

// Map-editor style text: one line per board row inside "data".
std::string Dump(const Json& doc) {
  // An indent of 1 puts each array element on its own line, so the loop copies the text through
  // and rewrites only the number lists under "data". A document without that key, such as the
  // catalogue, passes unchanged.
  std::string text = doc.dump(1);
  std::string out;
  size_t at = 0;
  while (true) {
    size_t d = text.find("\"data\": [", at);
    if (d == std::string::npos) {
      out += text.substr(at);
      break;
    }
    // The searched text is nine characters long, so its last one, at d + 8, is the opening
    // bracket.
    size_t open = d + 8;
    out += text.substr(at, open + 1 - at);
    // The first closing bracket ends the list only because data is a flat array of numbers.
    size_t close = text.find(']', open);
    std::string body = text.substr(open + 1, close - open - 1);
    std::vector<std::string> nums;
    std::string cur;
    for (char ch : body) {
      if (std::isdigit(static_cast<unsigned char>(ch)) || ch == '-') cur += ch;
      else if (!cur.empty()) {
        nums.push_back(cur);
        cur.clear();
      }
    }
    if (!cur.empty()) nums.push_back(cur);
    // The key's own indentation is reused, with one more space for the rows.
    size_t line = text.rfind('\n', d);
    std::string indent = text.substr(line + 1, d - line - 1);
    for (size_t i = 0; i < nums.size(); ++i) {
      if (i % 8 == 0) out += "\n" + indent + " ";
      out += nums[i];
      if (i + 1 < nums.size()) out += i % 8 == 7 ? "," : ", ";
    }
    out += "\n" + indent + "]";
    at = close + 1;
  }
  return out + "\n";
}

void Write(const fs::path& p, const Json& doc) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << Dump(doc);
}

// The information files are kept as workbooks (one per folder, a row per level): each is written
// as the workbook's converter writes it, so converting the workbook gives the same bytes.
bool WriteInfo(const fs::path& p, const Json& doc) {
  std::string bytes, error;
  if (!brelm::excel::RowFileBytes(doc, bytes, error)) {
    std::fprintf(stderr, "%s: %s\n", p.c_str(), error.c_str());
    return false;
  }
  fs::create_directories(p.parent_path());
  // Binary mode keeps the line ends exactly as the converter made them on any platform.
  std::ofstream(p, std::ios::binary) << bytes;
  return true;
}

// D drives the faces (what makes a deal hard to read), S the size: layers, tiles and stacks.
void Shape(Params& p, double D, double S, bool stacks) {
  // S = 0 gives 2 layers and 21 tiles, S = 0.5 gives 5 layers, 81 tiles and stacks up to 4, and S
  // = 1 gives 7 layers, 141 tiles and stacks up to 5. lround takes halves away from zero, so 2.5
  // becomes 3.
  p.D = D;
  p.layers = std::clamp(2 + static_cast<int>(std::lround(S * 5.0)), 2, 7);
  p.tiles = 21 + static_cast<int>(std::lround(S * 120));
  p.faces = std::min(3 + static_cast<int>(std::lround(D * 14)), 13);
  p.stackShare = stacks ? 0.04 + S * 0.3 : 0;
  p.stackMax = std::clamp(2 + static_cast<int>(std::lround(S * 3)), 2, 5);
}

// Difficulty climbs fast at first and then flattens towards 0.34, with a bump on every level
// ending in 5, a larger one on those ending in 0 and a dip just after. Level 600 comes to about
// 0.298, which gives 3 + 4 = 7 faces.
Params NumberedParams(int n) {
  Params p;
  double D = 0.34 * (1.0 - std::exp(-(n - 1) / 420.0));
  if (n % 10 == 5) D += 0.02;
  if (n % 10 == 0) D += 0.04;
  if (n % 10 == 1) D -= 0.02;
  if (n <= 20) D = std::min(D, 0.01 * n);
  // The dip can go below zero early on: level 11 comes to about 0.008 - 0.02, and is raised to 0.
  D = std::clamp(D, 0.0, 0.95);
  // Size grows in a straight line and stops at level 501; after that only the faces still follow
  // the curve.
  const double S = n <= 2 ? 0.0 : std::min(1.0, (n - 1) / 500.0);
  Shape(p, D, S, n >= 15);
  // Levels 9, 15, 21 and so on collect, from 3 tiles at the start to 9 at full size. Level 45 is
  // the first with two collect faces.
  if (n >= 6 && n % 6 == 3) {
    p.collect = 3 + static_cast<int>(std::lround(S * 6));
    p.collectIds = n >= 40 ? 2 : 1;
  }
  return p;
}

// A grade plays like a stretch of the numbered curve, each grade further along it.
Params GradeParams(int g, int n, std::mt19937& rng) {
  Params p;
  const double jitter = std::uniform_real_distribution<double>(-0.005, 0.005)(rng);
  // Grade 1 matches numbered level 40 and grade 12 matches level 535.
  const int like = 40 + 45 * (g - 1);
  const double D =
      std::clamp(0.34 * (1.0 - std::exp(-(like - 1) / 420.0)) + 0.008 * (g - 1) + jitter, 0.0, 0.95);
  const double S = std::min(1.0, (like - 1) / 500.0);
  Shape(p, D, S, true);
  if (n % 5 == 2) {
    p.collect = 3 + static_cast<int>(std::lround(S * 6));
    p.collectIds = 2;
  }
  if (g >= 6 && g <= 8) {
    p.collectMultipleOf3 = true;
    // Integer division rounds down to a multiple of three, so 7 becomes 6. Zero stays zero, or
    // every level of these grades would collect.
    p.collect = p.collect == 0 ? 0 : std::max(3, p.collect / 3 * 3);
  }
  return p;
}

// The first level is laid by hand: 12 cells below and 6 above make 18 tiles, which the targets use
// up as 5 triples and 3 collected tiles. Make only supplies the surrounding document, and its
// default two layers must both exist for the assignments below.
Made Level1() {
  Made m;
  std::vector<int> l1(64, 0), l2(64, 0);
  for (int r = 2; r <= 4; ++r)
    for (int c = 2; c <= 5; ++c) l1[r * 8 + c] = 1;
  for (int r = 2; r <= 3; ++r)
    for (int c = 2; c <= 4; ++c) l2[r * 8 + c] = 1;
  Params p;
  std::mt19937 rng(1);
  m = Make(p, 1, rng);
  m.layout["layers"][0]["data"] = l1;
  m.layout["layers"][1]["data"] = l2;
  m.info["LevelTargetCnf"] = Json::array({{{"id", 1001}, {"num", 2}},
                                          {{"id", 1002}, {"num", 2}},
                                          {{"id", 1003}, {"num", 1}}});
  m.info["FinishTargetCnf"] = Json::array({{{"id", 2001}, {"num", 3}}});
  m.info["coin"] = 10;
  return m;
}

// ok decides whether a level is kept; greedy is only averaged for the printed summary.
struct Verdict {
  bool ok = false;
  double share = 0, greedy = 0;
};

// Checks the rules first and samples deals only for a level that passes, so a rule break returns
// with ok false and both rates 0. The level is copied, so the tileset reference added here does
// not reach the caller's.
Verdict Judge(const Made& m, const std::map<int, TileType>& cat, LevelPlace place,
              const std::string& types, int deals, double need, uint32_t seed) {
  LevelFiles f;
  f.layout = m.layout;
  f.info = m.info;
  f.layout["tilesets"] = Json::array({{{"firstgid", 1}, {"source", types}}});
  f.layoutPath = "layout";
  f.infoPath = "info";
  Verdict v;
  auto issues = LevelChecker::Check(f, place, cat);
  if (!issues.empty()) {
    std::fprintf(stderr, "generated level breaks a rule: %s\n", issues[0].Text().c_str());
    return v;
  }
  CoverBoard b = CoverBoard::Build(LevelSet::Model(f, cat));
  v.share = LevelSolver::WinnableShare(b, deals, seed, 20000);
  v.greedy = LevelSolver::GreedyRate(b, 40, seed + 7);
  v.ok = v.share >= need;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: level_gen <level folder>\n");
    return 2;
  }
  const fs::path dir = argv[1];
  const Json catalogue = Catalogue();
  Write(dir / "types.json", catalogue);
  std::string err;
  // Going through text turns the ordered document into the plain json type, and reads the
  // catalogue as it was written.
  auto cat = LevelSet::ReadCatalogue(nlohmann::json::parse(catalogue.dump()), &err);
  if (!cat) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  // Takes the level by value because it fills in the tileset reference. The types path is relative
  // to the Layout folder, so the random levels, one folder deeper, need one more step up.
  auto emit = [&](const fs::path& base, int n, Made m, const std::string& types) {
    m.layout["tilesets"] = Json::array({{{"firstgid", 1}, {"source", types}}});
    Write(base / "Layout" / ("lv" + std::to_string(n) + ".json"), m.layout);
    if (!WriteInfo(base / "Config" / ("levelInfo" + std::to_string(n) + ".json"), m.info)) std::exit(1);
  };
  double bandGreedy = 0;
  for (int n = 1; n <= 600; ++n) {
    Params p = NumberedParams(n);
    // Every sampled deal must be won; a single loss sends the level to another attempt.
    const double need = 1.0;
    const int deals = n <= 20 ? 48 : 32;
    Made m;
    Verdict v;
    for (int attempt = 0; attempt < 40 && !v.ok; ++attempt) {
      // The seed depends only on level and attempt, so a rerun repeats the same levels. The
      // standard leaves the results of shuffle and the distributions to the library, so another
      // standard library may give different ones.
      std::mt19937 rng(static_cast<uint32_t>(n * 7919 + attempt * 104729));
      m = n == 1 ? Level1() : Make(p, n, rng);
      v = Judge(m, *cat, {n, 0}, "../../types.json", deals, need, LevelSolver::DealSeed(n, 0));
      // Every fourth failure makes the level smaller, for instance from 81 tiles and 6 faces to 75
      // and 5. The changes add up over the attempts, down to 18 tiles and 3 faces.
      if (!v.ok && attempt % 4 == 3) {  // ease the parameters a little and try again
        p.D = std::max(0.0, p.D - 0.03);
        p.faces = std::max(3, p.faces - 1);
        p.tiles = std::max(18, p.tiles - 6);
      }
    }
    if (!v.ok) std::fprintf(stderr, "level %d: no acceptable layout found\n", n);
    // Runs even when no attempt passed: the last one is written and the message above is the only
    // sign of it.
    emit(dir / "General", n, m, "../../types.json");
    bandGreedy += v.greedy;
    if (n % 50 == 0) {
      std::printf("levels %3d-%3d: greedy %.2f\n", n - 49, n, bandGreedy / 50);
      bandGreedy = 0;
    }
    std::fflush(stdout);
  }
  for (int g = 1; g <= 12; ++g) {
    double sum = 0;
    for (int n = 1; n <= 40; ++n) {
      // The parameters have their own generator and are drawn once, so retries change the layout
      // but keep the level's jitter.
      std::mt19937 prng(static_cast<uint32_t>(g * 1000 + n));
      Params p = GradeParams(g, n, prng);
      Made m;
      Verdict v;
      for (int attempt = 0; attempt < 40 && !v.ok; ++attempt) {
        std::mt19937 rng(static_cast<uint32_t>(g * 100003 + n * 7919 + attempt * 104729));
        m = Make(p, n, rng);
        v = Judge(m, *cat, {n, g}, "../../../types.json", 32, 1.0, LevelSolver::DealSeed(n, g));
        if (!v.ok && attempt % 4 == 3) {
          p.faces = std::max(3, p.faces - 1);
          p.tiles = std::max(18, p.tiles - 6);
        }
      }
      if (!v.ok) std::fprintf(stderr, "grade %d level %d: no acceptable layout found\n", g, n);
      emit(dir / "Random" / ("Grade" + std::to_string(g)), n, m, "../../../types.json");
      sum += v.greedy;
    }
    std::printf("grade %2d: greedy %.2f\n", g, sum / 40);
    std::fflush(stdout);
  }
  return 0;
}
