/*
 * Draws a straight row of points that is bent anew each frame. Start takes the two ends from the
 * line itself, LerpPos keeps the undisturbed points in posList, and Step adds the enabled effects
 * to a copy, so offsets do not build up from frame to frame. Despite its name, fps is a phase that
 * climbs from 0 to 1; it scales the arc, and its reset picks the next sine shift.
 */
#include "src/ui/Thunder.h"

#include <cmath>

#include "engine/loop/loop.h"
#include "engine/ui/effects.h"
#include "src/app/GlobalUtil.h"

namespace brelm {

// Only the settings are copied; the copy finds its own ends and points in Start.
std::unique_ptr<engine::Component> Thunder::Clone() const {
  auto c = std::make_unique<Thunder>();
  c->PosSize = PosSize;
  c->useArcing = useArcing, c->useSine = useSine, c->useWiggle = useWiggle;
  c->X = X, c->Y = Y, c->Z = Z;
  c->_ArcingPowParam1 = _ArcingPowParam1, c->_SineScaleX = _SineScaleX, c->_SineScaleY = _SineScaleY;
  c->_CenterOffset = _CenterOffset, c->_Adjust = _Adjust, c->_RandomSize = _RandomSize, c->_Speed = _Speed;
  return c;
}

void Thunder::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "PosSize", PosSize);
  ctx.Read(fields, "useArcing", useArcing);
  ctx.Read(fields, "useSine", useSine);
  ctx.Read(fields, "useWiggle", useWiggle);
  ctx.Read(fields, "X", X);
  ctx.Read(fields, "Y", Y);
  ctx.Read(fields, "Z", Z);
  ctx.Read(fields, "_ArcingPowParam1", _ArcingPowParam1);
  ctx.Read(fields, "_SineScaleX", _SineScaleX);
  ctx.Read(fields, "_SineScaleY", _SineScaleY);
  ctx.Read(fields, "_CenterOffset", _CenterOffset);
  ctx.Read(fields, "_Adjust", _Adjust);
  ctx.Read(fields, "_RandomSize", _RandomSize);
  ctx.Read(fields, "_Speed", _Speed);
}

void Thunder::Start() {
  if (auto* line = gameObject()->GetComponent<engine::LineRenderer>(); line && line->positionCount() >= 2) {
    startPos = line->GetPosition(0);
    endPos = line->GetPosition(1);
  }
  LerpPos();
}

void Thunder::LerpPos() {
  // The points are rebuilt only when PosSize changes, so new values in startPos or endPos have no
  // effect by themselves.
  if (PosSize == NowPosSize) return;
  NowPosSize = PosSize;
  // The list never shrinks; the last point stops one step short of the end.
  for (int i = 0; i < PosSize; ++i) {
    // With PosSize 10, t runs from 0 to 0.9.
    const float t = float(i) / float(PosSize);
    const engine::Vec3 p{startPos.x + (endPos.x - startPos.x) * t, startPos.y + (endPos.y - startPos.y) * t,
                         startPos.z + (endPos.z - startPos.z) * t};
    if (size_t(i) < posList.size())
      posList[size_t(i)] = p;
    else
      posList.push_back(p);
  }
}

// A parabola around the middle index. With the defaults and 10 points, i = 0 gives k = 0.1 * -5 =
// -0.5 and a result of 0.1 * 0.25 = 0.025, while i = 5 gives 0.
float Thunder::Arcing(float i) const {
  const float n = float(posList.size());
  const float P = _ArcingPowParam1;
  const float k = P * (_CenterOffset + i - n / 2);
  return _Adjust + P * k * k;
}

// _SineScaleX is the number of waves over the whole list, and sineRandom shifts them by points.
// The division needs a non-empty list, which Step's loop ensures.
float Thunder::Sine(float i) const {
  const float n = float(posList.size());
  return _SineScaleY * std::sin(_SineScaleX * 2 * kPi * (i + sineRandom) / n);
}

float Thunder::Wiggle(int) const { return _RandomSize * float(GlobalUtil::Range(0, 10)); }

void Thunder::SetLinePosition(const std::vector<engine::Vec3>& points) {
  if (auto* line = gameObject()->GetComponent<engine::LineRenderer>()) line->SetPositions(points);
}

void Thunder::Step(double dt) {
  LerpPos();
  const int n = int(posList.size());
  fps += float(dt) * _Speed;
  if (fps >= 1) {
    // Drawn in tenths of a point, so the shift can fall between two points.
    sineRandom = n > 0 ? float(GlobalUtil::Range(0, 10 * n)) / 10 : 0;
    fps = 0;
  }
  std::vector<engine::Vec3> out(posList.begin(), posList.end());
  for (int i = 0; i < n; ++i) {
    engine::Vec3& p = out[size_t(i)];
    auto add = [&](float v) {
      if (X) p.x += v;
      if (Y) p.y += v;
      if (Z) p.z += v;
    };
    if (useArcing) add(Arcing(float(i)) * fps);
    // The sine and the jitter leave both end points alone; the arc moves them too.
    const bool inner = i > 0 && i < n - 1;
    if (useSine && inner) add(Sine(float(i)));
    if (useWiggle && inner) {
      // Drawn afresh for every axis.
      if (X) p.x += Wiggle(i);
      if (Y) p.y += Wiggle(i);
      if (Z) p.z += Wiggle(i);
    }
  }
  SetLinePosition(out);
}

void Thunder::Update() { Step(engine::Time::deltaTime()); }

}  // namespace brelm
