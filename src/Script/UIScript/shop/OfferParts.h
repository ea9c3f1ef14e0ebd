#pragma once
// What the offer panels share: their labels, discount texts and item slots, and the input mask
// every one of them carries.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/loop/loop.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "src/Script/Config/model/GiftPopClass.h"

namespace brelm::offer {

// The discount fraction as a percentage in the general number format ("50", "65", "12.5")
// followed by `suffix`; "0" + suffix when it is not a number.
std::string DiscountText(const GiftPopClass& row, const char* suffix);
// A fraction as a percentage (single precision) in the general number format + `suffix`.
std::string PercentText(float fraction, const char* suffix);
// The discount fraction itself, 0 when it is not a number.
float Discount(const GiftPopClass& row);
// A home-offer slot: unlimited energy in whole minutes + "m", coins as digits, else "x" + count.
std::string ItemLabel(const PropsClass& item);
// A gift pop-up slot: "+" minutes "m" for unlimited energy, else "x" + the short count.
std::string SlotLabel(const PropsClass& item);
// The item's icon; nothing for a missing image.
void SetIcon(engine::Image* icon, int id);
void SetActive(engine::GameObject* obj, bool on);
void SetLabel(engine::Text* label, const std::string& text);
// The items of a pack (none when the row lists none).
const std::vector<PropsClass>& Items(const GiftPopClass& row);
// Reads a panel parameter holding a pack or a list of packs.
bool AsPack(const std::any& param, GiftPopClass& out);
bool AsPacks(const std::any& param, std::vector<GiftPopClass>& out);
// Gift pop-up slots: slot i of `grid` shows item first + i (its icon, and its label in the
// child "NumText") while there is one, else it is hidden. The first row of `rows` always shows;
// the second unless the slots hold one or two items.
void FillSlots(const std::vector<engine::Handle<engine::GameObject>>& rows,
               const std::vector<engine::Handle<engine::GameObject>>& grid,
               const std::vector<PropsClass>& items, size_t first);
// The one place where a store would take the payment for pack `shopIndex`. This build has no
// store: the pack is recorded as granted and `grant` runs at once, as the shop's rows do.
void Purchase(int shopIndex, const std::function<void()>& grant);
// Hides `mask` after one fixed step, so that the tap that opened a panel cannot press it.
engine::Routine HideMaskSoon(engine::Handle<engine::GameObject> mask);

}  // namespace brelm::offer
