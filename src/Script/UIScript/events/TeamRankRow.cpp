/*
 * Fills the shared parts of one ranking row, finding them by name under the row object. SetName
 * goes through SetPlainText, so markup is off before a player's name is written, and then sets the
 * colour.
 */
#include "src/Script/UIScript/events/TeamRankRow.h"

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "src/Script/UIScript/events/EventPanelParts.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"

namespace brelm::team_rank_row {

using namespace event_parts;

void SetRank(engine::GameObject* row, int rank) {
  const bool medal = rank < 3;
  Show(row, "RankIcon", medal);
  Show(row, "RankNum", !medal);
  if (medal)
    SetIcon(row, "RankIcon", PathUtil::Instance().GetRankImgPath(rank));
  else
    SetText(row, "RankNum", std::to_string(rank + 1));
}

void SetOwnRow(engine::GameObject* row, bool own) {
  if (!row) return;
  auto& path = PathUtil::Instance();
  if (auto* bg = row->GetComponent<engine::Image>())
    GameObjectSp::SetSprite(bg, own ? path.GetRankItemBGPath() : path.GetRankItemBGPath2());
  SetIcon(row, "Bg2", own ? path.GetRankItemNumPath() : path.GetRankItemNumPath2());
}

void SetPlainText(engine::GameObject* row, const char* part, const std::string& text) {
  engine::GameObject* o = Part(row, part);
  if (!o) return;
  for (engine::Text* t : o->GetComponentsInChildren<engine::Text>(true)) {
    // Markup goes off before the text is compared, so a row that already holds the right string
    // still stops applying tags.
    t->richText = false;
    if (t->text() != text) t->SetText(text);
  }
}

void SetName(engine::GameObject* row, const std::string& name, bool pass) {
  SetPlainText(row, "Name", name);
  engine::GameObject* o = Part(row, "Name");
  // The colour goes to the one Text on the part, while SetPlainText wrote every Text it found
  // under it.
  if (auto* t = o ? o->GetComponent<engine::Text>() : nullptr)
    GameObjectSp::SetFontColor(t, pass ? kGoldName : kPlainName);
}

}  // namespace brelm::team_rank_row
