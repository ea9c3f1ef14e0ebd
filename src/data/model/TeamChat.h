#pragma once
// One entry of a team's chat: 0 a message, 1 an energy-help request, anything else a notice.
// helpUid is the text twin of helpId; createTime is read into Time and written as "". The server
// writes "yyyy-MM-dd HH:mm:ss"; that form is read first, then the other usual date forms. A time
// that reads as none of them leaves TimeUnreadable set (the chat shows that entry as expired).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
  bool TimeUnreadable = false;  // memory only

  // "yyyy-MM-dd HH:mm:ss" exactly, whatever the player's language.
  static std::optional<DateTime> ParseInvariant(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
      return std::nullopt;
    int v[6];
    const int at[6] = {0, 5, 8, 11, 14, 17}, len[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
      v[i] = 0;
      for (int k = 0; k < len[i]; ++k) {
        char c = text[at[i] + k];
        if (c < '0' || c > '9') return std::nullopt;
        v[i] = v[i] * 10 + (c - '0');
      }
    }
    if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31 || v[3] > 23 || v[4] > 59 || v[5] > 59)
      return std::nullopt;
    DateTime d = DateTime::FromParts(v[0], v[1], v[2], v[3], v[4], v[5]);
    if (d.Day() != v[2]) return std::nullopt;  // 31 April and the like
    return d;
  }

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
    auto d = ParseInvariant(text);
    if (!d) d = DateTime::Parse(text);
    c.Time = d ? *d : DateTime{};
    c.TimeUnreadable = !d;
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
