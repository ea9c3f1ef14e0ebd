#include "src/app/RecordGray.h"

#include "src/app/DebugUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/ResManager.h"

namespace brelm {

engine::Color RecordGray::GetGrayColor(engine::Color c) {
  float m = (c.r + c.g + c.b) / 3;
  return {m, m, m, 1};
}

namespace {

// Loads the grey material and puts it on the graphic, remembering the graphic's own; `after`
// does what one kind of graphic needs beyond that.
template <class G, class After>
void LoadGrey(RecordGray* rec, G* graphic, const char* key, After after) {
  engine::Handle<RecordGray> self(rec);
  engine::Handle<G> target(graphic);
  ResManager::Instance().Load<UiMaterial>(
      key,
      [self, target, after](std::shared_ptr<const UiMaterial> mat) {
        if (!self || !target || self->NowMaterial) return;
        auto last = std::make_shared<UiMaterial>();
        last->grey = target->grey;
        self->LastMaterial = last;
        self->NowMaterial = mat;
        target->grey = mat->grey;
        after(*self, *target);
      },
      ResLoadType::NONE);
}

// Puts the remembered material back on the graphic greyed before; false when there is none.
template <class G>
bool RestoreGrey(RecordGray* rec, const engine::Handle<G>& held, G* given) {
  if (!held) {
    DebugUtil::LogError("取消置灰失败:" + GameObjectSp::FindParentPath(given ? given->gameObject()
                                                                           : rec->gameObject()));
    return false;
  }
  if (!rec->LastMaterial) return false;
  held->grey = rec->LastMaterial->grey;
  rec->NowMaterial = nullptr;
  return true;
}

}  // namespace

void RecordGray::SetGray(engine::Image* img) {
  if (!ThisImg) ThisImg = img;
  if (NowMaterial) return;
  LoadGrey(this, img, kImageGrey, [](RecordGray&, engine::Image&) {});
}

void RecordGray::SetGray(engine::Text* text) {
  if (!ThisText) ThisText = text;
  if (NowMaterial) return;
  LoadGrey(this, text, kTextGrey, [](RecordGray& self, engine::Text& target) {
    self.LastColor = target.color;
    self.NowColor = GetGrayColor(self.LastColor);
    target.color = self.NowColor;
  });
}

void RecordGray::CancelGray(engine::Image* img) { RestoreGrey(this, ThisImg, img); }

void RecordGray::CancelGray(engine::Text* text) {
  if (RestoreGrey(this, ThisText, text)) ThisText->color = LastColor;
}

}  // namespace brelm
