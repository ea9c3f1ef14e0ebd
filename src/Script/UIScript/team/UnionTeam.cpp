/*
 * Ties the view's buttons to their methods. ReadFields and Wire go by the same handler table, so a
 * button's name and its method are paired in one place. Closing only changes the page's index.
 */
#include "src/Script/UIScript/team/UnionTeam.h"

#include "src/team/UnionController.h"

namespace brelm {
namespace {
constexpr PanelHandler<UnionTeam> kHandlers[] = {
    {"OnClickClose", &UnionTeam::OnClickClose},
    {"OnClickLeave", &UnionTeam::OnClickLeave},
};
}  // namespace

void UnionTeam::ReadFields(const engine::Json& fields, engine::TemplateContext& ctx) {
  UnionView::ReadFields(fields, ctx);
  ReadPanelButtons<UnionTeam>(fields, ctx, kHandlers, Buttons);
}

void UnionTeam::Wire() { WirePanelButtons<UnionTeam>(this, kHandlers, Buttons, {}); }
void UnionTeam::OnClickClose() { UnionController::Instance().SetUnionShowIndex(UnionController::kMassage); }
void UnionTeam::OnClickLeave() { UnionController::Instance().OtherLeaveUnion({}); }

}  // namespace brelm
