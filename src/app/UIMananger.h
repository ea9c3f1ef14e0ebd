#pragma once
// Opens and closes every panel by its class name. A panel is made from its template (the
// registry "UIPathInfo" tells where it lives) on its first opening and kept for the run under the
// UI root "UICanvas". While a panel gets ready the wait overlay "UIWait" is shown; the manager
// keeps a stack of shown panels and asks the sound manager for the window sounds.
//
// Panel classes name themselves: `static constexpr const char* kName = "UIWait";` and return the
// same name from TypeName() (the component registry creates them from templates under it).
#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/log.h"
#include "engine/ui/graphic.h"
#include "src/app/Singleton.h"
#include "src/app/UIPanel.h"
#include "src/app/UIPanelInfo.h"

namespace brelm {

class UIMananger : public Singleton<UIMananger> {
 public:
  using Params = UIPanel::Params;
  static constexpr const char* kWait = "UIWait";
  static constexpr const char* kMainControl = "UIMainControl";
  static constexpr const char* kRegistry = "UIPathInfo";

  std::map<std::string, UIPanelInfo> PanlePath;
  // Panels that a linked-in module brings with it (the developer tools of developer builds),
  // added to the registry when it loads; the committed registry never names them.
  static std::map<std::string, UIPanelInfo>& ModulePanels() {
    static std::map<std::string, UIPanelInfo> panels;
    return panels;
  }
  std::map<std::string, engine::Handle<UIPanel>> InitPanel;
  std::vector<engine::Handle<UIPanel>> ShowPanel;
  std::vector<std::string> NowLoadUI;
  engine::Handle<engine::Canvas> MainCanvas;
  engine::Handle<engine::RectTransform> TransMainCanvas;

  // First call: takes the UI root and reads the registry, then runs `call`. Later calls run
  // `call` at once.
  void Init(std::function<void()> call = {});
  void InitPanelInfo(std::function<void()> call);

  // `hideOther` has no effect: opening a panel never hides another.
  template <class T>
  void Show(bool hideOther = false, std::function<void(T*)> completed = {}, Params param = {});
  template <class T>
  void Show(Params param) {
    Show<T>(false, {}, std::move(param));
  }
  template <class T>
  void Hide(Params param = {}) {
    HideByName(T::kName, std::move(param));
  }
  template <class T>
  bool GetActive() const {
    return GetActiveByName(T::kName);
  }
  template <class T>
  T* GetUIPanle() const {
    return dynamic_cast<T*>(Created(T::kName));
  }
  template <class T>
  T* GetShowUIPanle() const {
    UIPanel* top = ShowPanel.empty() ? nullptr : ShowPanel.back().Get();
    return dynamic_cast<T*>(top);
  }

  // The same operations by class name, for code that holds only the name. `failed` runs when
  // the panel cannot be opened (not in the registry, or its template does not load).
  void ShowByName(const std::string& name, std::function<void(UIPanel*)> completed = {},
                  Params param = {}, std::function<void()> failed = {});
  void HideByName(const std::string& name, Params param = {});
  bool GetActiveByName(const std::string& name) const;
  UIPanel* Created(const std::string& name) const;

  std::string GetPeekUIPanel() const;
  engine::GameObject* GetUpperObj(int layer) const;
  void CloseAll();

  void OpenWait(const std::string& uiName, std::function<void()> call);
  void CloseWait(const std::string& uiName);

  void JudgeShowPanel(UIPanel* panel) { (void)panel; }
  void DestroyUI() {}
  void Hide(bool isOpenLastUI, Params param) { (void)isOpenLastUI, (void)param; }

  bool initialised() const { return initialised_; }
  // Tests: forget every panel, the registry and the UI root.
  void Reset();

 private:
  void EnterCreated(const std::string& name, std::function<void(UIPanel*)> completed,
                    Params param);
  void CreateNew(const std::string& name, std::function<void(UIPanel*)> completed, Params param,
                 std::function<void()> failed = {});
  void Enter(UIPanel* panel, const std::function<void(UIPanel*)>& completed, const Params& param);
  void DropLoading(const std::string& name);
  bool Loading(const std::string& name) const {
    return std::find(NowLoadUI.begin(), NowLoadUI.end(), name) != NowLoadUI.end();
  }
  static void ResetRect(engine::GameObject* obj);
  static void WaitFrame(int frame, std::function<void()> call);

  bool initialised_ = false;
};

template <class T>
void UIMananger::Show(bool hideOther, std::function<void(T*)> completed, Params param) {
  (void)hideOther;
  std::function<void(UIPanel*)> done;
  if (completed)
    done = [completed = std::move(completed)](UIPanel* panel) {
      if (T* t = dynamic_cast<T*>(panel)) {
        completed(t);
      } else {
        engine::Log::Error(std::string("UIMananger: the panel made for ") + T::kName +
                           " is not of that class; its completion is skipped");
      }
    };
  ShowByName(T::kName, std::move(done), std::move(param));
}

}  // namespace brelm
