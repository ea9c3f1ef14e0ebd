/*
 * Runs the picker from opening to commit. OnEnter starts a fade and InitGrid, which rebuilds the
 * rows; a tap changes only LangController::NowLanguage and the mark, and OnClickClose compares
 * that choice with the stored setting to see whether a table must be loaded. UpMaskBtn is the lock
 * throughout: row taps are ignored while it is active, and it stays up during a load. Success runs
 * SureCall and hides the panel, while failure restores the language and unlocks the rows.
 */
#include "src/ui/UILanguage.h"

#include "engine/ui/widgets.h"
#include "src/Script/UIScript/level/UIGameFail.h"
#include "src/app/GameObjectSp.h"
#include "src/app/UIMananger.h"
#include "src/data/service/SetService.h"
#include "src/ui/LangController.h"
#include "src/ui/RTLText.h"

namespace brelm {
namespace {

constexpr PanelHandler<UILanguage> kHandlers[] = {
    {"OnClickClose", &UILanguage::OnClickClose},
};

void SetMask(const engine::Handle<engine::GameObject>& mask, bool on) {
  if (mask) mask->SetActive(on);
}

}  // namespace

void UILanguage::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UIEffectPanel::ReadFields(fields, ctx);
  using engine::TemplateContext;
  ctx.BindRef(TemplateContext::Field(fields, "UpMaskBtn"), UpMaskBtn);
  ctx.BindRef(TemplateContext::Field(fields, "Grid"), Grid);
  ctx.BindRef(TemplateContext::Field(fields, "Item"), Item);
  ReadPanelButtons<UILanguage>(fields, ctx, kHandlers, Buttons);
}

void UILanguage::Start() { WirePanelButtons<UILanguage>(this, kHandlers, Buttons, UpMaskBtn); }

void UILanguage::OnEnter(const Params& param) {
  (void)param;
  // The fade, the input mask and its one-step wait; then the rows.
  UIGameFail::OpenFade(this, UpMaskBtn.Get());
  // Kept before a tap can change NowLanguage; LoadFailed returns to it.
  shown_language_ = LangController::NowLanguage;
  engine::StartCoroutine(this, InitGrid());
}

void UILanguage::OnExit(const Params& param) {
  SetMask(UpMaskBtn, true);
  UIEffectPanel::OnExit(param);
}

void UILanguage::AddBtnEvent() { SetMask(UpMaskBtn, false); }
void UILanguage::RemoveBtnEvent() { SetMask(UpMaskBtn, true); }

engine::Routine UILanguage::InitGrid() {
  if (Grid) GameObjectSp::DestroyChild(Grid.Get());
  rows_.clear();
  SelectImg = {};
  co_await engine::WaitFixedStep{};
  // Checked after the wait, because either object may have gone during that step.
  if (!Grid || !Item) co_return;
  engine::Handle<UILanguage> self(this);
  for (int i = 0; i < LangController::kLanguageCount; ++i) {
    engine::GameObject* row = engine::Instantiate(Item.Get(), Grid.Get());
    if (auto* label = GameObjectSp::Find<RTLText>(row, "language"))
      label->SetText(LangController::Changelang(LangController::LangName[size_t(i)]));
    engine::GameObject* mark = GameObjectSp::FindGameObject(row, "GetImg");
    if (auto* b = row->GetComponent<engine::Button>()) {
      engine::Handle<engine::GameObject> r(row);
      // The listener holds handles, so a click that arrives after the panel or the row is gone
      // does nothing.
      b->onClick.AddListener([self, i, r] {
        UILanguage* p = self.Get();
        if (p && r && !(p->UpMaskBtn && p->UpMaskBtn->activeInHierarchy())) p->OnClickItem(i, r.Get());
      });
    }
    const bool current = i == LangController::NowLanguage;
    if (mark) mark->SetActive(current);
    if (current) SelectImg = mark;
    row->SetActive(true);
    if (auto* rt = row->GetComponent<engine::RectTransform>()) rt->localScale = {1, 1, 1};
    // One entry is added per pass, in order, so the position in rows_ is the language index that
    // LoadFailed relies on.
    rows_.emplace_back(row);
  }
}

// A null row, or one without "GetImg", leaves nothing marked and SelectImg empty.
void UILanguage::Mark(engine::GameObject* row) {
  if (SelectImg) SelectImg->SetActive(false);
  engine::GameObject* mark = row ? GameObjectSp::FindGameObject(row, "GetImg") : nullptr;
  if (mark) mark->SetActive(true);
  SelectImg = mark;
}

void UILanguage::OnClickItem(int index, engine::GameObject* row) {
  if (index == LangController::NowLanguage) return;
  LangController::NowLanguage = index;
  Mark(row);
}

void UILanguage::OnClickClose() {
  SetService& set = SetService::Instance();
  const int before = set.LanguageType();
  const int wanted = LangController::NowLanguage;
  if (before == wanted) {
    // Nothing changed, so the opener's callback is dropped and cannot run at some later close.
    LangController::SureCall = nullptr;
    UIMananger::Instance().Hide<UILanguage>({});
    return;
  }
  SetMask(UpMaskBtn, true);
  // Stored before the load has succeeded, which is why the failure path needs the earlier value to
  // write back.
  set.SetLanguageType(wanted);
  engine::Handle<UILanguage> self(this);
  LangController::GetLangData(
      wanted,
      [] {
        // Taken out and cleared before it runs, so a SureCall that the callback itself sets is not
        // wiped afterwards.
        auto call = std::move(LangController::SureCall);
        LangController::SureCall = nullptr;
        if (call) call();
        UIMananger::Instance().Hide<UILanguage>({});
      },
      [self, wanted, before] {
        if (UILanguage* p = self.Get()) p->LoadFailed(wanted, before);
      });
}

void UILanguage::LoadFailed(int wanted, int before) {
  // The old table is still loaded: the language it belongs to stays, stored and marked.
  const int kept = shown_language_;
  engine::Log::Error("language table " + LangController::TableAddress(wanted) +
                     " could not be loaded; keeping " + LangController::LangType[size_t(kept)]);
  // The setting returns to its value from before the close, while NowLanguage and the mark return
  // to the language noted on opening.
  SetService::Instance().SetLanguageType(before);
  LangController::NowLanguage = kept;
  // The size check covers a failure that arrives while the rows are not yet built.
  if (size_t(kept) < rows_.size()) Mark(rows_[size_t(kept)].Get());
  SetMask(UpMaskBtn, false);
}

}  // namespace brelm
