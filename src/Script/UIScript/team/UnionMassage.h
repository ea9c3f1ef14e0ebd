#pragma once
// The team page's chat view: the members' messages, notices and energy requests, newest first;
// sending text, asking the team for energy and helping team mates' requests. Names and messages
// are other players' text and are drawn plain, never as markup. Hundreds of entries cost a
// screenful of rows: rows are recycled as the list scrolls.
//
// Template fields: those of UnionView, and "Grid", "scroll", "InfoItemLeft", "InfoItemRight",
// "TipsItem", "PhyItemLeft", "PhyItemRight" (entry templates), "MsgInput", "UnionInfo",
// "CircleCom", "Connection", "InfoBtn", "PhyBtn", "Buttons" ({"RequestPhysical": path,
// "OnClickDetails": path}).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "src/Script/UIScript/team/PanelButtons.h"
#include "src/Script/UIScript/team/UnionView.h"
#include "src/app/DateTime.h"
#include "src/data/model/Team.h"
#include "src/data/model/TeamChat.h"

namespace brelm {

class UnionMassage : public UnionView {
 public:
  static constexpr const char* kName = "UnionMassage";
  // Entry kinds.
  static constexpr int kInfoLeft = 0, kInfoRight = 1, kTips = 2, kPhyLeft = 3, kPhyRight = 4;
  static constexpr float kBarWidth = 588;
  enum class Help { Expired, Done, Helped, CanHelp, Waiting };

  static int GetMasType(int type, int64_t uid, int64_t myUid);
  // 216 + 40 for every started 28 bytes of UTF-8.
  static float EntryHeight(const std::string& msg);
  // Whole days from the request's midnight to `now`; a time that could not be read is old.
  static int64_t AgeDays(const TeamChat& chat, DateTime now);
  static Help HelpState(const TeamChat& chat, int helps, int64_t myUid, DateTime now, int energyNum = 5,
                        int overDays = 1);
  static const char* HelpKey(Help h);
  // "HH:mm" on the same calendar day as `now`, else the short date "M/d/yyyy"; one form in every
  // language.
  static std::string TimeText(const TeamChat& chat, DateTime now);
  // The list's rows are recycled: only the entries near the view are drawn. Entry k's top,
  // measured down from the list's top, with index 0 (the newest) at the bottom; `total` is the
  // list's height.
  static std::vector<float> EntryTops(const std::vector<float>& heights, float spacing, float padTop,
                                      float padBottom, float& total);
  // The entries that reach into [from, to] (distances down from the list's top).
  static std::vector<int> VisibleEntries(const std::vector<float>& tops, const std::vector<float>& heights,
                                         float from, float to);
  static constexpr float kSpacing = 12, kPadTop = 16, kPadBottom = 16, kDrawMargin = 300;
  // Swaps the sides of an entry's parts, for right-to-left languages.
  static void MirrorSides(engine::GameObject* item);

  engine::Handle<engine::RectTransform> Grid;
  engine::Handle<engine::ScrollRect> scroll;
  engine::Handle<engine::GameObject> InfoItemLeft, InfoItemRight, TipsItem, PhyItemLeft, PhyItemRight;
  engine::Handle<engine::InputField> MsgInput;
  engine::Handle<engine::GameObject> UnionInfo, CircleCom, Connection, InfoBtn, PhyBtn;
  std::vector<TeamChat> Chats;
  Team CurTeam;
  bool HasTeam = false;
  std::string TempText = "Test";
  float AddItemTime = 0.3f;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;
  void SetUIShow(int index) override;
  void OpenUI() override;
  void CloseUI() override;

  void RequestPhysical();
  void OnClickDetails();
  void OnClickMsgBtn() {}
  void OnEditMsg(const std::string& text);
  void SendMsg(const std::string& msg, int type);
  // The row drawn for entry `index` of Chats now, or null (out of view or not yet built).
  engine::GameObject* DrawnRow(int index) const;
  size_t DrawnRows() const { return live_.size(); }

 protected:
  bool reopens() const override { return true; }
  void Wire() override;

 private:
  engine::Routine Open();
  engine::Routine Build();
  struct Live {
    engine::Handle<engine::GameObject> obj;
    int kind = 0;
  };
  float HeightOf(const TeamChat& chat) const;
  engine::GameObject* Template(int kind) const;
  void ClearEntries();
  void Relayout();
  void RefreshVisible();
  void Release(const Live& live);
  engine::GameObject* Take(int kind);
  void Place(engine::GameObject* item, int index);
  void Fill(engine::GameObject* item, const TeamChat& chat, int kind);
  void FillInfo(engine::GameObject* item, const TeamChat& chat);
  void FillPhysical(engine::GameObject* item, const TeamChat& chat);
  void DrawHelp(engine::GameObject* item, const TeamChat& chat, int helps);
  void OnHelp(engine::Handle<engine::GameObject> item, TeamChat chat);
  void ScrollToNewest();
  PanelButtonMap Buttons;
  bool helping_ = false;
  bool building_ = false;  // a rebuild from Chats is under way
  // Entries sent since this opening began: a list that arrives after them still shows them.
  std::vector<TeamChat> sent_;
  std::vector<float> heights_, tops_;
  std::map<int, Live> live_;  // index in Chats -> its drawn row
  std::vector<engine::Handle<engine::GameObject>> pools_[5];
};

}  // namespace brelm
