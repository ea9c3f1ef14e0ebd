#pragma once
// The estate configuration cache as far as the record services need it: the area-name rows,
// none until their table has loaded. The estate features extend it with the area item tables.
#include <functional>
#include <memory>
#include <vector>

#include "src/Script/Config/model/AreaNameCnf.h"
#include "src/app/Singleton.h"

namespace brelm {

class AreaCnfController : public Singleton<AreaCnfController> {
 public:
  static constexpr const char* kAreaNameTable = "Assets/Config/JsonCnf/area/AreaName.json";

  // Null until GetAreaNameCnfs has loaded the table.
  std::shared_ptr<const std::vector<AreaNameCnf>> AreaNameCnfs;

  // Loads the area-name table (once; later calls answer from memory) and passes the rows on.
  // A missing or broken table is logged by the loader and does not call back.
  void GetAreaNameCnfs(std::function<void(const std::vector<AreaNameCnf>&)> call = {});

  // The row of area `key`, or null (also while the table is not loaded).
  const AreaNameCnf* FindAreaName(int key) const;
};

}  // namespace brelm
