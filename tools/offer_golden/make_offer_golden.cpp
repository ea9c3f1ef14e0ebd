// Writes the offer pop-ups' expected images, one per panel and language (zh, en, ar), into a
// folder for review before they are committed to tests/golden/offers/:
//   brelm_make_offer_golden OUT_DIR
#include <string>
#include <vector>

#include "tools/offer_golden/offer_shots.h"
#include "tools/shots/child_shot.h"

int main(int argc, char** argv) {
  if (argc != 2) return brelm::PrintUsage(argv[0], "OUT_DIR");
  struct Shot {
    brelm::OfferShot shot;
    std::string language;
    std::string name;
  };
  std::vector<Shot> shots;
  for (const auto& s : brelm::OfferShots())
    for (const auto& [language, suffix] : brelm::OfferLanguages())
      shots.push_back({s, language, s.name + "_" + suffix});
  return brelm::WriteShots(argv[1], "offer", shots, [](const Shot& s, const std::string& work) {
    brelm::OfferShot named = s.shot;
    named.name = s.name;
    return brelm::RenderOfferShot(named, work, s.language);
  });
}
