#pragma once
// One entry of a team's chat: 0 a message, 1 an energy-help request, anything else a notice.
// helpUid is the text twin of helpId; createTime is read into Time and written as "".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "src/app/DateTime.h"

namespace brelm {

struct TeamChat {
  std::string id;
  int64_t tid = 0;
  int32_t type = 0;
  int64_t uid = 0;
  std::string nickName;
  std::string msg;
  std::vector<int64_t> helpId;
  DateTime Time{};
  std::string timeZone;

  static std::string HelpUidText(const TeamChat& c) {
    return engine::json::Dump(engine::json::Json(c.helpId));
  }
  static void SetHelpUid(TeamChat& c, const std::string& text) {
    c.helpId.clear();
    auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_array()) return;
    std::vector<int64_t> ids;
    for (const auto& e : *parsed) {
      if (!e.is_number_integer()) return;
      ids.push_back(e.get<int64_t>());
    }
    c.helpId = std::move(ids);
  }
  static std::string CreateTimeText(const TeamChat&) { return ""; }
  static void SetCreateTime(TeamChat& c, const std::string& text) {
    auto d = DateTime::Parse(text);
    c.Time = d ? *d : DateTime{};
  }
  static std::string TimeText(const TeamChat& c) { return c.Time.ToString(); }
  static void SetTimeText(TeamChat& c, const std::string& text) {
    if (auto d = DateTime::Parse(text)) c.Time = *d;
  }

  BRELM_JSON_FIELDS(
      TeamChat, BRELM_FIELD(id), BRELM_FIELD(tid), BRELM_FIELD(type), BRELM_FIELD(uid),
      BRELM_FIELD(nickName), BRELM_FIELD(msg),
      (engine::json::Property<TeamChat, std::string>("helpUid", &HelpUidText, &SetHelpUid)),
      BRELM_FIELD(helpId),
      (engine::json::Property<TeamChat, std::string>("createTime", &CreateTimeText,
                                                     &SetCreateTime)),
      (engine::json::Property<TeamChat, std::string>("Time", &TimeText, &SetTimeText)),
      BRELM_FIELD(timeZone))
};

}  // namespace brelm
