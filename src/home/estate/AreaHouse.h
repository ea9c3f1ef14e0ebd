#pragma once
// One area's house on the estate background: places the bought pieces, plays one bought item's
// unlock with its particle flight to the home area button, and plays the whole build piece
// after piece when the area is finished. Sits on the root of each house model.
//
// Template type "AreaHouse", field "ScaleXY". Children named "moren" are the default look.
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/ui/effects.h"
#include "src/Script/Config/model/AreaCnf.h"

namespace brelm {

class AreaHouse : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "AreaHouse";
  static constexpr const char* kDefaultLook = "moren";
  static constexpr const char* kNextPieceEvent = "next";
  static constexpr const char* kFlightEffect = "Assets/OtherPrefab/AreaLizi/lizimove";
  static constexpr const char* kEndEffect = "Assets/OtherPrefab/AreaLizi/liziend";
  static constexpr float kMinFlight = 0.8f;
  static constexpr float kMaxFlight = 1.4f;
  static constexpr float kHomeShowAfter = 0.4f;
  static constexpr double kBurstSeconds = 1;
  static constexpr double kBuildCallSeconds = 1;
  static constexpr double kBuildCloseSeconds = 2;
  static constexpr int kPathPoints = 30;

  float ScaleXY = 1;
  int SenceIndex = 1;
  int LoadLastIndex = 0;
  std::function<void()> InitCall;
  std::vector<std::string> HouseData;
  int PlayIndex = 0;
  std::vector<engine::Handle<engine::GameObject>> AllPrefab;
  std::function<void()> AllAnimCall;
  std::function<void()> UnlockCall;
  std::function<void()> LiziCall;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void SetComPatible();
  void Init(int n, std::function<void()> call);
  void ShowAll(const std::vector<AreaCnf>& rows);
  void JudgeCall();
  void PlayAllAnim(int n, std::function<void()> call);
  void LoadPrefab(int index);
  void CloseAllAnim();
  void CompleteAllAnim();
  void PlayUnlockArea(int n, const std::string& name, std::function<void()> unlockCall,
                      std::function<void()> liziCall);
  void CompleteUnlockArea();

  // The flight's length: the mean distance of the starts from the control point over 1000,
  // held between 0.8 and 1.4 seconds.
  static float FlightDuration(const std::vector<engine::Vec3>& starts, engine::Vec3 centre);
  // Strips every "(Clone)" from a name.
  static std::string PlainName(std::string name);
  bool Building() const { return building_; }

 private:
  engine::GameObject* Place(const engine::Template& tpl);
  void OnAniAllEvent(const std::string& name);
  void OnCompleteEvent();
  void Advance();
  void FinishBuild();
  void OnUnlockEvent();
  void AddParticleAnim();
  void CreateMoveAnim(engine::Vec3 start, engine::Vec3 centre, engine::Vec3 end, float duration, bool first);
  void CreateMoveEnd();
  void RunUnlockCall();
  void RunLiziCall();
  engine::GameObject* FlightParent() const;

  engine::Handle<engine::SkeletonGraphic> build_anim_;
  engine::Handle<engine::SkeletonGraphic> unlock_anim_;
  std::vector<engine::Handle<engine::ParticleSystem>> particles_;
  bool building_ = false;
  bool waiting_pieces_ = false;
};

}  // namespace brelm
