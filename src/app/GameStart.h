#pragma once
// The start component of the first scene: keeps the listed objects across scene loads, reads
// the local data key, starts the ad facade and the back-end sign-in (without waiting for it),
// starts the panel manager and, once the panel registry is read, chooses the player's language,
// then switches to the "Loading" scene and removes the splash image.
//
// Template type "GameStart", fields "DontDestroyObj" (references) and "GameIcon" (the splash
// image's object).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "src/data/backend/InitDto.h"

namespace brelm {

class GameStart : public engine::Component, public engine::TemplateFields {
 public:
  static constexpr const char* kName = "GameStart";
  static constexpr const char* kLoadingScene = "Loading";
  static constexpr const char* kStoreName = "Default";
  // The desktop sign-in's stored fake answer.

  std::vector<engine::Handle<engine::GameObject>> DontDestroyObj;
  engine::Handle<engine::GameObject> GameIcon;

  std::string TypeName() const override { return kName; }
  void ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) override;

  // The sign-in answer: opens the data service for a player signed in with code 0 and a user id
  // of 1 or more; anything else (none included) leaves it closed. True when it opened it.
  static bool OnZoltInit(const std::optional<InitDto>& answer);
  // How many times the answer handler opened the data service in this run.
  static int DataServiceOpens() { return data_service_opens_; }

  // The sign-in as the bridge answers it: on a desktop (editor) run the stored fake player
  // (made and stored on the first start, with an id from 10000 to 9999998); on a device run,
  // where no back-end SDK is wired yet, a failed sign-in. Answers on the next frame.
  static void SignIn(const std::string& appId, const std::string& appKey,
                     std::function<void(std::optional<InitDto>)> call, const std::string& store);

 protected:
  void Start() override;

 private:
  engine::Routine start();
  static inline int data_service_opens_ = 0;
};

}  // namespace brelm
