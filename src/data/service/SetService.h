#pragma once
// The player's settings, stored under "SetData_" + the local data key; never pushed. The
// properties need the loaded record: before it each logs one error and answers the record's
// default value.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "src/data/model/Set.h"
#include "src/data/service/BaseService.h"

namespace brelm {

class SetService : public BaseService<SetService, Set> {
 public:
  static constexpr const char* kName = "SetService";
  static constexpr const char* kRecordName = "Set";
  static constexpr const char* kKeyPrefix = "SetData_";

  std::string GetCacheDataKey() const override;

  void Get(const std::function<void(const Set&)>& call);
  // A fresh default record, saved.
  void ResetDefault();
  void SetPrivacy(bool value);
  void SetSound(bool value);
  void SetMusic(bool value);
  void SetHint(bool value);
  void SetNotice(bool value);
  void SetName(std::string_view value);
  void SetLanguageType(int32_t value);

  bool Privacy() const;
  bool Sound() const;
  bool Music() const;
  bool Hint() const;
  bool Notice() const;
  std::string Name() const;
  int32_t LanguageType() const;

 private:
  template <class M, class V>
  void Put(const char* op, M Set::*member, V value) {
    if (Set* s = Loaded(op)) {
      s->*member = value;
      SaveCacheData();
    }
  }
  template <class M>
  M Read(const char* op, M Set::*member) const {
    const Set* s = Loaded(op);
    return s ? s->*member : Set{}.*member;
  }
};

}  // namespace brelm
