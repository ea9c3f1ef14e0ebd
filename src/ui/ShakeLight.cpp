/*
 * Draws a jagged line between two objects and redraws it at a frame interval. Update runs a
 * countdown and, when it has run out and the light is on, reloads it and calls Draw. Draw divides
 * the distance to the target into steps, shifts the inner points at random in x and y, and hands
 * the list to the line component. The step length is a member and carries over from one draw to
 * the next.
 */
#include "src/ui/ShakeLight.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/effects.h"
#include "src/app/GlobalUtil.h"

namespace brelm {

std::unique_ptr<engine::Component> ShakeLight::Clone() const {
  // The lit flag and the countdown are not copied, so a clone stays dark until StartLight is
  // called on it.
  auto c = std::make_unique<ShakeLight>();
  c->m_ShakeInternal = m_ShakeInternal;
  c->m_MaxLineCount = m_MaxLineCount;
  c->m_MaxnoiseRange = m_MaxnoiseRange;
  c->m_targetts = m_targetts;
  return c;
}

void ShakeLight::RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) {
  if (engine::Object* o = map(m_targetts.Get()))
    m_targetts = engine::Handle<engine::GameObject>(static_cast<engine::GameObject*>(o));
}

void ShakeLight::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  ctx.Read(fields, "m_ShakeInternal", m_ShakeInternal);
  ctx.Read(fields, "m_MaxLineCount", m_MaxLineCount);
  ctx.Read(fields, "m_MaxnoiseRange", m_MaxnoiseRange);
  ctx.BindRef(engine::TemplateContext::Field(fields, "target"), m_targetts);
}

void ShakeLight::Start() {}

void ShakeLight::StartLight(engine::GameObject* target) {
  m_targetts = engine::Handle<engine::GameObject>(target);
  m_isLighting = true;
  // A full interval passes before the first draw towards the new target.
  m_shakeframeCount = m_ShakeInternal;
}

// Keeps the target and the countdown. Switching off only stops the redraws; the points already
// handed to the line are not cleared.
void ShakeLight::StartLight(bool on) { m_isLighting = on; }

void ShakeLight::SetShakeframeCount(int n) {
  m_ShakeInternal = n;
  m_shakeframeCount = n;
}

void ShakeLight::Update() {
  // The countdown also runs while the light is off. An interval of 5 skips five frames and draws
  // on the sixth.
  if (m_shakeframeCount > 0) {
    --m_shakeframeCount;
    return;
  }
  if (!m_isLighting) return;
  m_shakeframeCount = m_ShakeInternal;
  Draw();
}

void ShakeLight::Draw() {
  engine::GameObject* target = m_targetts.Get();
  auto* line = gameObject()->GetComponent<engine::LineRenderer>();
  if (!target || !line) return;
  const engine::Vec3 a = transform()->position();
  const engine::Vec3 b = target->transform()->position();
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  const int n = static_cast<int>(std::ceil(d / m_pointDis));
  m_linePointcount = std::min(m_MaxLineCount, n);
  // Past the limit the steps get longer instead of more numerous: distance 30 at step 0.5 needs
  // 60, so with a limit of 30 the step becomes 1.
  if (n >= m_MaxLineCount) m_pointDis = d / static_cast<float>(m_MaxLineCount);
  engine::Vec3 u{0, 0, 0};
  // With both objects on the same spot the direction stays zero, which avoids a division by zero.
  if (d > 0.00001f) u = {dx / d, dy / d, dz / d};
  // The noise follows the length up to a cap: with the defaults, distance 10 gives 0.5 and
  // distance 40 gives 1 instead of 2.
  const float r = std::min(m_MaxnoiseRange, d * m_noiseRange);
  std::vector<engine::Vec3> points;
  points.reserve(static_cast<size_t>(m_linePointcount) + 1);
  points.push_back(a);
  // Only inner points get noise, so both ends stay on their objects. A count of 20 gives 19 inner
  // points and 21 in all, hence the extra one reserved.
  for (int k = 1; k < m_linePointcount; ++k) {
    const float s = m_pointDis * static_cast<float>(k);
    points.push_back({a.x + u.x * s + GlobalUtil::Range(-r, r), a.y + u.y * s + GlobalUtil::Range(-r, r),
                      a.z + u.z * s});
  }
  // One position only when the target stands on the line's own point.
  if (m_linePointcount > 0) points.push_back(b);
  line->SetPositions(points);
}

}  // namespace brelm
