#pragma once
// The estate's configuration tables, each loaded from the asset store on first request and kept
// for the run: the current area's items, the number of areas, the build order of every house,
// the area names, the per-item spend rows and the area chests. Holds no player state.
//
// Each table field is null until its table has loaded. A table that does not load or parse logs
// one line and leaves its field null; its callback does not run, but the optional `failed`
// callbacks do, so that the home page can go on without the estate.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/Script/Config/model/AreaBaseCnf.h"
#include "src/Script/Config/model/AreaCnf.h"
#include "src/Script/Config/model/AreaNameCnf.h"
#include "src/Script/Config/model/AreaSpendCnf.h"
#include "src/Script/Config/model/GeneralRewardCnf.h"
#include "src/app/Singleton.h"

namespace brelm {

class AreaCnfController : public Singleton<AreaCnfController> {
 public:
  using Call = std::function<void()>;
  using Rows = std::vector<AreaCnf>;

  static constexpr const char* kAreaNameTable = "Assets/Config/JsonCnf/area/AreaName.json";
  static constexpr const char* kAreaItemPrefix = "Assets/Config/JsonCnf/area/AreaCnf";
  static constexpr const char* kAreaBaseTable = "Assets/Config/JsonCnf/area/AreaBaseCnf.json";
  static constexpr const char* kAreaSpendTable = "Assets/Config/JsonCnf/area/AreaSpend.json";
  static constexpr const char* kAreaBoxTable = "Assets/Config/JsonCnf/area/AreaBox.json";
  static constexpr const char* kAreaNetworkTable = "Assets/Config/StringCNF/area/AreaNetwork.txt";

  // The current area's items; the one cache emptied during a run (when the area changes).
  std::shared_ptr<const Rows> AreaCnfs;
  std::shared_ptr<const AreaBaseCnf> AreaBaseCnfs;
  std::shared_ptr<const std::vector<std::vector<std::string>>> AreaNetwork;
  std::shared_ptr<const std::vector<AreaNameCnf>> AreaNameCnfs;
  std::shared_ptr<const std::vector<AreaSpendCnf>> AreaSpendCnfs;
  std::shared_ptr<const std::vector<GeneralRewardCnf>> AreaBoxCnfs;

  static std::string AreaItemTable(int AreaIndex);

  // Caching: loads area `AreaIndex`'s items into AreaCnfs only while AreaCnfs is null, whichever
  // area the cached rows belong to.
  void GetAreaCnf(int AreaIndex, Call call, Call failed = {});
  // Not caching: always loads and hands the rows over; AreaCnfs is not touched.
  void GetAreaCnf(int AreaIndex, std::function<void(const Rows&)> call, Call failed = {});
  void GetAreaBaseCnfs(Call call, Call failed = {});
  void GetAreaNetwork(Call call, Call failed = {});
  void GetAreaNameCnfs(std::function<void(const std::vector<AreaNameCnf>&)> call = {});
  void GetAreaSpendCnfs(Call call, Call failed = {});
  void GetAreaBoxCnfs(Call call, Call failed = {});
  void GetAreaName(Call call) {
    GetAreaNameCnfs([call](const std::vector<AreaNameCnf>&) {
      if (call) call();
    });
  }
  // Items, base, build order, chests, spend rows, strictly one after the other; `failed` runs
  // once when any of them does not load (the chain stops there).
  void GetAreaAllCnf(int AreaIndex, Call call, Call failed = {});

  // The first spend row of (area, item), or null (also while the table is not loaded).
  const AreaSpendCnf* GetSpendCnf(int senceIndex, int areaIndex) const;
  // The row of area `key`, or null (also while the table is not loaded).
  const AreaNameCnf* FindAreaName(int key) const;
  // The number of areas, 0 while the base table is not loaded.
  int MaxIndex() const { return AreaBaseCnfs ? AreaBaseCnfs->MaxIndex : 0; }

  // Tests: forget every table.
  void Reset();
};

}  // namespace brelm
