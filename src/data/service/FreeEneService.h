#pragma once
// Free-energy gifts from team mates: the list (never cached) and taking one.
#include <cstdint>
#include <functional>
#include <vector>

#include "src/data/model/FreeEne.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class FreeEneService : public BaseService<FreeEneService, FreeEne> {
 public:
  static constexpr const char* kName = "FreeEneService";
  static constexpr const char* kRecordName = "FreeEne";

  void Get(const std::function<void(const std::vector<FreeEne>&)>& call);
  void Receive(int64_t id, const std::function<void(bool)>& call);
};

}  // namespace brelm
