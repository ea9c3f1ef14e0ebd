#include "src/app/RecordGray.h"

#include "src/app/DebugUtil.h"
#include "src/app/GameObjectSp.h"
#include "src/app/ResManager.h"

namespace brelm {

engine::Color RecordGray::GetGrayColor(engine::Color c) {
  float m = (c.r + c.g + c.b) / 3;
  return {m, m, m, 1};
}

void RecordGray::SetGray(engine::Image* img) {
  if (!ThisImg) ThisImg = img;
  if (NowMaterial) return;
  engine::Handle<RecordGray> self(this);
  engine::Handle<engine::Image> target(img);
  ResManager::Instance().Load<UiMaterial>(
      kImageGrey,
      [self, target](std::shared_ptr<const UiMaterial> mat) {
        if (!self || !target || self->NowMaterial) return;
        auto last = std::make_shared<UiMaterial>();
        last->grey = target->grey;
        self->LastMaterial = last;
        self->NowMaterial = mat;
        target->grey = mat->grey;
      },
      ResLoadType::NONE);
}

void RecordGray::SetGray(engine::Text* text) {
  if (!ThisText) ThisText = text;
  if (NowMaterial) return;
  engine::Handle<RecordGray> self(this);
  engine::Handle<engine::Text> target(text);
  ResManager::Instance().Load<UiMaterial>(
      kTextGrey,
      [self, target](std::shared_ptr<const UiMaterial> mat) {
        if (!self || !target || self->NowMaterial) return;
        auto last = std::make_shared<UiMaterial>();
        last->grey = target->grey;
        self->LastMaterial = last;
        self->NowMaterial = mat;
        target->grey = mat->grey;
        self->LastColor = target->color;
        self->NowColor = GetGrayColor(self->LastColor);
        target->color = self->NowColor;
      },
      ResLoadType::NONE);
}

void RecordGray::CancelGray(engine::Image* img) {
  if (!ThisImg) {
    DebugUtil::LogError("取消置灰失败:" + GameObjectSp::FindParentPath(img ? img->gameObject()
                                                                           : gameObject()));
    return;
  }
  if (!LastMaterial) return;
  ThisImg->grey = LastMaterial->grey;
  NowMaterial = nullptr;
}

void RecordGray::CancelGray(engine::Text* text) {
  if (!ThisText) {
    DebugUtil::LogError("取消置灰失败:" + GameObjectSp::FindParentPath(text ? text->gameObject()
                                                                           : gameObject()));
    return;
  }
  if (!LastMaterial) return;
  ThisText->grey = LastMaterial->grey;
  ThisText->color = LastColor;
  NowMaterial = nullptr;
}

}  // namespace brelm
