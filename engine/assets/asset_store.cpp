/*
 * Turns an address into a cached, shared asset: the address is vetted, resolved to a file under
 * the root, read whole and handed to the loader registered for its kind. Blocking and queued loads
 * meet in LoadInternal, which neither logs nor notifies, so its callers decide how a failure is
 * reported. Queued requests are stamped with their frame and finished by Pump, which is posted to
 * the main thread. A loader may re-enter LoadInternal for nested assets, and loading_ is the stack
 * that exposes cycles. Pump settles pending_ before it runs completions, so these may queue more
 * loads or reset the store.
 */
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace brelm::engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAddressPrefix = "Assets/";
constexpr const char* kResourcesFolder = "Resources";
// Begins with kAddressPrefix, so a scene address takes the address-store branch of ResolveFile and
// gains the template kind's extension there.
constexpr const char* kScenesFolder = "Assets/Scenes/";

// The kind is part of the key, so one address loaded as "text" and as "json" gives two separate
// assets. The cycle message in LoadInternal cuts at the first newline to get the address back, so
// a kind name must not contain one.
std::string CacheKey(const std::string& kind, const std::string& address) {
  return kind + '\n' + address;
}

// Addresses go into log lines; keep control bytes (a NUL, say) visible and harmless.
std::string Printable(const std::string& s) {
  std::string out;
  // Read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would compare below 0x20 and be
  // escaped through a negative index.
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      // High half first, then low half: byte 0x1f indexes 1 and 15 and comes out as \x1f.
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Why an address may not be looked up at all; empty when it may.
std::string RefusalOf(const std::string& address) {
  if (address.empty()) return "empty address";
  // System path calls stop at a NUL, so the file opened could differ from the address that is
  // cached and logged.
  if (address.find('\0') != std::string::npos) return "refused: contains a NUL character";
  if (address.find('\\') != std::string::npos) return "refused: contains a backslash";
  // Joining an absolute path onto the root with operator/ would discard the root. front() needs
  // the empty test above.
  if (address.front() == '/') return "refused: absolute path";
  // Matches anywhere, not just whole path components, so a name like "a..b" is refused too.
  if (address.find("..") != std::string::npos) return "refused: contains \"..\"";
  return {};
}

bool EndsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the subtraction would wrap around for a tail longer than s.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Component-wise: "/a/bc" is not inside "/a/b".
bool IsInside(const fs::path& file, const fs::path& root) {
  // Both paths must already be canonical, since components are compared as spelled. "/a/bc"
  // against root "/a/b" agrees on "/" and "a", then fails on "bc". A path equal to the root counts
  // as inside.
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (f == file.end() || *f != *r) return false;
  }
  return true;
}

bool ReadWholeFile(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  // For an empty file this insertion sets the fail bit on ss, not on in, so the read still
  // succeeds with empty bytes.
  ss << in.rdbuf();
  if (in.bad()) return false;
  out = std::move(ss).str();
  return true;
}

std::string WithoutBom(const std::string& bytes) {
  // The casts matter where char is signed: a plain 0xEF byte would be negative there and never
  // equal 0xEF.
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
      static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
    return bytes.substr(3);
  return bytes;
}

// On a parse error `out` keeps its old value, as the assignment is not reached. Other exception
// types pass through to the catch in LoadInternal.
bool ParseJson(const std::string& bytes, Json& out, std::string& reason) {
  try {
    out = Json::parse(bytes);
    return true;
  } catch (const Json::parse_error& e) {
    reason = std::string("malformed JSON: ") + e.what();
    return false;
  }
}

// There is no content check: whatever bytes the file holds become a text asset.
AssetKind TextKind() {
  return {"text", {".txt", ".json", ".csv", ".prefab"}, "", [](AssetLoadContext& ctx) {
            auto a = std::make_shared<TextAsset>();
            a->text = WithoutBom(ctx.bytes);
            return std::shared_ptr<Asset>(a);
          }};
}

AssetKind JsonKind() {
  return {"json", {".json", ".txt"}, "", [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
            auto a = std::make_shared<JsonAsset>();
            a->text = WithoutBom(ctx.bytes);
            // Parses the text after the byte-order mark is gone, so `text` and `value` describe
            // the same document. A parse failure leaves its reason in ctx for LoadInternal to
            // return.
            if (!ParseJson(a->text, a->value, ctx.reason)) return nullptr;
            return a;
          }};
}

AssetKind TemplateKind() {
  return {"template",
          {".prefab", ".json"},
          ".prefab",
          [](AssetLoadContext& ctx) -> std::shared_ptr<Asset> {
            Json doc;
            // The document parsed ahead is matched against the raw bytes, mark included. Only when
            // none fits is the file parsed here.
            if (!ctx.store.TakeParsedTemplate(ctx.file, ctx.bytes, doc) &&
                !ParseJson(WithoutBom(ctx.bytes), doc, ctx.reason))
              return nullptr;
            // Nested templates go through the store, so they get their own cache entries and take
            // part in cycle detection. The lambda refers to ctx, which lives only as long as this
            // load.
            Template::NestedLoader nested = [&ctx](const std::string& address, std::string& why) {
              auto a = ctx.LoadDependency("template", address, why);
              return std::dynamic_pointer_cast<const Template>(a);
            };
            std::string reason;
            auto t = Template::Parse(doc, ctx.address, ctx.file.stem().string(), nested, reason);
            if (!t) ctx.reason = "malformed template: " + reason;
            return t;
          }};
}

// Relies on Linux's /proc. If the link can't be read the result is empty, and FindDefaultRoot
// skips the folders near the executable.
fs::path ExecutableDir() {
  std::error_code ec;
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

const char* StatusName(LoadStatus status) {
  return status == LoadStatus::Succeeded ? "Succeeded" : "Failed";
}

// Serves single and batch loads. With `batch` false there is exactly one address, and check,
// on_done and on_failed apply; with it true, the two batch callbacks do. Enqueue fills in `frame`.
struct AssetStore::Request {
  std::string kind;
  std::vector<std::string> addresses;
  bool batch = false;
  TypeCheck check;
  DoneFn<Asset> on_done;
  FailFn on_failed;
  BatchDoneFn batch_done;
  BatchEachFn batch_each;
  uint64_t frame = 0;
};

std::shared_ptr<const Asset> AssetLoadContext::LoadDependency(const std::string& kind,
                                                              const std::string& address,
                                                              std::string& whyNot) {
  // Runs while the outer asset's key is still on loading_, which is how a template that nests
  // itself is caught. A dependency that loads stays cached even if the outer load then fails.
  LoadResult r = store.LoadInternal(kind, address);
  if (!r.ok()) {
    whyNot = r.reason;
    return nullptr;
  }
  return r.asset;
}

AssetStore& AssetStore::Get() {
  static AssetStore store;
  return store;
}

// The built-in kinds are registered before Get first returns, so no request can come ahead of
// them.
AssetStore::AssetStore() {
  RegisterKind(TextKind());
  RegisterKind(JsonKind());
  RegisterKind(TemplateKind());
}

// Defined here, where Request is complete; the unique_ptrs in pending_ can't be destroyed with
// only the header's forward declaration.
AssetStore::~AssetStore() = default;

// ---- root ----

fs::path AssetStore::FindDefaultRoot() {
  std::string configured = Settings::Get().GetString("assets.root");
  // A configured path is returned without an existence check, so a wrong one shows up as SetRoot's
  // warning and the fallbacks below are not tried. A relative path is fixed against the working
  // directory of this moment.
  if (!configured.empty()) return fs::absolute(configured);
  std::error_code ec;
#ifdef BRELM_ASSET_ROOT
  if (fs::is_directory(BRELM_ASSET_ROOT, ec)) return fs::path(BRELM_ASSET_ROOT);
#endif
  fs::path exe = ExecutableDir();
  if (!exe.empty()) {
    // For an executable in /x/build/bin this tries /x/build/bin/assets, /x/build/assets, then
    // /x/assets.
    for (const char* rel : {"assets", "../assets", "../../assets"}) {
      fs::path p = exe / rel;
      if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec);
    }
  }
  return {};
}

const fs::path& AssetStore::Root() {
  // SetRoot sets the flag even when nothing was found, so the search and its warning are not
  // repeated for each load until Reset.
  if (!root_resolved_) {
    SetRoot(FindDefaultRoot());
    if (!root_.empty()) Log::Info("Asset root: " + root_.string());
  }
  return root_;
}

void AssetStore::SetRoot(const fs::path& root) {
  root_ = root;
  root_resolved_ = true;
  // Cache keys don't include the root, so entries from the old root would answer for files under
  // the new one.
  cache_.clear();
  // Cleared before the checks, so an unusable new root leaves it empty, which ResolveFile reports
  // as "no asset root".
  canonical_root_.clear();
  std::error_code ec;
  if (root.empty()) {
    Log::Warning("No asset root found; set \"assets.root\" to the assets folder");
  } else if (auto c = fs::canonical(root, ec); !ec && fs::is_directory(c, ec)) {
    canonical_root_ = c;
  } else {
    Log::Warning("Asset root " + root.string() + " is not a folder; every load will fail");
  }
}

// ---- kinds ----

void AssetStore::RegisterKind(AssetKind kind) {
  // The name is copied first because `kind` is moved from. Assets already cached under a replaced
  // kind stay cached.
  std::string name = kind.name;
  kinds_[name] = std::move(kind);
}

bool AssetStore::HasKind(const std::string& name) const {
  return kinds_.count(name) != 0;
}

// ---- lookup and reading ----

bool AssetStore::ResolveFile(const AssetKind& kind, const std::string& address, fs::path& file,
                             std::string& reason) {
  // Called for its side effect: the first use fills canonical_root_.
  Root();
  if (canonical_root_.empty()) {
    reason = "no asset root";
    return false;
  }
  std::vector<fs::path> candidates;
  if (address.rfind(kAddressPrefix, 0) == 0) {
    std::string rel = address;
    // Text and json have no address extension, so their addresses must name the file in full.
    if (!kind.addressExtension.empty() && !EndsWith(rel, kind.addressExtension))
      rel += kind.addressExtension;
    candidates.push_back(canonical_root_ / rel);
  } else {
    fs::path base = canonical_root_ / kResourcesFolder / address;
    // Anything after the last dot counts as an extension: "Panel.v2" is tried only as written,
    // while "Panel" as json gives Panel.json, Panel.txt, then Panel.
    if (!base.has_extension())
      for (const auto& ext : kind.resourceExtensions) candidates.push_back(base.string() + ext);
    candidates.push_back(base);
  }
  for (const auto& c : candidates) {
    std::error_code ec;
    auto st = fs::status(c, ec);  // follows symlinks
    if (ec || !fs::is_regular_file(st)) continue;
    fs::path real = fs::canonical(c, ec);
    if (ec) continue;
    // The address checks can't see symlinks, so the resolved path is tested as well. A hit outside
    // the root ends the search; later candidates are not tried.
    if (!IsInside(real, canonical_root_)) {
      reason = "refused: resolves outside the asset root";
      return false;
    }
    // The resolved path is handed back, so for a symlink the asset's name comes from the link's
    // target.
    file = real;
    return true;
  }
  reason = "not found (looked for";
  for (const auto& c : candidates)
    reason += " " + fs::path(c).lexically_relative(canonical_root_).string();
  reason += ")";
  return false;
}

LoadResult AssetStore::LoadInternal(const std::string& kindName, const std::string& address) {
  LoadResult r;
  r.address = address;
  auto fail = [&](std::string why) {
    r.status = LoadStatus::Failed;
    r.reason = std::move(why);
    return r;
  };
  auto kit = kinds_.find(kindName);
  if (kit == kinds_.end()) return fail("unknown asset kind \"" + kindName + "\"");
  const AssetKind& kind = kit->second;

  const std::string key = CacheKey(kindName, address);
  // A hit skips the address checks below, which the address passed when it was first loaded.
  if (auto c = cache_.find(key); c != cache_.end()) {
    r.asset = c->second;
    r.status = LoadStatus::Succeeded;
    return r;
  }
  if (std::string refusal = RefusalOf(address); !refusal.empty()) return fail(refusal);
  // If A nests B and B nests A, the stack holds A and B when A is asked for again, and the reason
  // reads "A -> B -> A". Without this the loaders would recurse without end.
  for (const auto& k : loading_) {
    if (k != key) continue;
    std::string chain;
    for (const auto& link : loading_) chain += link.substr(link.find('\n') + 1) + " -> ";
    return fail("refused: " + kindName + " cycle " + chain + address);
  }

  fs::path file;
  std::string why;
  if (!ResolveFile(kind, address, file, why)) return fail(why);
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) return fail("cannot be read");

  // ctx holds references to these locals and to the address, so a loader must not keep it after
  // returning.
  AssetLoadContext ctx{*this, address, file, bytes, {}};
  loading_.push_back(key);
  std::shared_ptr<Asset> asset;
  // Catching here lets the pop below run after a throwing loader too. A key left on the stack
  // would make later requests for this asset look like a cycle.
  try {
    asset = kind.load(ctx);
  } catch (const std::exception& e) {
    asset = nullptr;
    ctx.reason = std::string("loader failed: ") + e.what();
  }
  loading_.pop_back();
  if (!asset) return fail(ctx.reason.empty() ? "not a valid " + kindName + " asset" : ctx.reason);

  // Stamped only on success, so failures use up no id. Nested assets finish first and get lower
  // ids than the asset that contains them.
  asset->id_ = next_asset_id_++;
  asset->address_ = address;
  asset->name_ = file.stem().string();
  asset->kind_ = kindName;
  cache_[key] = asset;
  r.asset = std::move(asset);
  r.status = LoadStatus::Succeeded;
  return r;
}

void AssetStore::ReportFailure(const LoadResult& result, const std::string& kind,
                               const FailFn& own) {
  Log::Error("Asset load failed: \"" + Printable(result.address) + "\" (" + kind +
             "): " + result.reason);
  if (own) Guard("asset load failure callback", [&] { own(result.address, result.reason); });
  // Because a copy is walked, a listener removed during this notice may still receive it, and one
  // added during it waits for the next failure.
  auto listeners = fail_listeners_;  // a listener may remove itself
  for (auto& [token, fn] : listeners)
    Guard("asset load failure notice", [&] { fn(result.address, result.reason); });
}

// ---- synchronous ----

LoadResult AssetStore::LoadNowChecked(const std::string& kind, const std::string& address,
                                      const TypeCheck& check) {
  LoadResult r = LoadInternal(kind, address);
  // A kind can be re-registered with a loader that builds another class, so the type is tested per
  // request. A mismatch fails this request but leaves the asset cached.
  if (r.ok() && check && !check(*r.asset)) {
    r.asset = nullptr;
    r.status = LoadStatus::Failed;
    r.reason = "the " + kind + " asset is not of the requested type";
  }
  if (!r.ok()) ReportFailure(r, kind, {});
  return r;
}

LoadResult AssetStore::LoadNow(const std::string& kind, const std::string& address) {
  return LoadNowChecked(kind, address, {});
}

std::shared_ptr<const TextAsset> AssetStore::LoadTextNow(const std::string& address) {
  auto r = LoadNowChecked("text", address,
                          [](const Asset& a) { return dynamic_cast<const TextAsset*>(&a); });
  // The static cast relies on the check just made; after a failure the asset is null and so is the
  // result.
  return std::static_pointer_cast<const TextAsset>(r.asset);
}

std::shared_ptr<const JsonAsset> AssetStore::LoadJsonNow(const std::string& address) {
  auto r = LoadNowChecked("json", address,
                          [](const Asset& a) { return dynamic_cast<const JsonAsset*>(&a); });
  return std::static_pointer_cast<const JsonAsset>(r.asset);
}

std::shared_ptr<const Template> AssetStore::LoadTemplateNow(const std::string& address) {
  auto r = LoadNowChecked("template", address,
                          [](const Asset& a) { return dynamic_cast<const Template*>(&a); });
  return std::static_pointer_cast<const Template>(r.asset);
}

// ---- asynchronous ----

void AssetStore::LoadImpl(const std::string& kind, const std::string& address, TypeCheck check,
                          DoneFn<Asset> onDone, FailFn onFailed) {
  // Nothing is vetted here: an unknown kind or a refused address fails later, in Finish, like a
  // missing file.
  auto req = std::make_unique<Request>();
  req->kind = kind;
  req->addresses.push_back(address);
  req->check = std::move(check);
  req->on_done = std::move(onDone);
  req->on_failed = std::move(onFailed);
  Enqueue(std::move(req));
}

void AssetStore::Load(const std::string& kind, const std::string& address, DoneFn<Asset> onDone,
                      FailFn onFailed) {
  LoadImpl(kind, address, {}, std::move(onDone), std::move(onFailed));
}

void AssetStore::LoadText(const std::string& address, DoneFn<TextAsset> onDone, FailFn onFailed) {
  LoadAs<TextAsset>("text", address, std::move(onDone), std::move(onFailed));
}

void AssetStore::LoadJson(const std::string& address, DoneFn<JsonAsset> onDone, FailFn onFailed) {
  LoadAs<JsonAsset>("json", address, std::move(onDone), std::move(onFailed));
}

void AssetStore::LoadTemplate(const std::string& address, DoneFn<Template> onDone,
                              FailFn onFailed) {
  LoadAs<Template>("template", address, std::move(onDone), std::move(onFailed));
}

void AssetStore::LoadBatch(const std::string& kind, std::vector<std::string> addresses,
                           BatchDoneFn onDone, BatchEachFn onEach) {
  auto req = std::make_unique<Request>();
  req->kind = kind;
  req->addresses = std::move(addresses);
  // An explicit flag, since the address count can't tell the forms apart: a batch may hold one
  // address or none, and Finish calls front() on single requests.
  req->batch = true;
  req->batch_done = std::move(onDone);
  req->batch_each = std::move(onEach);
  Enqueue(std::move(req));
}

size_t AssetStore::PendingCount() const {
  return pending_.size();
}

void AssetStore::Enqueue(std::unique_ptr<Request> request) {
  // Pump holds a request back while the current frame still equals this stamp.
  request->frame = Time::frameCount();
  pending_.push_back(std::move(request));
  EnsurePump();
}

// One posted pump per frame is enough. A post that is still marked but came from an earlier frame
// was dropped (the loop was reset), so post again; a spare pump finds nothing to do.
void AssetStore::EnsurePump() {
  const uint64_t now = Time::frameCount();
  if (pump_posted_ && pump_posted_frame_ == now) return;
  pump_posted_ = true;
  pump_posted_frame_ = now;
  PostToMainThread([] { Get().Pump(); });
}

void AssetStore::Pump() {
  // Cleared before the completions run, so a load they queue can post a new pump.
  pump_posted_ = false;
  const uint64_t now = Time::frameCount();
  const uint64_t epoch = reset_epoch_;
  std::vector<std::unique_ptr<Request>> due;
  std::vector<std::unique_ptr<Request>> later;
  // A request stamped 10 stays in `later` if a pump runs in frame 10 and is due in frame 11.
  for (auto& r : pending_) (r->frame == now ? later : due).push_back(std::move(r));
  // Put back before any completion runs, so new requests are appended to pending_ and not to a
  // list being walked.
  pending_ = std::move(later);
  for (auto& r : due) {
    Finish(*r);
    // Requests not yet finished are dropped with the rest of the old state. `due` owns the current
    // one, so clearing pending_ inside its callback does not destroy it.
    if (reset_epoch_ != epoch) return;  // a completion reset the store
  }
  if (!pending_.empty()) EnsurePump();
}

void AssetStore::Finish(Request& req) {
  if (!req.batch) {
    LoadResult r = LoadInternal(req.kind, req.addresses.front());
    // A type mismatch becomes an ordinary failure, so the success callback is skipped and the
    // request's own failure callback runs.
    if (r.ok() && req.check && !req.check(*r.asset)) {
      r.asset = nullptr;
      r.status = LoadStatus::Failed;
      r.reason = "the " + req.kind + " asset is not of the requested type";
    }
    if (r.ok()) {
      if (req.on_done) Guard("asset load completion", [&] { req.on_done(r.asset); });
    } else {
      ReportFailure(r, req.kind, req.on_failed);
    }
    return;
  }
  std::vector<LoadResult> results;
  results.reserve(req.addresses.size());
  for (size_t i = 0; i < req.addresses.size(); ++i) {
    results.push_back(LoadInternal(req.kind, req.addresses[i]));
    const LoadResult& r = results.back();
    // A batch has no failure callback of its own; its caller reads failures from the results, and
    // the listeners are still told.
    if (!r.ok()) ReportFailure(r, req.kind, {});
    if (req.batch_each) Guard("asset batch item", [&] { req.batch_each(i, r); });
  }
  if (req.batch_done) Guard("asset batch completion", [&] { req.batch_done(results); });
}

// ---- cache, notices, scenes ----

std::vector<std::shared_ptr<const Asset>> AssetStore::CachedOfKind(const std::string& kind) const {
  // The returned pointers share ownership, so the assets outlive a later cache clear.
  std::vector<std::shared_ptr<const Asset>> out;
  for (const auto& [key, asset] : cache_)
    if (asset && asset->kind() == kind) out.push_back(asset);
  return out;
}

void AssetStore::OfferParsedTemplate(const std::string& address, const fs::path& file,
                                     std::string bytes, Json doc) {
  constexpr size_t kKept = 4;
  // A cached template is returned without running its loader, so the document would never be
  // taken.
  if (IsCached("template", address)) return;
  // The oldest offer makes room: a fifth one pushes out the first.
  if (parsed_ahead_.size() >= kKept) parsed_ahead_.erase(parsed_ahead_.begin());
  // TakeParsedTemplate compares path strings, so `file` must be spelled as ResolveFile returns it,
  // in canonical form.
  parsed_ahead_.push_back({file.string(), std::move(bytes), std::move(doc)});
}

bool AssetStore::TakeParsedTemplate(const fs::path& file, const std::string& bytes, Json& doc) {
  auto it = std::find_if(parsed_ahead_.begin(), parsed_ahead_.end(),
                         [&](const ParsedAhead& p) { return p.file == file.string(); });
  if (it == parsed_ahead_.end()) return false;
  const bool same = it->bytes == bytes;
  if (same) doc = std::move(it->doc);
  // Removed whether or not the bytes match: a used document has been moved out, and a stale one no
  // longer describes the file.
  parsed_ahead_.erase(it);
  return same;
}

bool AssetStore::IsCached(const std::string& kind, const std::string& address) const {
  return cache_.count(CacheKey(kind, address)) != 0;
}

uint64_t AssetStore::OnLoadFailed(FailFn fn) {
  // Tokens keep counting through Reset, so one held from before it can't remove a newer listener.
  uint64_t token = next_token_++;
  fail_listeners_.emplace_back(token, std::move(fn));
  return token;
}

void AssetStore::RemoveLoadFailed(uint64_t token) {
  std::erase_if(fail_listeners_, [token](const auto& l) { return l.first == token; });
}

std::string AssetStore::SceneAddress(const std::string& sceneName) {
  return kScenesFolder + sceneName;
}

void AssetStore::InstallSceneLoader() {
  World::Get().SetSceneLoader([](const std::string& name, std::function<void(bool)> done) {
    // The template arrives in a later frame; its roots must still land in the scene being loaded.
    const int scene = World::Get().loadingSceneIndex();
    // Shared because both callbacks below need it, though just one of them runs per load.
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    Get().LoadTemplate(
        SceneAddress(name),
        [finish, scene](std::shared_ptr<const Template> tpl) {
          {
            // The inner block ends this scope before done(true) runs, so work started by the
            // callback is not covered by it.
            World::SceneBuildScope into(scene);
            tpl->InstantiateNamed(nullptr, tpl->rootName());
          }
          if (*finish) (*finish)(true);
        },
        [finish](const std::string&, const std::string&) {
          if (*finish) (*finish)(false);
        });
  });
}

void AssetStore::Reset() {
  cache_.clear();
  pending_.clear();
  loading_.clear();
  fail_listeners_.clear();
  parsed_ahead_.clear();
  // Lets the next request post a pump even in this same frame.
  pump_posted_ = false;
  root_.clear();
  canonical_root_.clear();
  root_resolved_ = false;
  // Tells a Pump that is running further up the call stack to stop.
  ++reset_epoch_;
}

}  // namespace brelm::engine
