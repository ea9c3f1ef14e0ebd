// A small game process for the restart and kill tests: it loads every record from a data
// folder the way the loading chain does, then changes or reports them.
//   data_child write <dir>          change coins, energy, items, level, estate and settings
//   data_child read <dir>           print the values the restart test checks, one per line
//   data_child churn <dir> <base>   forever: change one record and save; after each save
//                                   print the step number it completed
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data_fixture.h"

using namespace brelm;

namespace {

void Open(const std::string& dir) {
  brelm::testing::LoadSettingsOnce();
  setenv("TZ", "UTC", 1);
  tzset();
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::Prefs::Open(std::filesystem::path(dir) / engine::Prefs::kFileName);
  TimeUtil::SetInitUtil(DateTime::FromUnixToLocal(brelm::testing::kNow));
  brelm::testing::LoadAllRecords();
}

void Write() {
  auto& user = GameUserService::Instance();
  user.AddCoin(345, "restart");
  user.SetEnergy(2, "restart");
  user.AddLv();
  user.AddLv();
  BagService::Instance().AddPropsNum(10002, 4);
  BagService::Instance().AddPropsNum(10008, 6);
  AreaService::Instance().SetAreaIndex(3);
  AreaService::Instance().AddAreaOld(7);
  SetService::Instance().SetMusic(false);
  SetService::Instance().SetLanguageType(11);
}

void Read() {
  auto& user = GameUserService::Instance();
  std::printf("coin=%d\nenergy=%d\nlv=%d\n", user.Coin(), user.Energy(), user.Lv());
  std::printf("props10002=%d\nprops10008=%d\n", BagService::Instance().GetPropsNum(10002),
              BagService::Instance().GetPropsNum(10008));
  std::printf("area=%d\narea_old=%zu\n", AreaService::Instance().AreaIndex(),
              AreaService::Instance().AreaOld().size());
  std::printf("music=%d\nlanguage=%d\n", SetService::Instance().Music() ? 1 : 0,
              SetService::Instance().LanguageType());
}

// Step i sets a value of one record to i (records in turn); the inventory step adds 1.
[[noreturn]] void Churn(long base) {
  for (long i = base;; ++i) {
    const int v = static_cast<int>(i);
    switch (i % 12) {
      case 0:
        GameUserService::Instance().SetLv(v);
        break;
      case 1:
        RecordService::Instance().SetLevelFailNum(v);
        break;
      case 2:
        AreaService::Instance().SetAreaIndex(v);
        break;
      case 3:
        SetService::Instance().SetLanguageType(v);
        break;
      case 4:
        PassService::Instance().SetTaskNum(v);
        break;
      case 5:
        CollectService::Instance().SetNewAddIcon(v);
        break;
      case 6:
        TreasureService::Instance().SetGetIndex(v);
        break;
      case 7:
        HomeGiftService::Instance().SetRookieIndex(v);
        break;
      case 8:
        SaveKingModel::Instance().SetLevel(v);
        break;
      case 9:
        AchiService::Instance().SetToDayInterval(v);
        break;
      case 10:
        ActivityService::Instance().SetGuideID(v);
        break;
      case 11:
        BagService::Instance().AddPropsNum(10001, 1);
        break;
    }
    std::string line = std::to_string(i) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) std::_Exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  Open(argv[2]);
  if (mode == "write") {
    Write();
  } else if (mode == "read") {
    Read();
  } else if (mode == "churn" && argc >= 4) {
    Churn(std::atol(argv[3]));
  } else {
    return 2;
  }
  std::fflush(stdout);
  return 0;
}
