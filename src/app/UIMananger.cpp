/*
 * Opens and closes panels by name under one root canvas. ShowByName first brings up the wait
 * overlay, then either shows a panel made earlier (EnterCreated) or instantiates its template
 * (CreateNew); both end in Enter, which runs OnEnter and the caller's callback. InitPanel keeps
 * made panels for reuse, ShowPanel is the stack of shown ones and NowLoadUI holds the names being
 * opened. Init has to run first, and a panel can be created only once its name is in PanlePath,
 * which is filled when the registry load completes.
 */
#include "src/app/UIMananger.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/ui/ui_assets.h"
#include "src/app/DebugUtil.h"
#include "src/app/GlobalUtil.h"
#include "src/app/JsonUtil.h"
#include "src/app/ObjectUtil.h"
#include "src/app/ResManager.h"
#include "src/app/SoundManager.h"
#include "src/ui/LangController.h"

namespace brelm {
namespace {

bool StartsWithUI(const std::string& s) { return s.size() >= 2 && s[0] == 'U' && s[1] == 'I'; }

}  // namespace

void UIMananger::Init(std::function<void()> call) {
  // A repeated call only runs `call`; the root is not searched and the registry not loaded again
  // until Reset clears the flag.
  if (initialised_) {
    if (call) call();
    return;
  }
  initialised_ = true;
  InitPanel.clear();
  ShowPanel.clear();
  engine::GameObject* root = engine::FindObject("UICanvas");
  if (root) {
    MainCanvas = root->GetComponent<engine::Canvas>();
    TransMainCanvas = root->transform();
    engine::DontDestroyOnLoad(root);
  } else {
    engine::Log::Error("UIMananger.Init: no object named UICanvas; panels cannot be shown");
  }
  if (engine::GameObject* input = engine::FindObject("EventSystem"))
    engine::DontDestroyOnLoad(input);
  InitPanelInfo(std::move(call));
  ObjectUtil::Instance().UICanvas = root;
}

void UIMananger::InitPanelInfo(std::function<void()> call) {
  ResManager::Instance().Load<engine::TextAsset>(
      kRegistry,
      [this, call = std::move(call)](std::shared_ptr<const engine::TextAsset> text) {
        std::string error;
        auto rows = JsonUtil::FormatJson<std::map<std::string, UIPanelInfo>>(text->text, &error);
        if (!rows) {
          // Without a registry no panel can open: start-up stops here, as when it is missing.
          engine::Log::Error(std::string("UIMananger.InitPanelInfo: the panel registry ") +
                             kRegistry + " is not valid JSON (" + error + "); start-up stops");
          return;
        }
        PanlePath = std::move(*rows);
        // emplace leaves existing keys alone, so a registry row wins over a module panel of the
        // same name.
        for (const auto& [name, info] : ModulePanels()) PanlePath.emplace(name, info);
        if (call) call();
      },
      ResLoadType::NONE,
      [](const std::string& address, const std::string&) {
        engine::Log::Error("UIMananger.InitPanelInfo: the panel registry " + address +
                           " could not be loaded; start-up stops");
      });
}

// Null means either that the panel was not made yet or that it has been destroyed since, as the
// map holds handles and not owners.
UIPanel* UIMananger::Created(const std::string& name) const {
  auto it = InitPanel.find(name);
  return it == InitPanel.end() ? nullptr : it->second.Get();
}

bool UIMananger::GetActiveByName(const std::string& name) const {
  UIPanel* p = Created(name);
  return p && p->gameObject()->activeInHierarchy();
}

void UIMananger::WaitFrame(int frame, std::function<void()> call) {
  // Without GlobalUtil a wait of 0 runs the call at once, inside the caller; any other count falls
  // through to the single Invoke below.
  if (frame == 0 || GlobalUtil::Instance) {
    if (GlobalUtil::Instance)
      GlobalUtil::Instance->AddWaitFrame(frame, std::move(call));
    else if (call)
      call();
    return;
  }
  // Without the app-wide component (a scene set up without it) the wait is a frame instead.
  static bool warned = false;
  if (!warned) {
    warned = true;
    engine::Log::Warning("UIMananger: no GlobalUtil in the scene; panel waits use a frame");
  }
  engine::Invoke(0, std::move(call));
}

// The callbacks depend on the state found: a panel already active gets `completed` at once without
// a new OnEnter, a name still loading gets neither callback, and an unregistered name gets
// `failed`. kMainControl skips the first check, so showing it again while active runs its OnEnter
// again.
void UIMananger::ShowByName(const std::string& name, std::function<void(UIPanel*)> completed,
                            Params param, std::function<void()> failed) {
  UIPanel* open = Created(name);
  if (open && open->gameObject()->activeInHierarchy() && name != kMainControl) {
    DebugUtil::LogWarning("在短时间内打开两次界面GetActive:" + name);
    if (completed) completed(open);
    return;
  }
  if (Loading(name)) {
    engine::Log::Error("在短时间内打开两次界面:" + name);
    return;
  }
  if (!open && !PanlePath.count(name)) {
    engine::Log::Warning("UIPanleInfo===配置错误===:" + name);
    if (failed) failed();
    return;
  }
  bool created = open != nullptr;
  OpenWait(name, [this, name, created, completed = std::move(completed), param = std::move(param),
                  failed = std::move(failed)]() mutable {
    if (created)
      EnterCreated(name, std::move(completed), std::move(param));
    else
      CreateNew(name, std::move(completed), std::move(param), std::move(failed));
  });
}

void UIMananger::EnterCreated(const std::string& name, std::function<void(UIPanel*)> completed,
                              Params param) {
  bool wait = name == kWait;
  if (!wait)
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayOpenSound();
  // Listed while the frame passes, so GetPeekUIPanel already answers with this name; each way out
  // of the callback below drops it again.
  NowLoadUI.push_back(name);
  WaitFrame(wait ? 0 : 1, [this, name, completed = std::move(completed),
                           param = std::move(param)] {
    CloseWait(name);
    // Looked up again by name, because the panel may have been destroyed during the wait.
    UIPanel* panel = Created(name);
    if (!panel) {
      engine::Log::Error("UIMananger: panel " + name + " was destroyed while it opened");
      DropLoading(name);
      return;
    }
    engine::GameObject* obj = panel->gameObject();
    // GetUpperObj searches from the last child backwards, so this makes the reopened panel the
    // first one it meets.
    obj->SetAsLastSibling();
    ResetRect(obj);
    if (!obj->activeInHierarchy() || name == kMainControl) {
      obj->SetActive(true);
      ShowPanel.emplace_back(panel);
    }
    DropLoading(name);
    Enter(panel, completed, param);
  });
}

void UIMananger::CreateNew(const std::string& name, std::function<void(UIPanel*)> completed,
                           Params param, std::function<void()> failed) {
  // ShowByName has already found the name in the registry; operator[] would otherwise add an empty
  // entry here.
  const UIPanelInfo info = PanlePath[name];
  NowLoadUI.push_back(name);
  auto give_up = [this, name, failed = std::move(failed)](const std::string& why) {
    // A panel that cannot be made must not keep its name in the loading list or leave the
    // overlay swallowing every tap.
    engine::Log::Error("UIMananger: panel " + name + " not opened: " + why);
    DropLoading(name);
    CloseWait(name);
    if (failed) failed();
  };
  ResManager::Instance().Load<engine::Template>(
      info.path,
      [this, name, give_up, completed = std::move(completed),
       param = std::move(param)](std::shared_ptr<const engine::Template> tpl) {
        if (name != kWait)
          if (SoundManager* sound = SoundManager::Instance()) sound->PlayOpenSound();
        if (!TransMainCanvas) {
          give_up("there is no UI root");
          return;
        }
        CloseWait(name);
        engine::GameObject* obj = tpl->InstantiateNamed(TransMainCanvas->gameObject(), name);
        UIPanel* panel = nullptr;
        // A template may carry several panel components. The one whose TypeName equals the
        // registry name is taken, for example "UILoad"; without a match the first UIPanel serves.
        for (UIPanel* p : obj->GetComponents<UIPanel>())
          if (p->TypeName() == name) panel = p;
        if (!panel) panel = obj->GetComponent<UIPanel>();
        if (!panel) {
          engine::DestroyImmediate(obj);
          give_up("its template has no panel component");
          return;
        }
        // Registered, stacked and off the loading list before Enter, so that OnEnter can already
        // hide this panel by name and GetPeekUIPanel sees the finished state.
        InitPanel[name] = panel;
        ResetRect(obj);
        ShowPanel.emplace_back(panel);
        DropLoading(name);
        Enter(panel, completed, param);
      },
      info.LoadType,
      [give_up, path = info.path](const std::string&, const std::string& reason) {
        give_up("its template " + path + " failed to load (" + reason + ")");
      });
}

void UIMananger::Enter(UIPanel* panel, const std::function<void(UIPanel*)>& completed,
                       const Params& param) {
  // Setting the language, OnEnter or the callback may destroy the panel, so the handle is tested
  // again before each further use. Parts and texts come first because OnEnter may rely on them.
  engine::Handle<UIPanel> hold(panel);
  panel->TakeParts();
  LangController::SetUILang(panel->gameObject());
  if (!hold) return;
  panel->OnEnter(param);
  if (hold && completed) completed(panel);
  // What the screen before it freed goes back once the panel is up.
  if (hold && hold->gameObject()->name() != kWait) engine::ReleaseHiddenPicturesSoon();
}

// Removes one entry only, matching the single push of each opening; an absent name is ignored.
void UIMananger::DropLoading(const std::string& name) {
  auto it = std::find(NowLoadUI.begin(), NowLoadUI.end(), name);
  if (it != NowLoadUI.end()) NowLoadUI.erase(it);
}

// Runs on each opening, so a position, size or scale changed while the panel was last open does
// not carry over.
void UIMananger::ResetRect(engine::GameObject* obj) {
  engine::RectTransform* rt = obj->transform();
  rt->sizeDelta = {0, 0};
  rt->SetLocalPosition({0, 0, 0});
  rt->anchoredPosition = {0, 0};
  rt->localScale = {1, 1, 1};
}

void UIMananger::HideByName(const std::string& name, Params param) {
  UIPanel* panel = Created(name);
  if (!panel) {
    DebugUtil::LogWarning("当前UI不在显示中：" + name);
    return;
  }
  // Removed before OnExit, so OnExit sees the stack without this panel. All its entries go, since
  // kMainControl is pushed again each time it is shown while active.
  std::erase_if(ShowPanel, [panel](const engine::Handle<UIPanel>& h) { return h.Get() == panel; });
  panel->OnExit(param);
  if (name != kWait)
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayCloseSound();
  // The panel stays for its next opening; its pictures need not.
  if (name != kWait) engine::ReleaseHiddenPicturesSoon();
}

std::string UIMananger::GetPeekUIPanel() const {
  // A panel still opening takes precedence over the top of the shown stack.
  if (!NowLoadUI.empty()) return NowLoadUI.back();
  if (!ShowPanel.empty())
    if (UIPanel* top = ShowPanel.back().Get()) return top->gameObject()->name();
  return {};
}

engine::GameObject* UIMananger::GetUpperObj(int layer) const {
  if (TransMainCanvas) {
    engine::GameObject* root = TransMainCanvas->gameObject();
    int count = int(root->childCount());
    // Leaves out one child counted from the end: with 5 children, layer 1 skips index 4 and layer
    // 2 skips only index 3, while layer 0 gives index 5 and skips nothing.
    int skip = count - layer;
    for (int i = count - 1; i >= 0; --i) {
      if (i == skip) continue;
      engine::GameObject* child = root->GetChild(size_t(i));
      if (child->activeInHierarchy() && StartsWithUI(child->name())) return child;
    }
  }
  engine::Log::Error("获取顶层界面失败:" + std::to_string(layer));
  return nullptr;
}

// Closes from the top of the stack down by calling OnExit directly, so the close sound and the
// picture release of HideByName do not happen here.
void UIMananger::CloseAll() {
  while (!ShowPanel.empty()) {
    engine::Handle<UIPanel> top = ShowPanel.back();
    if (top) top->OnExit({});
    // OnExit may have changed the stack; the entry taken is the one removed.
    auto it = std::find(ShowPanel.rbegin(), ShowPanel.rend(), top);
    // erase needs a forward iterator: for the last entry `it` is rbegin(), and next(it).base()
    // points at that same entry.
    if (it != ShowPanel.rend()) ShowPanel.erase(std::next(it).base());
  }
}

void UIMananger::OpenWait(const std::string& uiName, std::function<void()> call) {
  // The overlay opens without an overlay of its own; otherwise ShowByName and OpenWait would call
  // each other without end.
  if (uiName == kWait) {
    if (call) call();
    return;
  }
  ShowByName(kWait, [call = std::move(call)](UIPanel*) {
    if (call) call();
  });
}

void UIMananger::CloseWait(const std::string& uiName) {
  // The overlay passes through here during its own opening and must not hide itself.
  if (uiName != kWait) HideByName(kWait);
}

// Forgets the handles without destroying any panel object; the next Init finds the root and loads
// the registry anew.
void UIMananger::Reset() {
  PanlePath.clear();
  InitPanel.clear();
  ShowPanel.clear();
  NowLoadUI.clear();
  MainCanvas = {};
  TransMainCanvas = {};
  initialised_ = false;
}

}  // namespace brelm
