/*
 * Talks to the back end about teams and team chat, and caches the current team and the chat list.
 * Requests first test the connection and give an empty result without one; otherwise the reply
 * callback reads the payload, updates the cache where there is one and then runs `call`. Searches
 * and rankings are not cached. The chat list expires by game time, while the team stays until it
 * is replaced or ClearCatche drops it.
 */
#include "src/data/service/TeamService.h"

#include "src/app/PathUtil.h"
#include "src/app/TimeUtil.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/ServerReply.h"

namespace brelm {
using engine::json::Json;

namespace {
// Shared path of the uncached list requests. Offline, an error reply and a payload that is no list
// all give an empty list, so the caller cannot tell them from a search without hits.
void ListQuery(const char* cmd, std::optional<Json> params,
               const std::function<void(const std::vector<Team>&)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  ZoltData::Instance().Send(cmd, params, [call](const CmdDto& reply) {
    std::vector<Team> list;
    // ReadEach has already dropped single unreadable entries; the readable rest still counts as
    // Read.
    if (server_reply::ReadEach(reply, list) != server_reply::Payload::Read) list.clear();
    if (call) call(list);
  });
}
}  // namespace

std::string TeamService::GetCacheDataKey() const {
  return "teamdata_" + PathUtil::LocalDataKey;
}

void TeamService::CreateTeam(const Team& team, const std::function<void(const Team*)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(nullptr);
    return;
  }
  ZoltData::Instance().SendJson("TeamService.CreateTeam", JsonUtil::ToJson(team),
                                [this, call](const CmdDto& reply) {
                                  Team made;
                                  if (server_reply::Read(reply, made) == server_reply::Payload::Read) {
                                    // The team from the reply is cached, not the one sent, so
                                    // values filled in by the back end are kept.
                                    CacheData = made;
                                    // Points into the cache, so the pointer holds only until
                                    // CacheData is replaced or reset.
                                    if (call) call(&*CacheData);
                                    return;
                                  }
                                  if (call) call(nullptr);
                                });
}

void TeamService::GetCurTeam(const std::function<void(const Team*)>& call) {
  // The cached team is given even when offline, and without comparing it to the player's present
  // team id. After a change of team ClearCatche has to run first.
  if (CacheData) {
    if (call) call(&*CacheData);
    return;
  }
  const int64_t tid = GameUserService::Instance().TeamId();
  // Only a player with a team tests the socket, so a player without one causes no reconnect.
  if (tid == 0 || !ZoltData::Instance().CheckConnect()) {
    if (call) call(nullptr);
    return;
  }
  ZoltData::Instance().Send("TeamService.GetTeam", Json{{"tid", tid}}, [this, call](const CmdDto& reply) {
    Team team;
    // A failed or empty reply caches nothing, so the next call asks again.
    if (server_reply::Read(reply, team) == server_reply::Payload::Read) {
      CacheData = team;
      if (call) call(&*CacheData);
      return;
    }
    if (call) call(nullptr);
  });
}

void TeamService::UpdTeam(const Team& editTeam, const std::function<void(bool)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(false);
    return;
  }
  // Only these five fields are sent; the callback below copies the same five, so a field added
  // here must be added there too.
  Json params{{"icon", editTeam.icon},
              {"state", editTeam.state},
              {"name", editTeam.name},
              {"levelLimit", editTeam.levelLimit},
              {"desc", editTeam.desc}};
  // The edited team is captured by value because the reply can arrive after the caller's object is
  // gone.
  ZoltData::Instance().Send("TeamService.UpdTeam", params, [this, editTeam, call](const CmdDto& reply) {
    // Only the code decides; the payload of a successful reply is not read.
    if (reply.code != 0) {
      if (call) call(false);
      return;
    }
    // Edits go into the cached team field by field, which leaves its other fields as the back end
    // gave them. With no cached team the update still answers true.
    if (CacheData) {
      CacheData->icon = editTeam.icon;
      CacheData->state = editTeam.state;
      CacheData->name = editTeam.name;
      CacheData->levelLimit = editTeam.levelLimit;
      CacheData->desc = editTeam.desc;
    }
    if (call) call(true);
  });
}

void TeamService::RecomTeam(const std::function<void(const std::vector<Team>&)>& call) {
  ListQuery("TeamService.RecomTeam", Json::object(), call);
}

void TeamService::QueryTeam(std::string_view qstr,
                            const std::function<void(const std::vector<Team>&)>& call) {
  ListQuery("TeamService.QueryTeamTidAndName", Json{{"tidAndName", std::string(qstr)}}, call);
}

void TeamService::TeamRank(const std::function<void(const std::vector<Team>&)>& call,
                           std::string_view regtion) {
  // Without a region the field is left out rather than sent as an empty name.
  Json params = regtion.empty() ? Json::object() : Json{{"EnglishName", std::string(regtion)}};
  ListQuery("TeamService.Rank", params, call);
}

void TeamService::TeamChat(const std::function<void(const std::vector<brelm::TeamChat>&)>& call) {
  // The list is reused only while it has entries and the time is not up. A chat without messages
  // is therefore asked for on each call.
  if (chats && !chats->empty() && TimeUtil::NowTime < RefreshDataTime) {
    if (call) call(*chats);
    return;
  }
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call({});
    return;
  }
  Json params{{"tid", GameUserService::Instance().TeamId()}};
  ZoltData::Instance().Send("TeamChatService.QueryTeamChat", params, [this, call](const CmdDto& reply) {
    std::vector<brelm::TeamChat> list;
    server_reply::Payload p = server_reply::ReadEach(reply, list);
    // Only an error stops here, leaving the old list and its expiry alone. An absent payload goes
    // on and is stored as an empty list.
    if (p == server_reply::Payload::Error) {
      if (call) call({});
      return;
    }
    // Counted from the arrival of the reply, not from the request.
    RefreshDataTime = TimeUtil::NowTime + kChatSeconds;
    chats = list;
    if (call) call(list);
  });
}

void TeamService::SendChat(int32_t type, std::string_view msg,
                           const std::function<void(const brelm::TeamChat*)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(nullptr);
    return;
  }
  Json params{{"type", type}, {"msg", std::string(msg)}};
  ZoltData::Instance().Send("TeamChatService.SendChatMsg", params, [call](const CmdDto& reply) {
    brelm::TeamChat entry;
    // The sent message is not added to `chats`; a kept list shows it only after the next fetch.
    bool ok = server_reply::Read(reply, entry) == server_reply::Payload::Read;
    // The entry lives in this callback, so `call` must copy what it wants to keep.
    if (call) call(ok ? &entry : nullptr);
  });
}

void TeamService::AddHelp(std::string_view chatId, const std::function<void(bool)>& call) {
  if (!ZoltData::Instance().CheckConnect()) {
    if (call) call(false);
    return;
  }
  ZoltData::Instance().Send("TeamChatService.AddHelp", Json{{"chatId", std::string(chatId)}},
                            [this, call](const CmdDto& reply) {
                              // On failure the kept chat list stays. On success it is emptied
                              // below, and as TeamChat does not reuse an empty list, its next call
                              // fetches the changed help state before the expiry time.
                              if (reply.code != 0) {
                                if (call) call(false);
                                return;
                              }
                              // A list dropped by ClearCatche counts as empty here.
                              chats = std::vector<brelm::TeamChat>{};
                              if (call) call(true);
                            });
}

void TeamService::ClearCatche() {
  CacheData.reset();
  // The expiry time can stay as it is, since TeamChat fetches whenever there is no list.
  chats.reset();
}

void TeamService::SynCacheData() {
  PushJson("TeamService.SyncData");
}

void TeamService::GetOtherTeam(int64_t, const std::function<void(const Team*)>&) {}

}  // namespace brelm
