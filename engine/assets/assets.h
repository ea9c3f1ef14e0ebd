#pragma once
// The asset store: built-in resources by path and the address store by address; single and batch
// loads that complete on a later frame on the main thread; loaded assets are cached for the run.
//
// Where a request is looked for, under the asset root (see Root):
//   "Assets/..."   address store: the file <root>/<address>. A kind with an address extension
//                  (templates: ".prefab") adds it when the address does not already end in it.
//   anything else  built-in resource: <root>/Resources/<path>. A path whose file name has no
//                  extension is tried with the kind's extensions in order, then as written:
//                    text      .txt  .json .csv .prefab
//                    json      .json .txt
//                    template  .prefab .json
//                  ("UIPathInfo" as json finds "UIPathInfo.json" before "UIPathInfo.txt").
// Refused, as a failed load: an empty request, an absolute one, one containing "..", a
// backslash or a NUL, and a file that resolves (through symlinks) to outside the root.
//
// Failures: a load that fails logs one error line naming the address and the reason, never runs
// its success callback, runs its own failure callback if it has one, then tells every OnLoadFailed
// listener. Failures are not cached: the next request tries again.
//
// Threads and frames: main thread only. A request made in frame N is read and completed at the
// start of a later frame (N + 1 when the loop runs), never inside the call, cached or not.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/template.h"

namespace brelm::engine {

class AssetStore;

enum class LoadStatus { Succeeded, Failed };
// "Succeeded" / "Failed".
const char* StatusName(LoadStatus status);

// One finished request.
struct LoadResult {
  std::string address;
  std::shared_ptr<const Asset> asset;  // null on failure
  LoadStatus status = LoadStatus::Failed;
  std::string reason;  // why it failed; empty on success
  bool ok() const { return status == LoadStatus::Succeeded; }
};

// What a kind's loader gets: the request, the file found for it and its bytes.
struct AssetLoadContext {
  AssetStore& store;
  const std::string& address;
  const std::filesystem::path& file;
  const std::string& bytes;
  std::string reason;  // set by a loader that returns null

  // Loads another asset this one is made of, now (nested templates). Cycles are refused. Fails
  // quietly: the reason comes back and the outer load reports it.
  std::shared_ptr<const Asset> LoadDependency(const std::string& kind, const std::string& address,
                                              std::string& whyNot);
};

// A kind of asset: how it is looked up and how its bytes become an asset.
struct AssetKind {
  std::string name;
  // Tried in order for a built-in resource path without extension.
  std::vector<std::string> resourceExtensions;
  // Added to an address-store address that lacks it ("" = none).
  std::string addressExtension;
  // Builds the asset; null with ctx.reason set when the bytes are not a valid asset of the kind.
  std::function<std::shared_ptr<Asset>(AssetLoadContext& ctx)> load;
};

class AssetStore {
 public:
  static AssetStore& Get();
  ~AssetStore();

  using FailFn = std::function<void(const std::string& address, const std::string& reason)>;
  template <class T>
  using DoneFn = std::function<void(std::shared_ptr<const T>)>;

  // ---- the asset root ----
  // The setting "assets.root", else the build's asset folder when it exists, else "assets" beside
  // the executable or one or two folders above it. Resolved on first use.
  const std::filesystem::path& Root();
  // Tests and tools; drops the cache.
  void SetRoot(const std::filesystem::path& root);
  static std::filesystem::path FindDefaultRoot();

  // ---- kinds ("text", "json" and "template" are built in) ----
  void RegisterKind(AssetKind kind);  // replaces a kind of the same name
  bool HasKind(const std::string& name) const;

  // ---- loads that complete on a later frame ----
  void Load(const std::string& kind, const std::string& address, DoneFn<Asset> onDone,
            FailFn onFailed = {});
  void LoadText(const std::string& address, DoneFn<TextAsset> onDone, FailFn onFailed = {});
  void LoadJson(const std::string& address, DoneFn<JsonAsset> onDone, FailFn onFailed = {});
  void LoadTemplate(const std::string& address, DoneFn<Template> onDone, FailFn onFailed = {});
  // Any asset type T with its kind: Load<Sprite>("sprite", ...) once such a kind exists.
  template <class T>
  void LoadAs(const std::string& kind, const std::string& address, DoneFn<T> onDone,
              FailFn onFailed = {});

  // Loads every address; `onDone` runs once, when all are finished, with one result per address
  // in request order (failed ones included, each also reported as a failure). `onEach` runs for
  // each result as it is finished, in order, before `onDone`. An empty list completes with no
  // results on the next frame.
  using BatchDoneFn = std::function<void(const std::vector<LoadResult>& results)>;
  using BatchEachFn = std::function<void(size_t index, const LoadResult& result)>;
  void LoadBatch(const std::string& kind, std::vector<std::string> addresses, BatchDoneFn onDone,
                 BatchEachFn onEach = {});

  // ---- synchronous loads for tools, tests and the one blocking table read ----
  // Same lookup, cache, log line and failure notice; the result is there when they return.
  LoadResult LoadNow(const std::string& kind, const std::string& address);
  std::shared_ptr<const TextAsset> LoadTextNow(const std::string& address);  // null on failure
  std::shared_ptr<const JsonAsset> LoadJsonNow(const std::string& address);
  std::shared_ptr<const Template> LoadTemplateNow(const std::string& address);

  // ---- cache ----
  bool IsCached(const std::string& kind, const std::string& address) const;
  size_t CachedCount() const { return cache_.size(); }
  // The cached assets of one kind, in no fixed order.
  std::vector<std::shared_ptr<const Asset>> CachedOfKind(const std::string& kind) const;
  // Requests still waiting for their frame.
  size_t PendingCount() const;
  // A template's document read and parsed on another thread ahead of its load (to find its
  // pictures): the load takes it instead of parsing the file again, if the file still holds
  // `bytes`. Main thread; ignored once the template is cached. A few are kept at most.
  void OfferParsedTemplate(const std::string& address, const std::filesystem::path& file,
                           std::string bytes, Json doc);
  // The template load's side: true with `doc` when one was offered for `file` with these bytes.
  bool TakeParsedTemplate(const std::filesystem::path& file, const std::string& bytes, Json& doc);

  // ---- failure notice ----
  // Runs for every failed load, after its log line and its own failure callback.
  uint64_t OnLoadFailed(FailFn fn);
  void RemoveLoadFailed(uint64_t token);

  // ---- scenes ----
  // Makes World::LoadSceneAsync build scenes from templates: scene "X" is the template
  // SceneAddress("X") = "Assets/Scenes/X" (file Assets/Scenes/X.prefab), built as one root of the
  // new scene under the template root's own name. A missing or broken scene template reports
  // done(false) after the usual failure log and notice.
  void InstallSceneLoader();
  static std::string SceneAddress(const std::string& sceneName);

  // Tests: drops the cache, pending requests, listeners and the root (kinds stay). Call it
  // beside Loop::Reset, which drops the posted work pending loads wait on.
  void Reset();

  struct Request;  // internal

 private:
  AssetStore();
  using TypeCheck = std::function<bool(const Asset&)>;
  void LoadImpl(const std::string& kind, const std::string& address, TypeCheck check,
                DoneFn<Asset> onDone, FailFn onFailed);
  void Enqueue(std::unique_ptr<Request> request);
  void EnsurePump();
  void Pump();
  void Finish(Request& request);
  bool ResolveFile(const AssetKind& kind, const std::string& address, std::filesystem::path& file,
                   std::string& reason);
  // Looks up, reads and caches; no log, no notice (callers report).
  LoadResult LoadInternal(const std::string& kind, const std::string& address);
  LoadResult LoadNowChecked(const std::string& kind, const std::string& address,
                            const TypeCheck& check);
  void ReportFailure(const LoadResult& result, const std::string& kind, const FailFn& own);
  friend struct AssetLoadContext;
  struct ParsedAhead {
    std::string file, bytes;
    Json doc;
  };
  std::vector<ParsedAhead> parsed_ahead_;

  std::filesystem::path root_;
  bool root_resolved_ = false;
  std::filesystem::path canonical_root_;
  std::unordered_map<std::string, AssetKind> kinds_;
  std::unordered_map<std::string, std::shared_ptr<const Asset>> cache_;
  std::vector<std::string> loading_;  // dependency chain of the load in progress
  std::vector<std::unique_ptr<Request>> pending_;
  bool pump_posted_ = false;
  uint64_t pump_posted_frame_ = 0;
  uint64_t reset_epoch_ = 0;
  std::vector<std::pair<uint64_t, FailFn>> fail_listeners_;
  uint64_t next_token_ = 1;
  uint32_t next_asset_id_ = 1;
};

template <class T>
void AssetStore::LoadAs(const std::string& kind, const std::string& address, DoneFn<T> onDone,
                        FailFn onFailed) {
  LoadImpl(
      kind, address, [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; },
      [onDone = std::move(onDone)](std::shared_ptr<const Asset> a) {
        if (onDone) onDone(std::static_pointer_cast<const T>(std::move(a)));
      },
      std::move(onFailed));
}

}  // namespace brelm::engine
