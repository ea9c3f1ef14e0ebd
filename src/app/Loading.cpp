/*
 * Drives the start-up screen from its first frame to the switch into the main scene. Start
 * launches two coroutines, one watching the progress held by LoadController and one cycling the
 * dots, then a chain of asynchronous steps in which callbacks hand over from one step to the next.
 * The chain loads assets, then settings, language and player data, corrects some of that data and
 * shows the home panel. Chain and watch meet only in shared state: chain_step_ moves the bar,
 * while LoadController's progress decides when the scene changes. A failed preload ends the chain,
 * as does the loss of this component.
 */
#include "src/app/Loading.h"

#include "src/data/service/ActiveStateService.h"

#include <algorithm>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/loop/loop.h"
#include "engine/platform/heap.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/text/font_chain.h"
#include "engine/text/text.h"
#include "engine/ui/events.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_assets.h"
#include "src/PluginTool/Scripts/TestController.h"
#include "src/Script/UIScript/home/UIMainControl.h"
#include "src/app/DebugUtil.h"
#include "src/app/LoadController.h"
#include "src/app/PathUtil.h"
#include "src/app/ResManager.h"
#include "src/data/service/RecordStore.h"
#include "src/app/SoundManager.h"
#include "src/app/TimeUtil.h"
#include "src/app/ToolUtil.h"
#include "src/app/UIMananger.h"
#include "src/data/service/AchiService.h"
#include "src/data/service/ActivityService.h"
#include "src/data/service/AreaService.h"
#include "src/data/service/BagService.h"
#include "src/data/service/CollectService.h"
#include "src/data/service/GameUserService.h"
#include "src/data/service/HomeGiftService.h"
#include "src/data/service/PassService.h"
#include "src/data/service/RecordService.h"
#include "src/data/service/SaveKingModel.h"
#include "src/data/service/SetService.h"
#include "src/data/service/TreasureService.h"
#include "src/home/HomeController.h"
#include "src/home/estate/AreaController.h"
#include "src/team/NameController.h"
#include "src/team/SetController.h"
#include "src/ui/LangController.h"
#include "src/ui/ReadingOrder.h"
#include "src/ui/SCUtil.h"
#include "src/level/flow/GuideController.h"

namespace brelm {
namespace {
using engine::Log;

// Seconds after the loading screen closed by which the home screen's opening has played.
constexpr double kSettledSeconds = 5.0;

// Extends the caller's own list and returns a copy of the result. Since the argument is changed in
// place, a second call with the same list adds the same entries again.
std::vector<std::string> Appended(std::vector<std::string>& list,
                                  const std::vector<std::string>& add) {
  list.insert(list.end(), add.begin(), add.end());
  return list;
}
}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid for the
// rest of the program.
const std::vector<std::string>& Loading::PrefabAddresses() {
  static const std::vector<std::string> list = {
      "Assets/UIPrefab/level/RollIcon",
      "Assets/UIPrefab/level/GameItem",
      "Assets/UIPrefab/level/GameLayer",
      "Assets/UIPrefab/level/CollectItem",
      "Assets/LiziPrefab/teshuwupin_paopao",
      "Assets/UIPrefab/anim/CoinAnim",
      "Assets/UIPrefab/level/PropsAnim10004",
      "Assets/OtherPrefab/LevelPropsLizi/PropsMove10004",
      "Assets/OtherPrefab/LevelPropsLizi/PropsZaKai10004",
      "Assets/OtherPrefab/LevelPropsLizi/PropsBZSK10004",
  };
  return list;
}

// Gives 15 + 4 = 19 ids. Start and LoadSprite both take their ids from here, which keeps the
// pictures decoded early the same as the ones step 3 asks for.
std::vector<int> Loading::TileIconIds() {
  std::vector<int> ids;
  for (int id = 1001; id <= 1015; ++id) ids.push_back(id);
  for (int id = 2001; id <= 2004; ++id) ids.push_back(id);
  return ids;
}

void Loading::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  using engine::TemplateContext;
  ctx.BindRefs(TemplateContext::Field(fields, "DotObj"), DotObj);
  ctx.BindRef(TemplateContext::Field(fields, "VersionText"), VersionText);
  ctx.BindRef(TemplateContext::Field(fields, "PrivacyObj"), PrivacyObj);
  ctx.BindRef(TemplateContext::Field(fields, "ProgressBar"), ProgressBar);
  // Reads one optional address list. A missing field leaves `out` as it was, and a value that is
  // not an array only warns. Bad entries are skipped one at a time: ["a", 5, "b"] adds "a" and "b"
  // and warns once.
  auto list = [&](const char* key, std::vector<std::string>& out) {
    const engine::Json& v = TemplateContext::Field(fields, key);
    if (v.is_null()) return;
    if (!v.is_array()) {
      ctx.Warn(std::string(key) + " must be a list of addresses");
      return;
    }
    for (const auto& a : v)
      if (a.is_string())
        out.push_back(a.get<std::string>());
      else
        ctx.Warn(std::string(key) + " holds an entry that is not an address");
  };
  list("LoadConfigPath", LoadConfigPath);
  list("LoadPrefabPath", LoadPrefabPath);
  list("LoadSpritePath", LoadSpritePath);
}

void Loading::Awake() {
  // The scene's root carries its own canvas, drawn above the kept UI root.
  if (!gameObject()->parent()) engine::UiScreen::MakeRootCanvas(gameObject(), kSortingOrder);
  // Chosen before this scene came: its first frame already reads in the player's language.
  if (LangController::Chosen()) ShowInChosenLanguage();
}

// Reached from Awake when a language is already chosen, and again from the chain after step 5. The
// flag is set before the work, so whichever call comes first does it and the later one returns at
// once.
void Loading::ShowInChosenLanguage() {
  if (localised_) return;
  localised_ = true;
  LangController::SetUILang(gameObject());
  FollowReadingOrder();
}

void Loading::Start() {
  // The pictures step 3 loads decode on worker threads while steps 1 and 2 run.
  for (const std::string& address : LoadSpritePath) engine::PrefetchSprite(address);
  // Has to build the address the same way LoadSprite does, or the early decode would serve a
  // different picture from the one step 3 loads.
  for (int id : TileIconIds()) engine::PrefetchSprite(PathUtil::Instance().GetGameIcon(id));
  // The main screen is built right after the chain: its pictures decode meanwhile too.
  const auto& panels = UIMananger::Instance().PanlePath;
  // The panel table may have no entry for the main control; then only the early decoding is
  // skipped.
  if (auto main = panels.find(UIMananger::kMainControl); main != panels.end())
    engine::PrefetchTemplateSprites(main->second.path);
  // The watch starts before the chain, so the bar is already being driven when step 1 begins. Both
  // coroutines are started with this component as their owner.
  engine::StartCoroutine(this, loading());
  engine::StartCoroutine(this, UpDot());
  StartLoadContent();
  engine::EventSystem::Get().multiTouchEnabled = false;
  if (engine::Text* v = VersionText.Get()) v->SetText("V" + engine::App::Version());
}

// Ends the failure listener first, because it is registered with the global asset store and not
// with this component. The clean-up is posted to run later and captures nothing, so it does not
// depend on this object still existing.
void Loading::OnDestroy() {
  StopWatchingFailures();
  LoadController::Instance().CloseScreen();
  // The switch to the main scene takes this screen away: the home screen beneath now takes taps.
  if (!LoadController::Instance().IS_LOADING)
    Log::Info("loading: screen closed, home screen interactive");
  // Once the loading screen is gone, its pictures' textures and the heap start-up used go back.
  engine::PostToMainThread([] {
    engine::ReleaseUnusedSpriteTextures();
    engine::TuneHeap();
    engine::ReleaseFreeHeap();
    // Start-up's code and tables: the home screen touches again the little it uses.
    engine::ReleaseMappedFilePages();
    // Once its opening has played, the fonts its labels were drawn with close (a label drawn
    // later opens its own again), the labels of the pages beside it let go of their pictures
    // and what the opening ran goes too. A real clock only: tests' frames stay as they were.
    if (!engine::Loop::Get().IsVirtual())
      engine::Invoke(kSettledSeconds, [] {
        engine::text::TextService::Get().Fonts().CloseAll();
        engine::ReleaseOffCanvasPictures();
        engine::ReleaseFreeHeap();
        engine::ReleaseMappedFilePages();
      });
  });
}

// Polls the progress every kWatchSeconds and starts the scene switch once it is full. `seen` keeps
// the highest value read so far, so a drop in the reported progress neither moves the bar back nor
// delays the exit.
engine::Routine Loading::loading() {
  float seen = 0;
  LoadController& lc = LoadController::Instance();
  while (true) {
    if (lc.LoadProgress() > seen) seen = lc.LoadProgress();
    if (engine::Image* bar = ProgressBar.Get()) {
      // The chain alone can fill at most nine tenths of the bar: step 10 of 20 gives 0.9 * 10 / 20
      // = 0.45 and step 20 gives 0.9. The rest comes from the reported progress, and the larger of
      // the two is shown.
      float chain = 0.9f * static_cast<float>(chain_step_) / kChainSteps;
      bar->fillAmount =
          std::clamp(std::max(chain, seen / LoadController::kFullProgress), 0.0f, 1.0f);
    }
    // The wait sits between drawing the bar and testing for the end, so a full bar stands for one
    // more wait before the switch begins.
    co_await engine::WaitForSeconds{kWatchSeconds};
    if (seen >= LoadController::kFullProgress) break;
  }
  engine::World::Get().LoadSceneAsync(kGameMainScene);
  HomeController::Instance().ExecuteGuideCall();
  Log::Warning("加载GameMain===========");
  // OnDestroy reads this flag: false there means that the watch ran to its end, and not that the
  // scene was taken away during loading.
  lc.IS_LOADING = false;
  RecordStore::TellIfNotSaved();
  // The switch unloads this scene, and this routine with it.
  // A named wait: g++ 12 destroys a braced temporary inside co_await twice.
  engine::WaitUntil forever{[] { return false; }};
  co_await std::move(forever);
}

// Counts 1, 2, 3, 0 and round again, so the dots appear one by one and then all vanish for one
// interval. It has no exit of its own and lasts as long as the coroutine is kept running.
engine::Routine Loading::UpDot() {
  int num = 1;
  ShowDot(num);
  while (true) {
    co_await engine::WaitForSeconds{kDotSeconds};
    num = (num + 1) % 4;
    ShowDot(num);
  }
}

void Loading::ShowDot(int num) {
  for (size_t i = 0; i < DotObj.size(); ++i)
    if (engine::GameObject* dot = DotObj[i].Get()) dot->SetActive(num > static_cast<int>(i));
}

// Mirrors the row at most once, since mirroring it again would undo the first pass. With no dots
// bound, or a parent missing, it returns without setting mirrored_.
void Loading::FollowReadingOrder() {
  if (mirrored_ || !LangController::IsRightToLeft(LangController::NowLanguage)) return;
  if (DotObj.empty() || !DotObj[0]) return;
  // The dots sit in a row of their own beside the word: Dot1 -> Dots -> the word's row.
  engine::GameObject* dots = DotObj[0]->parent();
  if (!dots || !dots->parent()) return;
  MirrorForRightToLeft(dots->parent());
  mirrored_ = true;
}

// Only records the number; the bar itself follows when loading() next polls chain_step_. The log
// line tells which step was entered last if the chain stalls.
void Loading::Step(int n, const char* what) {
  chain_step_ = n;
  Log::Info("Loading step " + std::to_string(n) + ": " + what);
}

// A token of 0 stands for no listener, so repeated calls are harmless: Preload, its completion and
// OnDestroy can all call this without checking first.
void Loading::StopWatchingFailures() {
  if (fail_token_) engine::AssetStore::Get().RemoveLoadFailed(fail_token_);
  fail_token_ = 0;
}

// Loads one batch and runs `call` only if none of its addresses was reported as failed. One
// failure token is kept per component, so batches have to run one after another: starting a second
// one drops the first one's listener.
void Loading::Preload(int n, const char* kind, const std::vector<std::string>& list,
                      std::function<void()> call) {
  StopWatchingFailures();
  // Shared by the failure listener and the completion callback, which are separate closures and
  // may be copied; a plain bool captured by value would leave each with its own flag.
  auto failed = std::make_shared<bool>(false);
  // The listener outlives this call, while `list` is often a temporary made by Appended, so it
  // needs its own copy of the addresses.
  auto addresses = std::make_shared<std::vector<std::string>>(list);
  fail_token_ = engine::AssetStore::Get().OnLoadFailed(
      [n, failed, addresses](const std::string& address, const std::string& reason) {
        // The listener sits on the whole asset store and can hear of loads that are not in this
        // batch; those must not stop the chain.
        if (std::find(addresses->begin(), addresses->end(), address) == addresses->end()) return;
        *failed = true;
        Log::Error("Loading: step " + std::to_string(n) + " stops: the preload of " + address +
                   " failed (" + reason + "); loading does not go on");
      });
  engine::Handle<Loading> self(this);
  auto done = [self, failed, call = std::move(call)] {
    Loading* l = self.Get();
    // With the component gone there is nothing left to unregister, because OnDestroy has already
    // removed the listener.
    if (!l) return;
    l->StopWatchingFailures();
    if (*failed) return;  // a batch with a missing asset never completes
    if (call) call();
  };
  // The kind picks the asset type to load; a value other than "text" or "template" is loaded as
  // sprites.
  if (std::string(kind) == "text")
    ResManager::Instance().Loads<engine::TextAsset>(list, done);
  else if (std::string(kind) == "template")
    ResManager::Instance().Loads<engine::Template>(list, done);
  else
    ResManager::Instance().Loads<engine::SpriteAsset>(list, done);
}

// Adds the shop table to the addresses given in the template, so the table is requested even when
// the template lists nothing.
void Loading::LoadConfig(std::function<void()> call) {
  Preload(1, "text", Appended(LoadConfigPath, {kShopTable}), std::move(call));
}

void Loading::LoadPrefab(std::function<void()> call) {
  Preload(2, "template", Appended(LoadPrefabPath, PrefabAddresses()), std::move(call));
}

// The tile icons are appended after the template's own sprites, and both must load before step 4
// can begin.
void Loading::LoadSprite(std::function<void()> call) {
  std::vector<std::string> icons;
  for (int id : TileIconIds()) icons.push_back(PathUtil::Instance().GetGameIcon(id));
  Preload(3, "sprite", Appended(LoadSpritePath, icons), std::move(call));
}

// Uses the same step number and asset type as LoadConfig, but leaves LoadConfigPath as it stands
// and does not add the shop table. The next two methods relate to LoadPrefab and LoadSprite in the
// same way.
void Loading::StartLoadConfig(std::function<void()> call) {
  Preload(1, "text", LoadConfigPath, std::move(call));
}
void Loading::StartLoadPrefab(std::function<void()> call) {
  Preload(2, "template", LoadPrefabPath, std::move(call));
}
void Loading::StartLoadSprite(std::function<void()> call) {
  Preload(3, "sprite", LoadSpritePath, std::move(call));
}

// Runs steps 1 to 7 as nested callbacks, then passes control to LoadData, whose own callback
// enters step 20. The nesting fixes the order: the language step supplies the code for the city
// icon and the region for the user record, so neither can be fetched before it.
void Loading::StartLoadContent() {
  engine::Handle<Loading> self(this);
  // Every continuation checks that the scene still stands: a chain left behind by a scene that
  // went away must not run on.
  auto alive = [self](auto fn) {
    // Wraps a continuation so that it receives the live component as its first argument, or is
    // dropped if that is gone. The wrapper is captured by value at each level because this
    // function returns long before later callbacks run.
    return [self, fn](auto&&... args) {
      if (Loading* l = self.Get()) fn(l, std::forward<decltype(args)>(args)...);
    };
  };
  Step(1, "LoadConfig");
  LoadConfig(alive([alive](Loading* l) {
    l->Step(2, "LoadPrefab");
    l->LoadPrefab(alive([alive](Loading* l) {
      l->Step(3, "LoadSprite");
      // The measured time covers step 3 only: it starts just before the sprites are requested and
      // ends first thing in their callback.
      ToolUtil::StartTimekeeping();
      l->LoadSprite(alive([alive](Loading* l) {
        ToolUtil::EndTimekeeping("LoadSprite");
        l->Step(4, "SetService.Get");
        SetService::Instance().Get(alive([alive](Loading* l, const Set&) {
          l->Step(5, "LangController.MultiLingual");
          LangController::MultiLingual(
              alive([alive](Loading* l, std::string code, std::string region) {
                l->ShowInChosenLanguage();
                l->Step(6, "NameController.JudgeCityIcon");
                NameController::Instance().JudgeCityIcon(
                    code, alive([alive, region](Loading* l, std::string icon) {
                      l->Step(7, "LoadData");
                      l->LoadData(region, icon, alive([](Loading* l) {
                                    l->Step(20, "LoadConfigBefore, LoadFinishCall");
                                    LoadController::Instance().LoadConfigBefore();
                                    l->LoadFinishCall();
                                  }));
                    }));
              }));
        }));
      }));
    }));
  }));
}

// Runs steps 8 to 19 one at a time. The default name comes first because GetCurUser takes it
// together with the region and the icon. Most callbacks ignore the record they receive; their
// arrival is the signal to go on, and later code reads the data from the service singletons.
void Loading::LoadData(std::string regtion, std::string icon, std::function<void()> call) {
  engine::Handle<Loading> self(this);
  auto alive = [self](auto fn) {
    return [self, fn](auto&&... args) {
      if (Loading* l = self.Get()) fn(l, std::forward<decltype(args)>(args)...);
    };
  };
  TestController::ModifyOpenTest();
  NameController::Instance().InitUserNameFun(alive([alive, regtion, icon, call](Loading* l,
                                                                                std::string name) {
    l->Step(8, "GameUserService.GetCurUser");
    GameUserService::Instance().GetCurUser(
        regtion, icon, name, alive([alive, call](Loading* l, const GameUser*) {
          l->Step(9, "PassService.Get");
          PassService::Instance().Get(alive([alive, call](Loading* l, const Pass&) {
            l->Step(10, "AreaService.Get");
            AreaService::Instance().Get(alive([alive, call](Loading* l, const Area&) {
              l->Step(11, "ActiveStateService.Get");
              ActiveStateService::Instance().Get(alive([alive, call](
                                                           Loading* l,
                                                           const std::vector<ActiveState>&) {
                l->Step(12, "ActivityService.Get");
                ActivityService::Instance().Get(alive([alive, call](Loading* l, const Activity&) {
                  l->Step(13, "TreasureService.Get");
                  TreasureService::Instance().Get(alive([alive, call](Loading* l, const Treasure&) {
                    l->Step(14, "BagService.Get");
                    BagService::Instance().Get(alive([alive, call](Loading* l,
                                                                   const std::vector<Props>&) {
                      l->Step(15, "CollectService.GetCollect");
                      CollectService::Instance().GetCollect(
                          alive([alive, call](Loading* l, const Collect&) {
                            l->Step(16, "RecordService.Get");
                            RecordService::Instance().Get(alive([alive, call](Loading* l,
                                                                              const Record&) {
                              l->Step(17, "AchiService.Get");
                              AchiService::Instance().Get(alive([alive, call](Loading* l,
                                                                              const Achievement&) {
                                l->Step(18, "HomeGiftService.Init");
                                HomeGiftService::Instance().Init(alive([call](Loading* l,
                                                                              const HomeGift&) {
                                  l->Step(19, "SaveKingModel.Init");
                                  SaveKingModel::Instance().Init();
                                  SCUtil::PageIndex = SCUtil::kHomePage;
                                  Log::Info("LoadData Finish");
                                  // Must come after the loads above: it reads the user's level,
                                  // the pass, the tutorial step and the level record from their
                                  // services.
                                  l->SetOtherData();
                                  if (SoundManager* sound = SoundManager::Instance())
                                    sound->PlayMusic(SoundManager::kBgMusic);
                                  else
                                    Log::Warning(
                                        "Loading: no SoundManager in the start scene; no music");
                                  if (call) call();
                                }));
                              }));
                            }));
                          }));
                    }));
                  }));
                }));
              }));
            }));
          }));
        }));
  }));
}

// The order of the tests matters. Level 1 at step 50 gives 0, level 2 at step 105 gives 100, and
// level 2 at step 150 gives 121. Level 2 is settled before the test against 190, so step 200 there
// also gives 121, while at level 5 it stays unchanged. What remains gives -1, for example level 3
// at step 50 or level 1 at step 90.
std::optional<int> Loading::GuideFix(int step, int level) {
  if (step < 0) return std::nullopt;
  if (step <= 80 && level == 1) return 0;
  if (step <= 110 && level == 2) return 100;
  if (level == 2) return 121;
  if (step > 190) return std::nullopt;
  return -1;
}

void Loading::SetGuide() {
  ActivityService& activity = ActivityService::Instance();
  // A stored step the game does not know (a damaged record) shows nothing: say so once.
  if (!GuideController::IsKnownStep(activity.GuideID()))
    DebugUtil::LogWarning("unknown tutorial step " + std::to_string(activity.GuideID()) +
                          " stored: no tutorial shows");
  // An empty result means leave the stored step alone, which differs from a result of -1: that one
  // is written.
  if (auto step = GuideFix(activity.GuideID(), GameUserService::Instance().Lv()))
    activity.SetGuideID(*step);
}

// Applies what depends on several loaded records at once, and runs before the home panel is shown
// so that the panel starts from corrected values.
void Loading::SetOtherData() {
  SetGuide();
  TimeUtil::SetFreeEnergyTime(GameUserService::Instance().FreeEnergyTime());
  if (PassService::Instance().IsActive()) TimeUtil::MaxPhyNum = kSeasonPassEnergyCap;
  RecordService& record = RecordService::Instance();
  int lv = GameUserService::Instance().Lv();
  // Below kMaxLevel a record that has random levels open, or a begin grade other than 1, is reset.
  // At level 599 with random levels open the reset happens; at level 600 the same record is kept.
  if (lv < kMaxLevel && (record.IsOpenRandom() || record.BeginGrade() != 1)) {
    Log::Warning("已经是随机关卡了，当前关卡:" + std::to_string(lv) +
                 ",MaxLevel:" + std::to_string(kMaxLevel));
    record.ResetDefault();
  }
}

// Shows the home panel and lets the privacy step report the progress that loading() is waiting
// for. The scene switch is not started here, only by that watch.
void Loading::LoadFinishCall() {
  // The estate's house is built on the home page a few frames on: its pictures decode meanwhile.
  engine::PrefetchTemplateSprites(AreaController::HouseAddress(AreaService::Instance().AreaIndex()));
  LoadController::Instance().EnterGame();
  TimeUtil::SetNextRefreshDataTime(-1);
  // The handle is copied so that the callback does not need this component; Get() is called only
  // when the panel is ready, so it reflects whether the object still exists then.
  engine::Handle<engine::GameObject> privacy = PrivacyObj;
  UIMananger::Instance().Show<UIMainControl>(false, [privacy](UIMainControl*) {
    LoadController::Instance().HomeLate();
    SetController::Instance().OpenPrivacy(
        privacy.Get(), [] { LoadController::Instance().AddLoadProgress(1, "隐私政策完成"); });
  });
}

}  // namespace brelm
