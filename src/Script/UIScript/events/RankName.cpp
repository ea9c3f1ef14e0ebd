/*
 * Sets a name label's text and colour, switching rich text off first so that tags in a name show
 * literally.
 */
#include "src/Script/UIScript/events/RankName.h"

#include "src/app/GameObjectSp.h"

namespace brelm {

void RankName::Apply(engine::Text* text, const std::string& name, bool pass) {
  if (!text) return;
  text->richText = false;
  if (text->text() != name) text->SetText(name);
  engine::Color c;
  if (GameObjectSp::ParseHtmlColor(pass ? kGold : kPlain, c)) text->color = c;
}

}  // namespace brelm
