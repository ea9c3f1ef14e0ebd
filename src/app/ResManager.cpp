/*
 * Passes load requests to the asset store and turns loaded text into tables. Single loads pass
 * through Register on arrival, which files the asset under its id before the caller's callback
 * runs; batches skip that step and only count arrivals. The split loaders fetch a text asset from
 * the asset store, give it to their matching parser and hand over the result. Pool calls go
 * straight on to ObjectPool.
 */
#include "src/app/ResManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/platform/log.h"
#include "src/app/ObjectPool.h"

namespace brelm {
namespace {

std::string RemoveAll(std::string s, char c) {
  s.erase(std::remove(s.begin(), s.end(), c), s.end());
  return s;
}

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// The pieces are views into s, so the text behind it must outlive them. Empty pieces are kept, and
// there is at least one piece: "a,,b" gives "a", "" and "b", while an empty text gives one empty
// piece. Callers drop the empties themselves.
std::vector<std::string_view> SplitAt(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(s.substr(start));
      return out;
    }
    out.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

std::string ResManager::CleanName(std::string name) {
  static const std::string kClone = "(Clone)";
  // Each search restarts at the front, so a "(Clone)" formed by joining the text around a removed
  // one goes too.
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone))
    name.erase(at, kClone.size());
  return name;
}

void ResManager::Register(const engine::Asset& asset, const std::string& path, ResLoadType type) {
  auto id = static_cast<int32_t>(asset.id());
  // The first registration wins: loading the same asset again under another path keeps the earlier
  // path and type.
  if (ResValues.count(id)) return;
  ResValues[id] = ResProperty{path, type, CleanName(asset.name())};
}

void ResManager::LoadsKind(const std::string& kind, const std::vector<std::string>& path,
                           std::function<void()> call) {
  // The count is taken now; the completion runs when the last expected asset arrives whole.
  auto remaining = std::make_shared<size_t>(path.size());
  engine::AssetStore::Get().LoadBatch(
      kind, path, [](const std::vector<engine::LoadResult>&) {},
      [remaining, call = std::move(call)](size_t, const engine::LoadResult& result) {
        if (*remaining == 0) return;
        // Failures count as arrivals too. With three paths, a failure in second place still lets
        // the third arrival run call, but a failure arriving third ends the batch without it. An
        // empty list starts at 0, so call never runs.
        size_t before = (*remaining)--;
        if (!result.ok() || !result.asset) {
          engine::Log::Error("加载资源错误Count：" + std::to_string(*remaining));
          return;
        }
        if (before == 1 && call) call();
      });
}

void ResManager::LoadText(const std::string& path, ResLoadType type,
                          std::function<void(const std::string& text)> call,
                          std::function<void()> failed) {
  auto& store = engine::AssetStore::Get();
  if (type == ResLoadType::NONE) {
    // The one blocking read: the built-in tables answer before LoadJson returns.
    std::shared_ptr<const engine::TextAsset> text = store.LoadTextNow(path);
    if (!text) {
      // Both branches invoke failed unchecked, so it must hold a function; LoadJson passes one
      // even when its own onFailed is empty.
      failed();
      return;
    }
    Register(*text, path, type);
    call(text->text);
    return;
  }
  store.LoadText(
      path,
      [this, path, type, call](std::shared_ptr<const engine::TextAsset> text) {
        Register(*text, path, type);
        call(text->text);
      },
      [failed](const std::string&, const std::string&) { failed(); });
}

void ResManager::LogJsonFailure(const std::string& path, const std::string& error) {
  // The error is empty when the text itself failed to load; only a parse failure brings a detail
  // line.
  if (!error.empty()) engine::Log::Error(error);
  engine::Log::Error("LoadJson==========" + path);
}

std::vector<std::vector<std::string>> ResManager::ParseChar(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  for (std::string_view piece : SplitAt(text, '\n')) {
    // Only a truly empty line is skipped. A line of spaces or a lone '\r' gets past this test and
    // yields an empty row.
    if (piece.empty()) continue;
    std::string line = RemoveAll(std::string(piece), '\r');
    std::string_view trimmed = Trim(line);
    std::vector<std::string> row;
    // Empty cells are dropped, so later ones move left: "1,,2" becomes {"1", "2"}. Spaces around
    // inner commas stay. The views point into line, and emplace_back copies them before it goes
    // out of scope.
    for (std::string_view item : SplitAt(trimmed, ','))
      if (!item.empty()) row.emplace_back(item);
    rows.push_back(std::move(row));
  }
  return rows;
}

bool ResManager::ParseInt(std::string_view text, std::vector<int32_t>& out) {
  out.clear();
  for (std::string_view piece : SplitAt(text, '\n')) {
    if (piece.empty()) continue;
    std::string line = RemoveAll(std::string(piece), '\r');
    std::string_view s = Trim(line);
    // from_chars accepts a minus sign but no plus, so a leading '+' is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses trailing characters such as "12a", and ec refuses values outside 32
    // bits. On false, out still holds the numbers read before the bad line.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
    out.push_back(v);
  }
  return true;
}

// Newlines are not separators here and stay inside the items, as do spaces; only '\r' is removed.
std::vector<std::string> ResManager::ParseStr(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view piece : SplitAt(text, ','))
    if (!piece.empty()) out.push_back(RemoveAll(std::string(piece), '\r'));
  return out;
}

void ResManager::SplitChar(const std::string& path,
                           std::function<void(const std::vector<std::vector<std::string>>&)> call) {
  Load<engine::TextAsset>(
      path,
      [path, call = std::move(call)](std::shared_ptr<const engine::TextAsset> text) {
        auto rows = ParseChar(text->text);
        // An empty table is logged but still delivered, so the callback must cope with zero rows.
        if (rows.empty()) engine::Log::Error("array.Count == 0:" + path);
        if (call) call(rows);
      },
      ResLoadType::ADDRESS_ABLES);
}

void ResManager::SplitInt(const std::string& path,
                          std::function<void(const std::vector<int32_t>&)> call) {
  Load<engine::TextAsset>(
      path,
      [path, call = std::move(call)](std::shared_ptr<const engine::TextAsset> text) {
        std::vector<int32_t> values;
        if (!ParseInt(text->text, values)) {
          engine::Log::Error("SplitInt: a line of " + path + " is not an integer");
          return;
        }
        if (values.empty()) engine::Log::Error("array.Count == 0:" + path);
        if (call) call(values);
      },
      ResLoadType::ADDRESS_ABLES);
}

void ResManager::SplitStr(const std::string& path,
                          std::function<void(const std::vector<std::string>&)> call) {
  Load<engine::TextAsset>(
      path,
      [path, call = std::move(call)](std::shared_ptr<const engine::TextAsset> text) {
        auto items = ParseStr(text->text);
        if (items.empty()) engine::Log::Error("array.Count == 0:" + path);
        if (call) call(items);
      },
      ResLoadType::ADDRESS_ABLES);
}

void ResManager::Destory(engine::GameObject* obj) {
  if (!obj) return;
  engine::DestroyImmediate(obj);
}

void ResManager::LoadPools(const PoolProperty& property,
                           std::function<void(engine::GameObject*)> call) {
  ObjectPool::Instance().Spawn(property, std::move(call));
}

void ResManager::PoolRecovery(engine::GameObject* obj) { ObjectPool::Instance().Recovery(obj); }

}  // namespace brelm
