/*
 * Keeps a list of claims still waiting for an answer and a list of keys already paid, both in one
 * record. Methods reach it through Get, which loads it on demand and again when the data key
 * changes, so no load call is needed beforehand. Changes are saved at once.
 */
#include "src/data/service/ServerClaimService.h"

#include <algorithm>

#include "src/app/PathUtil.h"

namespace brelm {

std::string ServerClaimService::GetCacheDataKey() const {
  return kKeyPrefix + PathUtil::LocalDataKey;
}

ServerClaims& ServerClaimService::Get() {
  // Another player's data (a new sign-in, a test's fresh store) is read afresh.
  if (!CacheData || loaded_key_ != GetCacheDataKey()) {
    loaded_key_ = GetCacheDataKey();
    CacheData = GetCacheData<ServerClaims>();
    if (!CacheData) CacheData.emplace();
  }
  return *CacheData;
}

int64_t ServerClaimService::Open(ServerClaim claim) {
  ServerClaims& r = Get();
  // With NextId 5 the claim gets 5 and 6 is left for the next; one save stores both the claim and
  // the counter.
  claim.id = r.NextId++;
  r.Open.push_back(std::move(claim));
  SaveCacheData();
  return r.Open.back().id;
}

void ServerClaimService::Drop(int64_t id) {
  ServerClaims& r = Get();
  const size_t before = r.Open.size();
  std::erase_if(r.Open, [id](const ServerClaim& c) { return c.id == id; });
  // An unknown id removes nothing and costs no write.
  if (r.Open.size() != before) SaveCacheData();
}

int32_t ServerClaimService::CountTry(int64_t id) {
  for (ServerClaim& c : Get().Open)
    if (c.id == id) {
      ++c.tries;
      SaveCacheData();
      return c.tries;
    }
  // The id is no longer open; nothing was counted or saved.
  return 0;
}

// Hands out a copy, so a caller can Drop claims while walking it.
std::vector<ServerClaim> ServerClaimService::OpenClaims() { return Get().Open; }

bool ServerClaimService::HasOpen(int32_t type) {
  const auto& open = Get().Open;
  return std::any_of(open.begin(), open.end(), [type](const ServerClaim& c) { return c.type == type; });
}

bool ServerClaimService::IsPaid(const std::string& key) {
  const auto& paid = Get().Paid;
  return !key.empty() && std::find(paid.begin(), paid.end(), key) != paid.end();
}

bool ServerClaimService::MarkPaid(const std::string& key) {
  if (key.empty()) return true;
  if (IsPaid(key)) return false;
  auto& paid = Get().Paid;
  paid.push_back(key);
  // With 257 keys the range is one long, so just the front key goes.
  if (paid.size() > kPaidKept) paid.erase(paid.begin(), paid.end() - kPaidKept);
  SaveCacheData();
  return true;
}

}  // namespace brelm
