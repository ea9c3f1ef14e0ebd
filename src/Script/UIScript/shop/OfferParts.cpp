/*
 * Turns pack rows into what the offer panels show. Discounts go from the row's text through
 * Discount to PercentText, item counts become labels, and FillSlots combines icon, label and
 * visibility for a grid of slots. Purchase records a pack before handing it out. The functions
 * keep no state of their own, and missing widgets are skipped in the slot and icon helpers.
 */
#include "src/Script/UIScript/shop/OfferParts.h"

#include <cstdio>
#include <exception>

#include "engine/platform/log.h"
#include "src/app/GameObjectSp.h"
#include "src/app/PathUtil.h"
#include "src/data/service/AchiService.h"
#include "src/ui/ShadowedText.h"

namespace brelm::offer {

float Discount(const GiftPopClass& row) {
  const std::string& d = row.Discount ? *row.Discount : std::string();
  try {
    size_t used = 0;
    const float v = std::stof(d, &used);
    // The whole text must be a number: "0.5" gives 0.5, but "0.5x" stops at 3 of 4 characters and
    // falls through to the error, as does an empty text, where stof throws.
    if (used == d.size()) return v;
  } catch (const std::exception&) {
  }
  engine::Log::Error("offer: the discount \"" + d + "\" is not a number; 0 shown");
  return 0;
}

std::string PercentText(float fraction, const char* suffix) {
  const float percent = fraction * 100.0f;  // single precision: 0.7 reads 70, not 70.0000029
  char buf[32];
  // The %.7g format drops trailing zeros, so 0.5 gives "50" and 0.125 gives "12.5".
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(percent));
  return std::string(buf) + suffix;
}

std::string DiscountText(const GiftPopClass& row, const char* suffix) {
  return PercentText(Discount(row), suffix);
}

std::string ItemLabel(const PropsClass& item) {
  // Integer division drops a part minute: 1800 reads "30m", 1830 as well.
  if (item.PropsId == 10005) return std::to_string(item.PropsNum / 60) + "m";
  if (item.PropsId == 10000) return std::to_string(item.PropsNum);
  return "x" + std::to_string(item.PropsNum);
}

std::string SlotLabel(const PropsClass& item) {
  if (item.PropsId == 10005) return "+" + std::to_string(item.PropsNum / 60) + "m";
  return "x" + GameObjectSp::ConversionUnit(item.PropsNum);
}

void SetIcon(engine::Image* icon, int id) {
  if (icon) GameObjectSp::SetSprite(icon, PathUtil::Instance().GetPropsIcon(id));
}

void SetActive(engine::GameObject* obj, bool on) {
  if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

void SetLabel(engine::Text* label, const std::string& text) {
  SetShadowedText(label, text);
}

const std::vector<PropsClass>& Items(const GiftPopClass& row) {
  // The shared empty list lets a reference be returned for a row without items; otherwise the
  // reference points into `row`, which must outlive it.
  static const std::vector<PropsClass> none;
  return row.PropsClass ? *row.PropsClass : none;
}

bool AsPack(const std::any& param, GiftPopClass& out) {
  // The pointer form of any_cast gives null for another type instead of throwing, and `out` then
  // stays untouched.
  if (auto* v = std::any_cast<GiftPopClass>(&param)) return out = *v, true;
  return false;
}

bool AsPacks(const std::any& param, std::vector<GiftPopClass>& out) {
  if (auto* v = std::any_cast<std::vector<GiftPopClass>>(&param)) return out = *v, true;
  return false;
}

void FillSlots(const std::vector<engine::Handle<engine::GameObject>>& rows,
               const std::vector<engine::Handle<engine::GameObject>>& grid,
               const std::vector<PropsClass>& items, size_t first) {
  const size_t used = items.size() > first ? items.size() - first : 0;
  if (!rows.empty()) SetActive(rows[0].Get(), true);
  if (rows.size() > 1) SetActive(rows[1].Get(), used != 1 && used != 2);
  for (size_t i = 0; i < grid.size(); ++i) {
    engine::GameObject* slot = grid[i].Get();
    if (!slot) continue;
    // With 7 items and first = 2, used is 5, yet only slots 0 to 3 fill, with items 2 to 5.
    const bool on = i < 4 && i < used;
    SetActive(slot, on);
    if (!on) continue;
    const PropsClass& item = items[first + i];
    SetIcon(slot->GetComponent<engine::Image>(), item.PropsId);
    if (engine::GameObject* num = slot->Find("NumText"))
      SetLabel(num->GetComponent<engine::Text>(), SlotLabel(item));
  }
}

void Purchase(int shopIndex, const std::function<void()>& grant) {
  // Recorded before the grant: the reward pop-up it opens may close the panel at once.
  AchiService::Instance().AddBuyIndexRecord(shopIndex);
  if (grant) grant();
}

engine::Routine HideMaskSoon(engine::Handle<engine::GameObject> mask) {
  co_await engine::WaitFixedStep{};
  if (mask) mask->SetActive(false);
}

}  // namespace brelm::offer
