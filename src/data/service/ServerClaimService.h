#pragma once
// The server-held events' open claims and paid keys (ServerClaims), stored under
// "ServerClaimData_" + the local data key and never pushed: they are this device's knowledge of
// what it sent and what it paid.
#include <cstdint>
#include <string>
#include <vector>

#include "src/data/model/ServerClaim.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class ServerClaimService : public BaseService<ServerClaimService, ServerClaims> {
 public:
  static constexpr const char* kName = "ServerClaimService";
  static constexpr const char* kRecordName = "ServerClaims";
  static constexpr const char* kKeyPrefix = "ServerClaimData_";
  // Paid keys kept; the oldest go first (their events are long over).
  static constexpr size_t kPaidKept = 256;

  std::string GetCacheDataKey() const override;

  // The record of the current player, read from the store on first use.
  ServerClaims& Get();
  // Stores a claim before it leaves; answers its id.
  int64_t Open(ServerClaim claim);
  void Drop(int64_t id);
  // One more attempt without an answer; answers the count.
  int32_t CountTry(int64_t id);
  std::vector<ServerClaim> OpenClaims();
  bool HasOpen(int32_t type);
  bool IsPaid(const std::string& key);
  // Marks `key` paid and saves; false when it was already (then nothing may be paid). An empty
  // key marks nothing and answers true.
  bool MarkPaid(const std::string& key);

 private:
  std::string loaded_key_;
};

}  // namespace brelm
