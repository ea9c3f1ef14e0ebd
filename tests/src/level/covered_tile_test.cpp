// The covered-tile rule: a cell is covered by tiles of the layers an odd number above it, in a
// footprint shifted half a cell (right and down for even layers, left and up for odd ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "level_fixture.h"
#include "tools/levels/LevelSet.h"

namespace brelm {
namespace {

using testing::ResetLevelWorld;
using Counts = std::map<int, std::map<int, int>>;

// The rule on rows and columns, written without the game's footprint: layers an odd number above
// cover the cell itself and its neighbours half a cell towards their shift (right and down above
// an even layer, left and up above an odd one), never across the board's edge.
bool ReferenceCovered(const Counts& counts, int layers, int k, int cell) {
  const int s = k % 2 == 0 ? 1 : -1;
  const int row = cell / 8, col = cell % 8;
  for (int L = k + 1; L <= layers; L += 2) {
    auto layer = counts.find(L - 1);
    if (layer == counts.end()) continue;
    for (int dr : {0, s})
      for (int dc : {0, s}) {
        const int r = row + dr, c = col + dc;
        if (r < 0 || r > 7 || c < 0 || c > 7) continue;
        auto n = layer->second.find(r * 8 + c);
        if (n != layer->second.end() && n->second > 0) return true;
      }
  }
  return false;
}

TEST(CoveredTile, FootprintExamples) {
  struct Case {
    int cell, layer;
    std::vector<int> footprint;
  };
  const Case kCases[] = {
      {0, 1, {0}},             // top-left corner of an odd layer: nothing up or left
      {9, 1, {9, 8, 1, 0}},
      {7, 2, {7, 15}},         // right edge of an even layer
      {63, 2, {63, 71}},       // 71 lies off the board and never holds a tile
      {10, 1, {10, 9, 2, 1}},
      {8, 3, {8, 0}},          // left edge of an odd layer
      {56, 4, {56, 57, 64, 65}},
  };
  for (const Case& c : kCases) {
    std::vector<int> got = GameLayer::Footprint(c.cell, c.layer);
    std::vector<int> want = c.footprint;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << "cell " << c.cell << " layer " << c.layer;
    // The content tools apply the same rule on their own.
    std::vector<int> tool = levels::LevelSet::Footprint(c.cell, c.layer);
    std::sort(tool.begin(), tool.end());
    EXPECT_EQ(tool, want) << "tools, cell " << c.cell << " layer " << c.layer;
  }
}

// A board of `layers` layers whose tiles stand only where `tiles` says (layer, cell).
struct Board {
  std::vector<std::pair<int, int>> tiles;
  int layers = 4;
};

bool Covered(const Board& b, int layer, int cell) {
  LevelController& level = LevelController::Instance();
  level.levelCnf = std::make_shared<LevelCnf>();
  level.levelCnf->layers.resize(b.layers);
  level.TargetNum.clear();
  for (int k = 0; k < b.layers; ++k)
    for (int c = 0; c < 64; ++c) level.TargetNum[k][c] = 0;
  for (auto [k, c] : b.tiles) level.TargetNum[k - 1][c] = 1;
  engine::GameObject* obj = engine::GameObject::Create("layer");
  GameLayer* gl = obj->AddComponent<GameLayer>();
  gl->LayerIndex = layer;
  return gl->UnLockItemMask(cell);
}

TEST(CoveredTile, LayersAboveDecide) {
  ResetLevelWorld(5);
  struct Case {
    const char* what;
    Board board;
    int layer, cell;
    bool covered;
  };
  const Case kCases[] = {
      {"layer 2 in cell 1", {{{2, 1}}}, 1, 10, true},
      {"layer 2 in cell 2", {{{2, 2}}}, 1, 10, true},
      {"layer 2 in cell 9", {{{2, 9}}}, 1, 10, true},
      {"layer 2 in cell 10", {{{2, 10}}}, 1, 10, true},
      {"layer 2 only in cell 11", {{{2, 11}}}, 1, 10, false},
      {"layer 3 exactly above", {{{3, 10}}}, 1, 10, false},
      {"layer 4 in cell 2", {{{3, 10}, {4, 2}}}, 1, 10, true},
      {"layer 6 in cell 9", {{{6, 9}}, 6}, 1, 10, true},
      {"layer 5 in cell 9: aligned with layer 1", {{{5, 9}}, 5}, 1, 10, false},
      {"the same layer", {{{1, 9}, {1, 11}}}, 1, 10, false},
      {"a lower layer", {{{1, 10}}}, 2, 10, false},
      {"top layer", {{{3, 10}}}, 4, 10, false},
      {"even layer: next layer right and down", {{{3, 17}}}, 2, 8, true},
      {"even layer: next layer left", {{{3, 7}}}, 2, 8, false},
      {"even right edge: cell below", {{{3, 15}}}, 2, 7, true},
      {"even right edge: no wrap to the next row", {{{3, 8}}}, 2, 7, false},
      {"odd left edge: no wrap to the row above", {{{2, 7}}}, 1, 8, false},
      {"odd left edge: cell above", {{{2, 0}}}, 1, 8, true},
      {"a layer beyond the level's count", {{{5, 10}}, 4}, 1, 10, false},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(Covered(c.board, c.layer, c.cell), c.covered) << c.what;
}

// A board-wide re-test answers from cell bits taken for it; a single tile's question outside one
// reads the counts. Both must give the rule's answer, on boards with missing layers and cells,
// zero and negative counts and cells past the board.
TEST(CoveredTile, RandomCountsAnswerTheSameDuringAndOutsideARetest) {
  ResetLevelWorld(5);
  LevelController& level = LevelController::Instance();
  GameLayer* gl = engine::GameObject::Create("layer")->AddComponent<GameLayer>();
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int layers = pick(1, 8);
    const int density = pick(2, 60);  // percent of cells with tiles
    level.levelCnf = std::make_shared<LevelCnf>();
    level.levelCnf->layers.resize(layers);
    level.TargetNum.clear();
    for (int i = 0; i < layers + pick(0, 1); ++i) {
      if (pick(0, 9) == 0) continue;  // a layer without an entry
      auto& cells = level.TargetNum[i];
      for (int c = 0; c < 64; ++c) {
        if (pick(0, 7) == 0) continue;  // a cell without an entry
        cells[c] = pick(0, 99) < density ? pick(1, 3) : (pick(0, 5) == 0 ? -1 : 0);
      }
      if (pick(0, 3) == 0) cells[pick(64, 71)] = 1;  // never holds a tile
    }
    const Counts counts = level.TargetNum;
    auto answers = [&] {
      std::vector<bool> out;
      for (int k = 1; k <= layers; ++k) {
        gl->LayerIndex = k;
        for (int c = 0; c < 64; ++c) out.push_back(gl->UnLockItemMask(c));
      }
      return out;
    };
    std::vector<bool> want;
    for (int k = 1; k <= layers; ++k)
      for (int c = 0; c < 64; ++c) want.push_back(ReferenceCovered(counts, layers, k, c));
    ASSERT_EQ(level.Occupied(), nullptr);
    EXPECT_EQ(answers(), want) << "outside a re-test, seed " << seed;
    std::vector<bool> during;
    bool fromBits = false;
    int probe = 0;
    EventConter::Instance().Register(
        GameEvent::CheckGameUnlockItem,
        EventConter::ListenerDelegate(&probe, "probe", [&](const EventDataPtr&) {
          fromBits = level.Occupied() != nullptr;
          during = answers();
        }));
    level.RetestBoard();
    EventConter::Instance().Destory(GameEvent::CheckGameUnlockItem);
    EXPECT_TRUE(fromBits);
    EXPECT_EQ(during, want) << "during a re-test, seed " << seed;
    EXPECT_EQ(level.Occupied(), nullptr);
  }
}

// Random boards of single tiles and stacks, played through the tray: after every placement and
// every undo, each tile on the board shows the rule's answer (a stack's lower tiles stay masked).
TEST(CoveredTile, MasksFollowTheRuleAfterEveryTapAndUndo) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    ResetLevelWorld(5, seed);
    std::mt19937 rng(seed * 7919);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int layers = pick(2, 8);
    std::vector<std::vector<int>> cells(layers, std::vector<int>(64, 0));
    int tiles = 0;
    for (auto& layer : cells)
      for (int c = 0; c < 64; ++c) {
        if (pick(0, 99) >= 45) continue;
        // catalogue value 1 is a single tile; 2..17 are stacks of 2 to 5 (types 2 to 5)
        layer[c] = pick(0, 9) == 0 ? pick(2, 17) : 1;
        tiles += layer[c] == 1 ? 1 : (layer[c] - 2) % 4 + 2;
      }
    // whole triples only: drop single tiles until the count divides by 3
    for (int k = layers - 1; k >= 0 && tiles % 3; --k)
      for (int c = 63; c >= 0 && tiles % 3; --c)
        if (cells[k][c] == 1) cells[k][c] = 0, --tiles;
    std::string layout = R"({"width":8,"height":8,"layers":[)";
    for (int k = 0; k < layers; ++k) {
      layout += k ? "," : "";
      layout += R"({"type":"tilelayer","width":8,"height":8,"offsetx":)" +
                std::to_string(k % 2 ? 56 : 0) + R"(,"offsety":)" + std::to_string(k % 2 ? 56 : 0) +
                R"(,"data":[)";
      for (int c = 0; c < 64; ++c) layout += (c ? "," : "") + std::to_string(cells[k][c]);
      layout += "]}";
    }
    layout += "]}";
    std::string info = R"({"LevelTargetCnf":[)";
    const int faces = 5;
    for (int f = 0; f < faces; ++f) {
      const int triples = tiles / 3 / faces + (f < tiles / 3 % faces ? 1 : 0);
      info += (f ? "," : "") + std::string(R"({"id":)") + std::to_string(1001 + f) +
              R"(,"num":)" + std::to_string(triples) + "}";
    }
    info += "]}";
    testing::DealLevel(layout, info);
    LevelController& level = LevelController::Instance();
    LevelFinishController& tray = LevelFinishController::Instance();
    ASSERT_EQ(static_cast<int>(testing::BoardTiles().size()), tiles) << "seed " << seed;

    auto check = [&](const std::string& when) {
      for (auto& layer : level.Layers)
        for (auto& [c, stack] : layer->Items) {
          const int m = static_cast<int>(stack.size());
          for (auto& [p, ref] : stack) {
            const bool want =
                p < m - 1 || ReferenceCovered(level.TargetNum, layers, layer->LayerIndex, c);
            EXPECT_EQ(ref->MaskOn(), want) << when << ", seed " << seed << ", layer "
                                           << layer->LayerIndex << " cell " << c << " pos " << p;
          }
        }
    };
    check("dealt");
    int placed = 0;
    for (int step = 0; step < 60; ++step) {
      std::vector<GameItem*> options;
      for (GameItem* t : testing::BoardTiles())
        if (!t->MaskOn() && tray.GetPlace(t->Target.Id) < 2 && tray.GetplaceCount() < 6)
          options.push_back(t);
      if (placed > 0 && (options.empty() || pick(0, 2) == 0)) {
        tray.undo({}, false);
        engine::Loop::Get().Advance(0.3);
        --placed;
        check("undo at step " + std::to_string(step));
        continue;
      }
      if (options.empty()) break;
      options[static_cast<size_t>(pick(0, static_cast<int>(options.size()) - 1))]->OnClick();
      engine::Loop::Get().Advance(0.25);
      ++placed;
      check("tap at step " + std::to_string(step));
    }
  }
}

}  // namespace
}  // namespace brelm
