/*
 * Fills a fake backend with teams, players, chats and gifts built from a table of regions.
 * SeedWorld drafts the teams in memory, deals the players into them and stores each player, and
 * only then writes the chats, gifts and finished teams, because those need member lists and player
 * names. Choices come from one seeded generator, while chat and gift times count back from the
 * current clock. Last, it may install a script that gives a connecting player some gifts on the
 * first request made from inside a seeded team.
 */
#include "tests/fakes/fake_world.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "tests/fakes/fake_fields.h"

namespace brelm::fakes {
namespace {

using Json = FakeBackend::Json;

// Every region needs at least one player name, team name and chat line, since SeedWorld takes
// remainders by these sizes and reads the first chat line.
struct Region {
  const char* code;  // EnglishName: the upper-case country part of the culture
  std::vector<const char*> players;
  std::vector<const char*> teams;
  std::vector<const char*> chat;
};

// Names and talk in the region's own script, so the pages show every writing direction.
const std::vector<Region>& Regions() {
  // Built once and never changed, so the Region pointers that SeedWorld keeps stay valid. The
  // order matters: position decides which teams and players a region gets.
  static const std::vector<Region> regions = {
      {"CN", {"小明", "花花", "阿杰", "糖糖", "老王", "星星"}, {"快乐消消乐", "星光小队", "周末玩家"},
       {"大家好！", "今天过了第40关", "谁有体力？", "加油加油"}},
      {"TW", {"小雨", "阿宏", "珊珊"}, {"台北甜點隊"}, {"早安", "這關好難"}},
      {"JP", {"さくら", "ゆうと", "はるか"}, {"にゃんこ隊"}, {"よろしく！", "がんばろう"}},
      {"KR", {"민준", "서연", "지호"}, {"별빛팀"}, {"안녕하세요", "화이팅!"}},
      {"US", {"Emma", "Liam", "Olivia", "Noah", "Ava", "Mason"},
       {"Tile Masters", "Sunday Puzzlers", "Coffee & Tiles"},
       {"Hi team!", "Just beat level 55", "Anyone need energy?", "gg"}},
      {"GB", {"Oliver", "Amelia", "Harry"}, {"Tea Time Tiles"}, {"Cheers all", "Brilliant!"}},
      {"DE", {"Lukas", "Mia", "Leon", "Hannah"}, {"Die Kachelfreunde", "Rätselbande"},
       {"Hallo zusammen!", "Wer braucht Energie?"}},
      {"FR", {"Léa", "Hugo", "Chloé"}, {"Les Tuiles d'Or"}, {"Salut l'équipe !", "Bravo !"}},
      {"ES", {"Lucía", "Mateo", "Sofía"}, {"Los Fichas"}, {"¡Hola a todos!", "¡Vamos!"}},
      {"BR", {"João", "Ana", "Pedro", "Beatriz"}, {"Time Brasil", "Amigos do Quebra"},
       {"Oi pessoal!", "Boa sorte!"}},
      {"RU", {"Алексей", "Мария", "Дмитрий"}, {"Плиточники"}, {"Всем привет!", "Молодцы!"}},
      {"SA", {"محمد", "فاطمة", "عبدالله"}, {"نجوم الصحراء"}, {"مرحبا يا فريق", "بالتوفيق"}},
      {"AE", {"سارة", "خالد", "مريم"}, {"فريق الصقور"}, {"صباح الخير", "أحسنتم!"}},
      {"EG", {"أحمد", "نور"}, {"أبطال النيل"}, {"أهلا بالجميع"}},
      {"IR", {"علی", "زهرا"}, {"ستاره‌های تهران"}, {"سلام به همه", "آفرین!"}},
      {"TR", {"Elif", "Emir", "Zeynep"}, {"Taş Ustaları"}, {"Merhaba ekip!", "Harika!"}},
      {"TH", {"สมชาย", "มาลี"}, {"ทีมแสนสนุก"}, {"สวัสดีทุกคน", "สู้ๆ"}},
      {"VN", {"Minh", "Lan", "Hùng"}, {"Đội Xếp Hình"}, {"Chào cả nhà!", "Cố lên!"}},
      {"ID", {"Budi", "Siti", "Agus"}, {"Tim Ubin"}, {"Halo semua!", "Semangat!"}},
      {"IN", {"Aarav", "Priya", "Rohan"}, {"Tile Tigers"}, {"Namaste team", "Great job!"}},
      {"IT", {"Giulia", "Marco", "Sara"}, {"I Tasselli"}, {"Ciao a tutti!", "Forza!"}},
      {"PL", {"Zuzanna", "Jakub"}, {"Kafelkowa Ekipa"}, {"Cześć wszystkim!"}},
      {"NL", {"Sem", "Tess"}, {"De Tegelaars"}, {"Hoi team!"}},
      {"MX", {"Valentina", "Diego"}, {"Los Mosaicos"}, {"¡Qué onda!"}},
      // Names that test the rows: emoji and a very long one.
      {"AU", {"Jack 🦘", "Chloe ✨", "Matilda the Magnificent Tile Tamer of the Outback"},
       {"🐨 Koala Crew 🐨"}, {"G'day! 🌞"}},
  };
  return regions;
}

std::string TimeText(int64_t ago_seconds) { return LocalTimeText(std::time(nullptr) - ago_seconds); }

std::string Lower(const char* code) {
  std::string s = code;
  // Works for the letters A to Z only, so region codes must be plain upper case: "CN" becomes
  // "cn".
  for (char& c : s) c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

WorldSummary SeedWorld(FakeBackend& backend, const WorldOptions& options) {
  WorldSummary sum;
  std::mt19937 rng(options.seed);
  // All draws share one generator, so an added, removed or moved call shifts every later value for
  // the same seed.
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const auto& regions = Regions();
  constexpr int64_t kFirstTid = 5000, kFirstUid = 20001;
  sum.firstTeam = kFirstTid;
  sum.firstUser = kFirstUid;

  // A team is kept here until its members and helps are known; region points into the static
  // table.
  struct Seeded {
    Json team;
    std::vector<int64_t> members;
    const Region* region;
  };
  std::vector<Seeded> teams;
  for (int t = 0; t < options.teams; ++t) {
    // Teams go round the regions in turn. With 25 regions, teams 0 and 25 are both in the first
    // one.
    const Region& r = regions[t % regions.size()];
    const int64_t tid = kFirstTid + t;
    const std::string name = r.teams[(t / regions.size()) % r.teams.size()];
    // The first round has plain names, later rounds a number: team 25 takes the first region's
    // second name followed by " 2". The number keeps names apart where a region has a single one.
    const std::string suffix = t < static_cast<int>(regions.size()) ? "" : " " + std::to_string(t / regions.size() + 1);
    // leadId, helpNum and member are placeholders, filled in once the players are dealt and the
    // chats written. Every fifth team, starting with the first, is not recruiting, and level
    // limits go round 32, 36, 40 and 44.
    Json team{{"tid", tid}, {"leadId", 0}, {"icon", std::to_string(1 + t % 8)},
              {"name", name + suffix}, {"desc", r.chat.front()}, {"state", t % 5 != 0},
              {"EnglishName", r.code}, {"levelLimit", 32 + 4 * (t % 4)}, {"helpNum", 0},
              {"member", 0}, {"score", 40 * pick(5, 120)}, {"badge", pick(0, 300)}};
    teams.push_back({team, {}, &r});
  }

  // Players: most in a team of their region, some without one.
  for (int p = 0; p < options.players; ++p) {
    const Region& r = regions[p % regions.size()];
    const int64_t uid = kFirstUid + p;
    std::string name = r.players[(p / regions.size()) % r.players.size()];
    if (p >= static_cast<int>(regions.size())) name += std::to_string(p / regions.size() + 1);
    int64_t tid = 0;
    // Every seventh player stays without a team: 20 of the default 140.
    if (p % 7 != 6 && !teams.empty()) {
      // The region's smallest team (teams are dealt round the regions).
      Seeded* into = nullptr;
      // Starting at the region's index and stepping by the number of regions visits just that
      // region's teams. The strict comparison gives ties to the earlier team: player 5 joins team
      // 5, player 30 the still empty team 30, and player 80 team 5 again. A region without a team
      // leaves the player at 0.
      for (size_t t = p % regions.size(); t < teams.size(); t += regions.size())
        if (!into || teams[t].members.size() < into->members.size()) into = &teams[t];
      if (into) {
        tid = into->team["tid"].get<int64_t>();
        into->members.push_back(uid);
      }
    }
    Json user{{"Name", name}, {"Lv", pick(32, 900)}, {"EnglishName", r.code},
              {"CityIcon", Lower(r.code)}, {"TeamId", tid}, {"IsActivePass", p % 9 == 0}};
    // Players are stored before the chats are written, as the names in chat entries and gifts are
    // read back from the backend.
    backend.SetUser(uid, user);
    ++sum.players;
  }

  int64_t next_gift = 900000;
  for (Seeded& s : teams) {
    if (s.members.empty()) continue;  // a team with nobody left is not kept
    // The first player dealt in becomes the leader.
    s.team["leadId"] = s.members.front();
    s.team["member"] = static_cast<int>(s.members.size());
    const int64_t tid = s.team["tid"].get<int64_t>();
    // A chat history: talk, and help requests some team mates answered.
    const int entries = pick(4, 10);
    int helps = 0;
    for (int e = 0; e < entries; ++e) {
      const int64_t from = s.members[pick(0, static_cast<int>(s.members.size()) - 1)];
      // Entries 1, 4, 7 and so on are help requests, so even the shortest history of four has one.
      const bool help = e % 3 == 1;
      const std::string id = "w" + std::to_string(tid) + "_" + std::to_string(e);
      Json helpers = Json::array();
      if (help) {
        // At most two mates answer, which leaves room under the cap of five helps, so the request
        // can still be helped. The asker is skipped.
        for (int64_t m : s.members)
          if (m != from && helpers.size() < 2 && pick(0, 1) == 1) helpers.push_back(m);
        ++sum.helpRequests;
      }
      auto user = backend.User(from);
      // helpUid is stored as text holding a JSON array, the form the AddHelp rule parses. Entries
      // are half an hour apart, oldest first: of four, the first is two hours old and the last 30
      // minutes.
      Json entry{{"id", id}, {"tid", tid}, {"type", help ? 1 : 0}, {"uid", from},
                 {"nickName", user ? (*user)["Name"] : Json("")},
                 {"msg", help ? "" : s.region->chat[e % s.region->chat.size()]},
                 {"helpUid", helpers.dump()},
                 {"createTime", TimeText(int64_t(entries - e) * 1800)}, {"timeZone", "+08:00"}};
      backend.AddChat(tid, entry);
      ++sum.chats;
      for (const auto& h : helpers) {
        auto helper = backend.User(h.get<int64_t>());
        // The gift belongs to the asker (uid) and names the helper as sender; msgId ties it to the
        // chat entry. One gift is made for each helper listed in helpUid.
        backend.AddGift(Json{{"id", next_gift++}, {"uid", from}, {"teamId", tid}, {"msgId", id},
                             {"sendName", helper ? (*helper)["Name"] : Json("")},
                             {"sendUid", h}, {"state", false}, {"time", TimeText(600)}});
        ++helps;
        ++sum.gifts;
      }
    }
    s.team["helpNum"] = helps;
    // Added last, so that the backend receives the team with its leader, member count and help
    // count in place.
    backend.AddTeam(s.team);
    ++sum.teams;
  }

  // Gifts that wait for a player who connects by hand and is in a seeded team.
  if (options.playerGifts > 0) {
    // A snapshot of the seeded members by team. The script copies it, as the drafts are gone once
    // SeedWorld returns.
    std::map<int64_t, std::vector<std::pair<int64_t, std::string>>> mates;
    for (const Seeded& t : teams)
      for (int64_t m : t.members) {
        auto u = backend.User(m);
        mates[t.team["tid"].get<int64_t>()].push_back({m, u ? (*u)["Name"].get<std::string>() : ""});
      }
    // State that lasts between calls of the script: who has been greeted, and the next free gift
    // id, which carries on after the seeded ones. It is shared by pointer because a mutex cannot
    // be copied into the lambda.
    struct Welcome {
      std::mutex mutex;
      std::set<int64_t> done;
      int64_t next_gift;
    };
    auto welcome = std::make_shared<Welcome>();
    welcome->next_gift = next_gift;
    const int count = options.playerGifts;
    // The script keeps this plain pointer, so it must not be run after the backend is destroyed.
    FakeBackend* server = &backend;
    backend.SetScript("FreeEnergyService.GetList",
                      [server, mates, welcome, count](int64_t uid, const Json&)
                          -> std::optional<FakeBackend::Reply> {
                        auto user = server->User(uid);
                        const int64_t tid = user ? user->value("TeamId", int64_t{0}) : 0;
                        auto team = mates.find(tid);
                        // Leaving before the player is marked as done means that asking without a
                        // seeded team does not use up the gifts.
                        if (team == mates.end()) return std::nullopt;
                        std::lock_guard lock(welcome->mutex);
                        if (!welcome->done.insert(uid).second) return std::nullopt;
                        // One gift from each of the first mates, so a team of two gives two even
                        // when three are wanted. These gifts are not counted in the summary.
                        for (int g = 0; g < count && g < static_cast<int>(team->second.size()); ++g) {
                          const auto& [from, name] = team->second[g];
                          server->AddGift(Json{{"id", welcome->next_gift++}, {"uid", uid},
                                               {"teamId", tid}, {"msgId", ""}, {"sendName", name},
                                               {"sendUid", from}, {"state", false},
                                               {"time", TimeText(300)}});
                        }
                        return std::nullopt;  // the usual rules list them
                      });
  }
  return sum;
}

}  // namespace brelm::fakes
