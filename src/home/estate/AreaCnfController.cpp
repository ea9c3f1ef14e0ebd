/*
 * Loads the estate tables from text assets and keeps each one behind a shared pointer to constant
 * data. A getter calls back at once when its field is set; otherwise it loads, fills the field and
 * then calls back, so the field is ready whenever the callback runs. LoadTable does the JSON work
 * for all but the build order, which is split by ResManager::ParseChar. GetAreaAllCnf chains five
 * getters, and the lookups at the end search only what has been loaded.
 */
#include "src/home/estate/AreaCnfController.h"

#include "engine/assets/asset.h"
#include "engine/platform/log.h"
#include "src/app/JsonUtil.h"
#include "src/app/ResManager.h"

namespace brelm {
namespace {

using Call = AreaCnfController::Call;

// Reads a JSON table from the asset store. A missing file or a parse error logs and runs
// `failed` (when given) instead of `done`.
template <class K>
void LoadTable(const std::string& path, std::function<void(const K&)> done, Call failed) {
  // The failure callback is copied into both handlers, since either the parse step or the loader
  // may need it.
  ResManager::Instance().Load<engine::TextAsset>(
      path,
      [path, done = std::move(done), failed](std::shared_ptr<const engine::TextAsset> text) {
        std::string error;
        std::optional<K> value = JsonUtil::FormatJson<K>(text->text, &error);
        if (!value) {
          engine::Log::Error("estate table " + path + " does not parse: " + error);
          engine::Log::Error("LoadJson==========" + path);
          if (failed) failed();
          return;
        }
        // The parsed value lives only until this call returns, so the getters that keep a table
        // copy it.
        done(*value);
      },
      ResLoadType::ADDRESS_ABLES,
      [path, failed](const std::string&, const std::string&) {
        engine::Log::Error("LoadJson==========" + path);
        if (failed) failed();
      });
}

}  // namespace

std::string AreaCnfController::AreaItemTable(int AreaIndex) {
  // Area 3 gives "Assets/Config/JsonCnf/area/AreaCnf3.json".
  return std::string(kAreaItemPrefix) + std::to_string(AreaIndex) + ".json";
}

void AreaCnfController::GetAreaCnf(int AreaIndex, Call call, Call failed) {
  // The index is not compared: with area 1 cached, a request for area 2 is answered with area 1's
  // rows. Whoever changes the area must empty AreaCnfs first.
  if (AreaCnfs) {
    if (call) call();
    return;
  }
  LoadTable<Rows>(
      AreaItemTable(AreaIndex),
      [this, call](const Rows& rows) {
        // A new table object replaces the pointer instead of changing the old one, so code still
        // holding the earlier pointer keeps valid rows.
        AreaCnfs = std::make_shared<const Rows>(rows);
        if (call) call();
      },
      std::move(failed));
}

void AreaCnfController::GetAreaCnf(int AreaIndex, std::function<void(const Rows&)> call, Call failed) {
  LoadTable<Rows>(
      AreaItemTable(AreaIndex),
      [call](const Rows& rows) {
        if (call) call(rows);
      },
      std::move(failed));
}

void AreaCnfController::GetAreaBaseCnfs(Call call, Call failed) {
  if (AreaBaseCnfs) {
    if (call) call();
    return;
  }
  // Here `failed` is copied, not moved as in the other getters: the row handler needs it for an
  // empty array, and the order in which arguments are evaluated is not fixed, so a move could
  // empty it before the capture.
  LoadTable<std::vector<AreaBaseCnf>>(
      kAreaBaseTable,
      [this, call, failed](const std::vector<AreaBaseCnf>& rows) {
        // Only the first element counts; an empty array is a failed load.
        if (rows.empty()) {
          engine::Log::Error(std::string("estate table ") + kAreaBaseTable + " is empty");
          engine::Log::Error(std::string("LoadJson==========") + kAreaBaseTable);
          if (failed) failed();
          return;
        }
        AreaBaseCnfs = std::make_shared<const AreaBaseCnf>(rows.front());
        if (call) call();
      },
      failed);
}

void AreaCnfController::GetAreaNetwork(Call call, Call failed) {
  if (AreaNetwork) {
    if (call) call();
    return;
  }
  ResManager::Instance().Load<engine::TextAsset>(
      kAreaNetworkTable,
      [this, call](std::shared_ptr<const engine::TextAsset> text) {
        auto rows = ResManager::ParseChar(text->text);
        // Unlike the base table, an empty build order is only logged; it is stored and counts as
        // loaded, so the callback runs and later requests do not load it again.
        if (rows.empty()) engine::Log::Error(std::string("array.Count == 0:") + kAreaNetworkTable);
        AreaNetwork = std::make_shared<const std::vector<std::vector<std::string>>>(std::move(rows));
        if (call) call();
      },
      ResLoadType::ADDRESS_ABLES, [failed](const std::string&, const std::string&) {
        if (failed) failed();
      });
}

void AreaCnfController::GetAreaNameCnfs(std::function<void(const std::vector<AreaNameCnf>&)> call) {
  if (AreaNameCnfs) {
    if (call) call(*AreaNameCnfs);
    return;
  }
  LoadTable<std::vector<AreaNameCnf>>(
      kAreaNameTable,
      [this, call = std::move(call)](const std::vector<AreaNameCnf>& rows) {
        AreaNameCnfs = std::make_shared<const std::vector<AreaNameCnf>>(rows);
        // The callback gets the stored table, not the passing parse result, so its rows last as
        // long as the field keeps them.
        if (call) call(*AreaNameCnfs);
      },
      {});
}

void AreaCnfController::GetAreaSpendCnfs(Call call, Call failed) {
  if (AreaSpendCnfs) {
    if (call) call();
    return;
  }
  LoadTable<std::vector<AreaSpendCnf>>(
      kAreaSpendTable,
      [this, call](const std::vector<AreaSpendCnf>& rows) {
        AreaSpendCnfs = std::make_shared<const std::vector<AreaSpendCnf>>(rows);
        if (call) call();
      },
      std::move(failed));
}

void AreaCnfController::GetAreaBoxCnfs(Call call, Call failed) {
  if (AreaBoxCnfs) {
    if (call) call();
    return;
  }
  LoadTable<std::vector<GeneralRewardCnf>>(
      kAreaBoxTable,
      [this, call](const std::vector<GeneralRewardCnf>& rows) {
        AreaBoxCnfs = std::make_shared<const std::vector<GeneralRewardCnf>>(rows);
        if (call) call();
      },
      std::move(failed));
}

void AreaCnfController::GetAreaAllCnf(int AreaIndex, Call call, Call failed) {
  // The lambda without parameters picks the caching overload, so AreaCnfs is filled before the
  // next stage. Each stage starts only in the success callback of the one before, and a cached
  // table passes straight on; with all five present, `call` runs before this method returns. The
  // area names are not part of the chain and need their own request.
  GetAreaCnf(
      AreaIndex,
      [this, call, failed] {
        GetAreaBaseCnfs(
            [this, call, failed] {
              GetAreaNetwork(
                  [this, call, failed] {
                    GetAreaBoxCnfs(
                        [this, call, failed] {
                          GetAreaSpendCnfs(
                              [call] {
                                if (call) call();
                              },
                              failed);
                        },
                        failed);
                  },
                  failed);
            },
            failed);
      },
      failed);
}

// A linear search on both numbers. The pointer leads into the cached table, so it must not be kept
// past a Reset or a reload of that table.
const AreaSpendCnf* AreaCnfController::GetSpendCnf(int senceIndex, int areaIndex) const {
  if (!AreaSpendCnfs) return nullptr;
  for (const auto& row : *AreaSpendCnfs)
    if (row.Area == senceIndex && row.AreaIndex == areaIndex) return &row;
  return nullptr;
}

const AreaNameCnf* AreaCnfController::FindAreaName(int key) const {
  if (!AreaNameCnfs) return nullptr;
  for (const auto& row : *AreaNameCnfs)
    if (row.Key == key) return &row;
  return nullptr;
}

// Drops only this object's hold on the tables. A load still on its way fills its field again when
// it answers.
void AreaCnfController::Reset() {
  AreaCnfs.reset();
  AreaBaseCnfs.reset();
  AreaNetwork.reset();
  AreaNameCnfs.reset();
  AreaSpendCnfs.reset();
  AreaBoxCnfs.reset();
}

}  // namespace brelm
