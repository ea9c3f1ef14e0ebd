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

  // `failed` runs before `call` (with an empty list) when the list could not be had.
  void Get(const std::function<void(const std::vector<FreeEne>&)>& call,
           const std::function<void()>& failed = nullptr);
  // `lost` runs before `call` (with false) when the claim went out and no answer came.
  void Receive(int64_t id, const std::function<void(bool)>& call,
               const std::function<void()>& lost = nullptr);
};

}  // namespace brelm
