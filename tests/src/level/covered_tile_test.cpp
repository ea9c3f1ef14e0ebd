// The covered-tile rule: a cell is covered by tiles of the layers an odd number above it, in a
// footprint shifted half a cell (right and down for even layers, left and up for odd ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "level_fixture.h"
#include "tools/levels/LevelSet.h"

namespace brelm {
namespace {

using testing::ResetLevelWorld;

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

}  // namespace
}  // namespace brelm
