#pragma once
// The reveal reel of a tile: a column of random faces of the level scrolls by and stops on the
// tile's own face. It ends one second after that face is shown again past half the scroll, and
// at the latest one second after the whole scroll time, so a tile always comes to rest.
#include <functional>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace brelm {

class GameItemRollAnim : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "GameItemRollAnim";

  engine::Handle<engine::GameObject> Item;
  engine::Handle<engine::RectTransform> ContentRect;
  float AllTime = 3;
  int MaxNum = 20;
  int TargetId = 1001;
  std::vector<int> ShowList;
  std::function<void()> AnimCall;
  bool IsJudge = false;
  engine::Handle<engine::RectTransform> ThisRect;
  engine::Vec3 VLocalScale{1, 1, 1};

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void StartAnim(int faceId, const std::vector<int32_t>& ids, std::function<void()> callback);
  void ExecuteCall();
  // Shows entry `index` of the reel in the entry image.
  void RendererItem(int index, engine::Image* image, engine::RectTransform* rect);
  // Stops the reel without running its callback (the tile went back to the pool).
  void Stop();
  // The entry shown now (-1 before the first).
  int ShownIndex() const { return shown_; }

 private:
  void Show(int index);
  engine::Image* EntryImage() const;
  float scroll_ = 0;
  int shown_ = -1;
  engine::TweenRef scrollTween_;
  engine::TweenRef judgeTween_;
  engine::TweenRef entryTween_;
  uint64_t safety_ = 0;
};

}  // namespace brelm
