#pragma once
// The one door through which the game loads its assets. Every load completes on a later frame
// (LoadJson with NONE is the one read that answers at once) and loaded assets stay loaded.
//
// The asset type picks the store's kind: TextAsset "text", JsonAsset "json", Template
// "template", SpriteAsset "sprite", AudioClipAsset "audio".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/host/host.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_assets.h"
#include "src/app/JsonUtil.h"
#include "src/app/PoolProperty.h"
#include "src/app/ResLoadType.h"
#include "src/app/ResProperty.h"
#include "src/app/Singleton.h"

namespace brelm {

template <class T>
struct ResKind;
template <>
struct ResKind<engine::TextAsset> {
  static constexpr const char* kName = "text";
};
template <>
struct ResKind<engine::JsonAsset> {
  static constexpr const char* kName = "json";
};
template <>
struct ResKind<engine::Template> {
  static constexpr const char* kName = "template";
};
template <>
struct ResKind<engine::SpriteAsset> {
  static constexpr const char* kName = "sprite";
};
template <>
struct ResKind<engine::AudioClipAsset> {
  static constexpr const char* kName = "audio";
};

class ResManager : public Singleton<ResManager> {
 public:
  // Runs when a single load fails, after the store's own log line. The loaders of the game do
  // not call back on failure; only callers that must undo something (the panel manager) pass one.
  using FailFn = std::function<void(const std::string& path, const std::string& reason)>;

  // Loaded assets by the store's asset id; an id already present is not replaced.
  std::map<int32_t, ResProperty> ResValues;

  template <class T>
  void Load(const std::string& path, std::function<void(std::shared_ptr<const T>)> call,
            ResLoadType type, FailFn onFailed = {});

  // Batch load from the asset store; `call` runs once, on the arrival of the last expected asset
  // when that one is not empty. Nothing is registered or handed over: the batch only warms the
  // store.
  template <class T>
  void Loads(const std::vector<std::string>& path, std::function<void()> call) {
    LoadsKind(ResKind<T>::kName, path, std::move(call));
  }

  // A text asset read as JSON into K; nothing is called back when the load or the parse fails
  // (two error lines, "LoadJson==========" + path last), only `onFailed` when given. NONE reads
  // at once, before returning.
  template <class K>
  void LoadJson(const std::string& path, std::function<void(const K&)> callBack, ResLoadType type,
                std::function<void()> onFailed = {});

  // Comma-separated rows, one per line.
  void SplitChar(const std::string& path,
                 std::function<void(const std::vector<std::vector<std::string>>&)> call);
  // One integer per line; a line that is not an integer drops the whole table (no callback).
  void SplitInt(const std::string& path, std::function<void(const std::vector<int32_t>&)> call);
  // One comma-separated list over the whole text.
  void SplitStr(const std::string& path, std::function<void(const std::vector<std::string>&)> call);

  // The parsing halves of the split loaders, on a text already loaded. ParseInt answers false for
  // a line that is not a 32-bit integer.
  static std::vector<std::vector<std::string>> ParseChar(std::string_view text);
  static bool ParseInt(std::string_view text, std::vector<int32_t>& out);
  static std::vector<std::string> ParseStr(std::string_view text);

  // Removes an object at once. Objects built from a loaded template are objects of their own,
  // never the store's assets, so nothing is released to the store here.
  void Destory(engine::GameObject* obj);

  // The object pools' doors.
  void LoadPools(const PoolProperty& property, std::function<void(engine::GameObject*)> call);
  void PoolRecovery(engine::GameObject* obj);

  // The asset's name as recorded: every "(Clone)" removed.
  static std::string CleanName(std::string name);
  // Tests: forget what was registered.
  void Reset() { ResValues.clear(); }

 private:
  void Register(const engine::Asset& asset, const std::string& path, ResLoadType type);
  void LoadsKind(const std::string& kind, const std::vector<std::string>& path,
                 std::function<void()> call);
  void LoadText(const std::string& path, ResLoadType type,
                std::function<void(const std::string& text)> call, std::function<void()> failed);
  static void LogJsonFailure(const std::string& path, const std::string& error);
};

template <class T>
void ResManager::Load(const std::string& path, std::function<void(std::shared_ptr<const T>)> call,
                      ResLoadType type, FailFn onFailed) {
  auto done = [this, path, type, call = std::move(call)](std::shared_ptr<const T> asset) {
    if (!asset) return;
    Register(*asset, path, type);
    if (call) call(asset);
  };
  auto failed = [path, type, onFailed = std::move(onFailed)](const std::string& address,
                                                             const std::string& reason) {
    // The built-in resources report nothing of their own beyond the store's line.
    if (type == ResLoadType::ADDRESS_ABLES)
      engine::Log::Info("加载资源错误：" + path + "===" +
                        engine::StatusName(engine::LoadStatus::Failed));
    if (onFailed) onFailed(address, reason);
  };
  engine::AssetStore::Get().LoadAs<T>(ResKind<T>::kName, path, std::move(done), std::move(failed));
}

template <class K>
void ResManager::LoadJson(const std::string& path, std::function<void(const K&)> callBack,
                          ResLoadType type, std::function<void()> onFailed) {
  LoadText(
      path, type,
      [path, callBack = std::move(callBack), onFailed](const std::string& text) {
        std::string error;
        std::optional<K> value = JsonUtil::FormatJson<K>(text, &error);
        if (!value) {
          LogJsonFailure(path, error);
          if (onFailed) onFailed();
          return;
        }
        if (callBack) callBack(*value);
      },
      [path, onFailed] {
        LogJsonFailure(path, {});
        if (onFailed) onFailed();
      });
}

}  // namespace brelm
