#pragma once
// Listens to the user events of the skeletal animation on its object: "NextOne".."NextFive"
// switch particle objects on, "AnimOne".."AnimFour" change the playing animation. Houses remove
// the listener from the pieces they load and handle the events themselves.
//
// Template type "AnimEvent", fields "ParticleNextOne".."ParticleNextFive" (objects),
// "ChangeAnimNameOne".."ChangeAnimNameFour", "ChangeAnimLoopOne".."ChangeAnimLoopFour".
#include <array>
#include <string>

#include "engine/assets/template.h"
#include "engine/core/core.h"

namespace brelm {

class AnimEvent : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "AnimEvent";
  static constexpr const char* kNextEvents[5] = {"NextOne", "NextTwo", "NextThree", "NextFour", "NextFive"};
  static constexpr const char* kAnimEvents[4] = {"AnimOne", "AnimTwo", "AnimThree", "AnimFour"};

  std::array<engine::Handle<engine::GameObject>, 5> ParticleNext;
  std::array<std::string, 4> ChangeAnimName;
  std::array<bool, 4> ChangeAnimLoop{};

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEvent(const std::string& name);
  void RemoveEnvet();
  void RefreshBtn();
  bool Listening() const { return listening_; }

 protected:
  void Awake() override;

 private:
  bool listening_ = false;
};

// Writes each user event of the skeletal animation on its object to the log; on "NextOne",
// while IsPlayPartice is set, switches every object of Particles on.
//
// Template type "SceneParticle", fields "IsPlayPartice", "Particles" (objects).
class SceneParticle : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "SceneParticle";
  bool IsPlayPartice = true;
  std::vector<engine::Handle<engine::GameObject>> Particles;

  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override;
  void RemapReferences(const std::function<engine::Object*(const engine::Object*)>& map) override;
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  void OnEvent(const std::string& name);
  void RemoveEvent();
  bool Listening() const { return listening_; }

 protected:
  void Awake() override;

 private:
  bool listening_ = false;
};

// An empty marker the effect templates carry.
class ConnectionSp : public engine::Component {
 public:
  static constexpr const char* kName = "ConnectionSp";
  std::string TypeName() const override { return kName; }
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ConnectionSp>(); }
};

}  // namespace brelm
