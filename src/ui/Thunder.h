#pragma once
// A lightning or arc line between the two end points its line component was laid out with: an
// arc that swells over 1 / _Speed seconds and snaps back, a sine wave that jumps to a new shift
// at each reset, and random jitter. Runs on its own once its object is active.
//
// Template type "Thunder", fields as named below.
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class Thunder : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "Thunder";
  static constexpr float kPi = 3.14f;

  int PosSize = 10;
  bool useArcing = true, useSine = true, useWiggle = true;
  bool X = false, Y = true, Z = false;
  float _ArcingPowParam1 = 0.1f, _SineScaleX = 1, _SineScaleY = 10, _CenterOffset = 0, _Adjust = 0;
  float _RandomSize = 1, _Speed = 1;

  std::vector<engine::Vec3> posList;
  engine::Vec3 startPos{}, endPos{};
  float fps = 0;
  float sineRandom = 0;
  int NowPosSize = 0;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void LerpPos();
  float Arcing(float i) const;
  float Sine(float i) const;
  float Wiggle(int index) const;
  void SetLinePosition(const std::vector<engine::Vec3>& points);
  // One frame of drawing after `dt` seconds.
  void Step(double dt);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace brelm
