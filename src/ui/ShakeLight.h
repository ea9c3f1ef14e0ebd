#pragma once
// A jagged lightning line from its own object to a target object, drawn with the line component
// of its object and redrawn every few frames with fresh noise.
//
// Template type "ShakeLight", fields "m_ShakeInternal", "m_MaxLineCount", "m_MaxnoiseRange",
// "target" (object).
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class ShakeLight : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "ShakeLight";
  int m_ShakeInternal = 5;
  int m_MaxLineCount = 30;
  float m_MaxnoiseRange = 1;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void StartLight(engine::GameObject* target);
  void StartLight(bool on);
  void SetShakeframeCount(int n);

  int linePointcount() const { return m_linePointcount; }
  float pointDis() const { return m_pointDis; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Draw();
  int m_shakeframeCount = 1;
  float m_noiseRange = 0.05f;
  int m_linePointcount = 10;
  float m_pointDis = 0.5f;
  engine::Handle<engine::GameObject> m_targetts;
  bool m_isLighting = false;
};

}  // namespace brelm
