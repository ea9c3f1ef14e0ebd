#pragma once
// Registers the component types of the recycling lists and the paged swipe view for templates:
// "VirtualScroll", "VirScroll", "CustomScrollRect", "ScrollRectOver", "SrcollRectUpdata",
// "ScrollItemBtn", "ScrollUpItem", "ScrollItemUpdata" and "ItemWHSet". Idempotent; the game's
// boot calls it once.
namespace brelm {

void RegisterListTypes();

}  // namespace brelm
