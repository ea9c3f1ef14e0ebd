// The board and the tray on the virtual clock: the deal, stacks, taps, triples, undo, outcome.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "level_fixture.h"
#include "tools/levels/LevelSet.h"
#include "tools/levels/LevelSolver.h"

namespace brelm {
namespace {

using namespace testing;

// Builds a map as JSON text from one list of cell values per layer. Each layer is 8 by 8, so a
// list may hold at most 64 values; cells past its end stay 0, which means empty. A cell value is a
// catalogue id plus one: 1 names id 0.
std::string Layout(const std::vector<std::vector<int>>& layers) {
  std::string s = R"({"width":8,"height":8,"layers":[)";
  for (size_t i = 0; i < layers.size(); ++i) {
    std::vector<int> data(64, 0);
    for (size_t c = 0; c < layers[i].size(); ++c) data[c] = layers[i][c];
    s += i ? "," : "";
    // Odd layers sit 56 to the right and 56 down, even ones at 0, so layers 0, 1, 2 get the
    // offsets 0, 56, 0.
    s += R"({"type":"tilelayer","width":8,"height":8,"offsetx":)" + std::to_string(i % 2 ? 56 : 0) +
         R"(,"offsety":)" + std::to_string(i % 2 ? 56 : 0) + R"(,"data":[)";
    for (int c = 0; c < 64; ++c) s += (c ? "," : "") + std::to_string(data[c]);
    s += "]}";
  }
  return s + "]}";
}

// One layer whose first `n` cells hold a tile each, dealt with `info`; its tiles.
std::vector<GameItem*> DealRow(int n, const std::string& info) {
  // `n` may be at most 64, the cells of one layer. `info` has to supply as many faces as there are
  // tiles: six tiles need a target with num 2, since num counts triples.
  std::vector<int> row(64, 0);
  for (int c = 0; c < n; ++c) row[c] = 1;
  DealLevel(Layout({row}), info);
  return BoardTiles();
}

// The quarter second lets the tile land in the tray before the caller looks or taps again. A test
// that wants a tile still in flight calls OnClick directly instead.
void Tap(GameItem* t) {
  t->OnClick();
  engine::Loop::Get().Advance(0.25);
}

// The tools' cover graph says which tiles are free; the game's masks must agree.
TEST(Board, DealAgreesWithTheLayoutAndTheToolsCoverRule) {
  for (int n : {1, 2, 60, 250, 480, 600}) {
    ResetLevelWorld(n);
    LevelText text = ReadLevel(n);
    DealLevel(text.layout, text.info);
    LevelController& level = LevelController::Instance();
    auto cat = levels::LevelSet::ReadCatalogueFile(LevelDir() / "types.json", nullptr);
    ASSERT_TRUE(cat);
    levels::LevelFiles files;
    files.layout = nlohmann::ordered_json::parse(text.layout);
    files.info = nlohmann::ordered_json::parse(text.info);
    levels::LevelModel model = levels::LevelSet::Model(files, *cat);
    levels::CoverBoard cover = levels::CoverBoard::Build(model);
    // The sizes must match before the lookups below mean anything: a key the tool does not know
    // reads as false, which would pass for a covered tile.
    ASSERT_EQ(BoardTiles().size(), cover.tiles.size()) << "level " << n;
    EXPECT_EQ(level.MaxCount, static_cast<int>(cover.tiles.size()));
    // Keyed by layer, cell and position within the cell's stack, because the tiles of one stack
    // share the first two.
    std::map<std::tuple<int, int, int>, bool> freeByTool;
    for (size_t i = 0; i < cover.tiles.size(); ++i)
      freeByTool[{cover.tiles[i].layer, cover.tiles[i].cell, cover.tiles[i].pos}] =
          cover.blockers[i].empty();
    std::multiset<int> faces;
    for (GameItem* t : BoardTiles()) {
      EXPECT_EQ(!t->MaskOn(), (freeByTool[{t->LayerIndex, t->LPoint, t->LNextPoint}]))
          << "level " << n << " layer " << t->LayerIndex << " cell " << t->LPoint;
      EXPECT_TRUE(t->IsInitFinish) << "the reel came to rest";
      faces.insert(t->Target.Id);
    }
    // every dealt face lands on exactly one tile
    std::multiset<int> want;
    // A level target's num counts triples and a finish target's num counts single tiles. {1001,
    // num 2} therefore wants six faces, while {2001, num 4} wants four.
    for (const TargetCnf& t : level.LevelTarget)
      for (int k = 0; k < 3 * t.num; ++k) want.insert(t.id);
    for (const TargetCnf& t : level.FinishTarget)
      for (int k = 0; k < t.num; ++k) want.insert(t.id);
    EXPECT_EQ(faces, want) << "level " << n;
  }
}

TEST(Board, StacksExposeOnlyTheirTop) {
  ResetLevelWorld(5);
  // cell 20 of layer 1 holds an upward stack of four (catalogue id 7: type 3, num 4)
  std::vector<int> bottom(64, 0);
  bottom[20] = 8;
  // Two single tiles beside the stack of four make six, exactly what num 2 of face 1001 deals.
  bottom[0] = 1;
  bottom[1] = 1;
  DealLevel(Layout({bottom}), R"({"LevelTargetCnf":[{"id":1001,"num":2}]})");
  GameLayer* layer = LevelController::Instance().Layers.at(0).Get();
  ASSERT_EQ(layer->CheckPointItem(20), 4);
  std::vector<float> ys;
  for (int p = 0; p < 4; ++p) {
    // Position 0 is the bottom of the stack and 3 its top, so just the last one may be without a
    // mask.
    GameItem* t = layer->Items[20][p].Get();
    ys.push_back(t->transform()->localPosition().y);
    EXPECT_EQ(t->MaskOn(), p < 3) << "position " << p;
  }
  // Each tile stands 12 units above the one beneath it.
  EXPECT_EQ(ys, (std::vector<float>{0, 12, 24, 36}));
  GameItem* top = layer->Items[20][3].Get();
  Tap(top);
  ASSERT_EQ(layer->CheckPointItem(20), 3);
  // With the top gone, position 2 is the new top and has to lose its mask; the heights must not
  // close up or shift.
  for (int p = 0; p < 3; ++p) {
    GameItem* t = layer->Items[20][p].Get();
    EXPECT_EQ(t->transform()->localPosition().y, 12.0f * p) << "the rest stay where they are";
    EXPECT_EQ(t->MaskOn(), p < 2) << "position " << p;
  }
  // a covered stack tile is not taken
  GameItem* below = layer->Items[20][0].Get();
  Tap(below);
  EXPECT_EQ(layer->CheckPointItem(20), 3);
  // The one tile in the tray is the old top; the refused tap added nothing.
  EXPECT_EQ(LevelFinishController::Instance().GetplaceCount(), 1);
}

// Placing tiles and taking them back, over random levels: every undo gives the board back exactly.
TEST(Board, UndoRestoresTheBoardExactly) {
  // A fixed seed repeats the same depths and picks on each run, so a failure can be reproduced.
  std::mt19937 rng(2024);
  // Pairs of level number and grade.
  const int kLevels[][2] = {{15, 0}, {140, 0}, {333, 0}, {599, 0}, {7, 4}, {31, 11}};
  for (auto [n, grade] : kLevels) {
    ResetLevelWorld(n > 1 ? n : 2, n * 13 + grade);
    LevelText text = ReadLevel(n, grade);
    DealLevel(text.layout, text.info);
    LevelFinishController& tray = LevelFinishController::Instance();
    for (int round = 0; round < 6; ++round) {
      // Used as a stack: one snapshot is pushed before each tap, and each undo is compared with
      // the newest and pops it. After three taps the undos must give the states before taps 3, 2
      // and 1, in that order.
      std::vector<BoardState> before;
      const int depth = std::uniform_int_distribution<int>(1, 5)(rng);
      for (int d = 0; d < depth; ++d) {
        // a free matchable tile that neither completes a triple nor fills the tray
        std::vector<GameItem*> options;
        for (GameItem* t : BoardTiles())
          if (!t->MaskOn() && t->Target.Type == 0 && tray.GetPlace(t->Target.Id) < 2 &&
              tray.GetplaceCount() < 6)
            options.push_back(t);
        // A round may end up shallower than `depth`; the undo loop runs on the snapshots taken,
        // not on the planned number.
        if (options.empty()) break;
        before.push_back(Snapshot());
        Tap(options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng)]);
      }
      while (!before.empty()) {
        tray.undo({}, false);
        // The returning tile needs time to settle, or the snapshot would catch it on its way.
        engine::Loop::Get().Advance(0.3);
        EXPECT_EQ(Snapshot(), before.back()) << "level " << n << " grade " << grade;
        before.pop_back();
      }
      EXPECT_EQ(tray.GetplaceCount(), 0);
      // Undo may leave a face's entry behind with a count of zero, so an empty map and a map of
      // zeros are both accepted.
      EXPECT_TRUE(tray.place.empty() || std::all_of(tray.place.begin(), tray.place.end(),
                                                    [](auto& kv) { return kv.second == 0; }));
    }
  }
}

TEST(Board, SeventhTileLosesUnlessItCompletesATriple) {
  for (bool completes : {false, true}) {
    ResetLevelWorld(5);
    std::vector<int> row(64, 0);
    for (int c = 0; c < 9; ++c) row[c] = 1;
    DealLevel(Layout({row}), R"({"LevelTargetCnf":[{"id":1001,"num":3}]})");
    std::vector<GameItem*> tiles = BoardTiles();
    ASSERT_EQ(tiles.size(), 9u);
    // faces of our choosing: A A and four singles fill six places, then the seventh tile
    const int faces[] = {1001, 1001, 1002, 1003, 1004, 1005, completes ? 1001 : 1007};
    // The deal gave every tile face 1001, so the faces are overwritten afterwards. The 0 is the
    // type of a matchable tile.
    for (int i = 0; i < 7; ++i) tiles[i]->Target = {faces[i], 0};
    for (int i = 0; i < 6; ++i) Tap(tiles[i]);
    // FinishState 0 means undecided, 1 won and 2 lost. Six tiles without a triple leave the level
    // open.
    EXPECT_EQ(LevelFinishController::Instance().FinishState, 0);
    EXPECT_EQ(LevelFinishController::Instance().GetplaceCount(), 6);
    Tap(tiles[6]);
    engine::Loop::Get().Advance(0.5);
    // With a third 1001 the triple leaves and four tiles remain in the tray. That is no win
    // either, as two of the nine tiles still lie on the board.
    EXPECT_EQ(LevelFinishController::Instance().FinishState, completes ? 0 : 2)
        << (completes ? "a triple in the last place" : "a full tray");
  }
}

TEST(Board, EqualFacesStandTogetherInTheTray) {
  ResetLevelWorld(5);
  std::vector<GameItem*> t = DealRow(6, R"({"LevelTargetCnf":[{"id":1001,"num":2}]})");
  // The second 1001 is tapped after 1002 but must be put next to the first, pushing 1002 one place
  // on. Two of a face do not clear, so all four stay to be read.
  const int faces[] = {1001, 1002, 1001, 1003};
  for (int i = 0; i < 4; ++i) t[i]->Target = {faces[i], 0};
  for (int i = 0; i < 4; ++i) Tap(t[i]);
  std::vector<int> order;
  for (GameItem* g : LevelFinishController::Instance().PlaceItems()) order.push_back(g->Target.Id);
  EXPECT_EQ(order, (std::vector<int>{1001, 1001, 1002, 1003}));
}

TEST(Board, TheWinIsAskedForOncePerLevel) {
  ResetLevelWorld(5);
  LogCapture log;
  std::vector<int> row(64, 0);
  for (int c = 0; c < 3; ++c) row[c] = 1;
  // One triple is the whole level, so the third tap clears the board and wins.
  DealLevel(Layout({row}), R"({"LevelTargetCnf":[{"id":1001,"num":1}]})");
  for (GameItem* t : BoardTiles()) Tap(t);
  engine::Loop::Get().Advance(0.5);
  LevelController& level = LevelController::Instance();
  EXPECT_EQ(LevelFinishController::Instance().FinishState, 1);
  EXPECT_TRUE(level.WinShown());
  // a late clear (a booster triple after the panel was left) checks again
  level.CheckFish();
  level.CheckFish();
  // The win itself and the two later checks each log the first message, 1 + 2 = 3. Just the two
  // later ones find the panel already opened.
  EXPECT_EQ(log.Count("恭喜您已经通关"), 3);
  EXPECT_EQ(log.Count("本关已经打开过UIGameWin"), 2);
  // the next deal may win again
  level.InitReander();
  EXPECT_FALSE(level.WinShown());
}

TEST(Board, ATrayResetEndsItsFlightsAndUnknownCellsMakeNoEntries) {
  ResetLevelWorld(5);
  std::vector<GameItem*> t = DealRow(6, R"({"LevelTargetCnf":[{"id":1001,"num":2}]})");
  for (GameItem* g : t) g->Target = {1001, 0};
  LevelFinishController& tray = LevelFinishController::Instance();
  // The third placement is still in flight when the level is left for the next one.
  Tap(t[0]);
  Tap(t[1]);
  // No clock advance here, which keeps the third tile in flight when the reset comes.
  t[2]->OnClick();
  tray.ResetDefalut();
  // Long enough for a flight that survived the reset to land and show up in the counts below.
  engine::Loop::Get().Advance(1.0);
  EXPECT_EQ(tray.GetPlace(1001), 0);
  EXPECT_EQ(tray.MatchClearNum, 0) << "a flight of the old level cleared a triple in the new one";
  EXPECT_EQ(tray.FinishState, 0);

  LevelController& level = LevelController::Instance();
  // A copy, so that an entry added by a lookup of an unknown cell would show as a difference.
  const auto before = level.TargetNum;
  LogCapture log;
  level.UnLockItem(9, 3);    // no such layer
  level.UnLockItem(1, 200);  // no such cell
  EXPECT_EQ(level.TargetNum, before);
  EXPECT_EQ(log.Count("没有这个格子"), 2);
}

TEST(Board, BadCellsAreEmptyAndLogged) {
  ResetLevelWorld(5);
  LogCapture log;
  std::vector<int> row(64, 0);
  row[0] = 1;
  row[1] = 1;
  row[2] = 1;
  row[3] = 99;  // names no catalogue tile
  std::string layout = Layout({row});
  // The text ends in "]}", which closes the layer list and the map. Inserting two characters
  // before the end puts the new layer last in the list.
  layout.insert(layout.size() - 2, R"(,{"type":"tilelayer","width":8,"height":8})");  // no data
  DealLevel(layout, R"({"LevelTargetCnf":[{"id":1001,"num":1}]})");
  LevelController& level = LevelController::Instance();
  // The cell with 99 and the layer without data add nothing, leaving the three tiles that num 1
  // supplies faces for.
  EXPECT_EQ(level.MaxCount, 3);
  EXPECT_EQ(BoardTiles().size(), 3u);
  EXPECT_EQ(log.Count("格子的值不在图块目录中"), 2) << "the count and the board each log it";
  EXPECT_EQ(log.Count("关卡层没有数据"), 1);
  // The count and the board skip the same bad cells, so their totals agree and no mismatch is
  // logged.
  EXPECT_EQ(log.Count("渲染数量和实际位置数量不匹配"), 0);
}

}  // namespace
}  // namespace brelm
