/*
 * Plays deals on a board where tiles hold others down, to judge whether a deal can be won and how
 * a simple player fares. The level model becomes a graph of blockers once, then faces are dealt
 * onto its tiles for a play. Both players work on the same kind of play state, whose moves keep
 * blocker counts, tray and hash in step. The search undoes failed moves and tries others; the
 * greedy player never goes back. Board and faces are held by reference, so they must outlive the
 * play.
 */
#include "tools/levels/LevelSolver.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace brelm::levels {

CoverBoard CoverBoard::Build(const LevelModel& model) {
  CoverBoard b;
  b.tiles = model.tiles;
  b.levelTargets = model.levelTargets;
  b.collectTargets = model.collectTargets;
  const size_t n = b.tiles.size();
  b.blockers.assign(n, {});
  b.dependents.assign(n, {});
  // tiles by (layer, cell)
  std::map<std::pair<int, int>, std::vector<int>> at;
  for (size_t i = 0; i < n; ++i) at[{b.tiles[i].layer, b.tiles[i].cell}].push_back(static_cast<int>(i));
  for (size_t i = 0; i < n; ++i) {
    const TileSpot& t = b.tiles[i];
    auto& mine = at[{t.layer, t.cell}];
    // Within a stack a tile is held by the one just above it, so a stack of 3 leaves in the order
    // 2, 1, 0.
    for (int j : mine)
      if (b.tiles[j].pos == t.pos + 1) b.blockers[i].push_back(j);
    for (int L = t.layer + 1; L <= model.layers; L += 2)
      for (int c : LevelSet::Footprint(t.cell, t.layer)) {
        auto it = at.find({L, c});
        if (it == at.end()) continue;
        for (int j : it->second) b.blockers[i].push_back(j);
      }
    // With each blocker listed once, the size of a dependents list counts distinct tiles, which
    // the search uses as a score.
    std::sort(b.blockers[i].begin(), b.blockers[i].end());
    b.blockers[i].erase(std::unique(b.blockers[i].begin(), b.blockers[i].end()),
                        b.blockers[i].end());
    for (int j : b.blockers[i]) b.dependents[j].push_back(static_cast<int>(i));
  }
  return b;
}

std::vector<Face> CoverBoard::Deal(std::mt19937& rng) const {
  std::vector<Face> pool;
  for (const Target& t : levelTargets)
    for (int k = 0; k < 3 * t.num; ++k) pool.push_back({t.id, false});
  for (const Target& t : collectTargets)
    for (int k = 0; k < t.num; ++k) pool.push_back({t.id, true});
  std::shuffle(pool.begin(), pool.end(), rng);
  // A pool that does not match the board is fitted after the shuffle: surplus faces are cut at
  // random, missing ones become face 0.
  pool.resize(tiles.size(), Face{0, false});
  return pool;
}

namespace {

// The state of one play: removed tiles, blockers left, the tray by face.
struct Play {
  const CoverBoard& b;
  const std::vector<Face>& faces;
  std::vector<int> faceIndex;  // tile -> dense face index
  std::vector<int> left;       // blockers still on the board
  std::vector<char> removed;
  std::vector<int> tray;       // face index -> tiles in the tray
  int trayTotal = 0;
  int collectLeft = 0;
  int matchLeft = 0;  // matchable tiles not yet cleared or in the tray
  bool hasCollect = false;
  uint64_t hash = 0;
  std::vector<uint64_t> zobrist;

  Play(const CoverBoard& board, const std::vector<Face>& f) : b(board), faces(f) {
    const size_t n = b.tiles.size();
    std::map<int, int> dense;
    faceIndex.resize(n);
    for (size_t i = 0; i < n; ++i) {
      // Faces get indices 0, 1, 2 in order of first appearance, so the tray can be a small vector
      // instead of being keyed by ids such as 1001.
      auto [it, fresh] = dense.emplace(faces[i].id, static_cast<int>(dense.size()));
      faceIndex[i] = it->second;
      if (faces[i].collect)
        ++collectLeft;
      else
        ++matchLeft;
    }
    hasCollect = !b.collectTargets.empty();
    tray.assign(dense.size(), 0);
    left.resize(n);
    for (size_t i = 0; i < n; ++i) left[i] = static_cast<int>(b.blockers[i].size());
    removed.assign(n, 0);
    // The fixed seed gives tile i the same key in every play, so a search over the same board and
    // faces repeats exactly.
    std::mt19937_64 z(0x5eed);
    zobrist.resize(n);
    for (auto& v : zobrist) v = z();
  }
  bool Free(int i) const { return !removed[i] && left[i] == 0; }
  // With collect targets the level is won once the last collectible is taken, whatever is still on
  // the board or in the tray.
  bool Won() const { return hasCollect ? collectLeft == 0 : matchLeft == 0 && trayTotal == 0; }

  // Takes tile i; returns false when the tray is full after it (the level is lost).
  // `cleared` tells the undo whether a triple left the tray.
  bool Take(int i, bool& cleared) {
    // Tile i must be free. Toggling its key makes the hash depend on which tiles are gone, not on
    // the order they went.
    removed[i] = 1;
    hash ^= zobrist[i];
    for (int d : b.dependents[i]) --left[d];
    cleared = false;
    if (faces[i].collect) {
      --collectLeft;
      return true;
    }
    const int f = faceIndex[i];
    ++tray[f];
    ++trayTotal;
    // Clearing is tested before the size limit, so a seventh tile that completes a triple is no
    // loss: the total goes from 7 to 4.
    if (tray[f] == 3) {
      tray[f] = 0;
      trayTotal -= 3;
      matchLeft -= 3;
      cleared = true;
      return true;
    }
    return trayTotal < LevelSolver::kTray;
  }
  // Must run in reverse order of the takes, with the `cleared` value that Take gave for this tile.
  // After a clear, two tiles return to the tray and the third goes back to the board.
  void Untake(int i, bool cleared) {
    removed[i] = 0;
    hash ^= zobrist[i];
    for (int d : b.dependents[i]) ++left[d];
    if (faces[i].collect) {
      ++collectLeft;
      return;
    }
    const int f = faceIndex[i];
    if (cleared) {
      tray[f] = 2;
      trayTotal += 2;
      matchLeft += 3;
    } else {
      --tray[f];
      --trayTotal;
    }
  }
};

struct Search {
  Play& p;
  int64_t budget;
  int64_t nodes = 0;
  std::unordered_set<uint64_t> seen;
  std::vector<int> line;
  bool out = false;

  // true: won; false: lost or budget out (out tells which)
  bool Run() {
    if (p.Won()) return true;
    if (++nodes > budget) {
      out = true;
      return false;
    }
    // The set of removed tiles fixes the tray as well, since a matchable face holds its removed
    // count modulo 3 there. A position met before was searched without a win, so it is dropped,
    // though the visit still costs a node.
    if (!seen.insert(p.hash).second) return false;
    const size_t n = p.b.tiles.size();
    std::vector<int> free;
    free.reserve(64);
    for (size_t i = 0; i < n; ++i)
      if (p.Free(static_cast<int>(i))) free.push_back(static_cast<int>(i));
    if (free.empty()) return false;
    // Taking a free collectible or a free third face never hurts: do it alone.
    for (int i : free)
      if (p.faces[i].collect || p.tray[p.faceIndex[i]] == 2) return Step(i);
    std::vector<std::pair<int, int>> order;
    order.reserve(free.size());
    for (int i : free) {
      // One in the tray with 5 dependents scores 105, none with 12 scores 12, so started faces
      // tend to go first. Scores are negated for the ascending sort, and ties go to the lower
      // index.
      int score = p.tray[p.faceIndex[i]] * 100 + static_cast<int>(p.b.dependents[i].size());
      order.push_back({-score, i});
    }
    std::sort(order.begin(), order.end());
    for (auto& [s, i] : order) {
      if (Step(i)) return true;
      if (out) return false;
    }
    return false;
  }
  // On a win the move stays taken and stays in line, which then holds the whole winning order. A
  // losing move is undone also when Take itself filled the tray.
  bool Step(int i) {
    bool cleared = false;
    const bool alive = p.Take(i, cleared);
    line.push_back(i);
    if (alive && Run()) return true;
    line.pop_back();
    p.Untake(i, cleared);
    return false;
  }
};

}  // namespace

SolveResult LevelSolver::Solve(const CoverBoard& board, const std::vector<Face>& faces,
                               int64_t nodeBudget) {
  Play play(board, faces);
  Search s{play, nodeBudget};
  SolveResult r;
  const bool won = s.Run();
  r.nodes = s.nodes;
  r.outcome = won ? Outcome::Won : (s.out ? Outcome::Unknown : Outcome::Lost);
  if (won) r.line = s.line;
  return r;
}

bool LevelSolver::Greedy(const CoverBoard& board, const std::vector<Face>& faces,
                         std::mt19937& rng) {
  Play p(board, faces);
  const size_t n = board.tiles.size();
  while (!p.Won()) {
    std::vector<int> best;
    int bestScore = -1;
    for (size_t k = 0; k < n; ++k) {
      const int i = static_cast<int>(k);
      if (!p.Free(i)) continue;
      // A collectible scores 3, above a tile that completes a triple at 2, one that makes a pair
      // at 1 and a new face at 0. Ties are drawn at random below.
      const int score = p.faces[i].collect ? 3 : p.tray[p.faceIndex[i]];
      if (score > bestScore) {
        bestScore = score;
        best.clear();
      }
      if (score == bestScore) best.push_back(i);
    }
    if (best.empty()) return false;
    const int pick = best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(rng)];
    bool cleared = false;
    if (!p.Take(pick, cleared)) return false;
  }
  return true;
}

// Unknown outcomes count as not won, so a small budget can push the share below the true one. The
// generator serves the deals alone, so one seed gives the same deals whatever the budget.
double LevelSolver::WinnableShare(const CoverBoard& board, int deals, uint32_t seed,
                                  int64_t budget) {
  if (deals <= 0) return 0;
  std::mt19937 rng(seed);
  int won = 0;
  for (int d = 0; d < deals; ++d)
    if (Solve(board, board.Deal(rng), budget).outcome == Outcome::Won) ++won;
  return static_cast<double>(won) / deals;
}

// Here the generator also feeds the tie breaks in Greedy, so deals after the first depend on how
// the earlier plays went.
double LevelSolver::GreedyRate(const CoverBoard& board, int plays, uint32_t seed) {
  if (plays <= 0) return 0;
  std::mt19937 rng(seed);
  int won = 0;
  for (int d = 0; d < plays; ++d) {
    std::vector<Face> faces = board.Deal(rng);
    if (Greedy(board, faces, rng)) ++won;
  }
  return static_cast<double>(won) / plays;
}

}  // namespace brelm::levels
