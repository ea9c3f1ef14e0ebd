/*
 * Copies an item's three fields by value, turning an absent name into an empty string.
 */
#include "src/shop/UIRewardClass.h"

namespace brelm {

void UIRewardClass::SetRewardList(const PropsClass& props) {
  RewardList.PropsName = props.PropsName ? *props.PropsName : std::string();
  RewardList.PropsId = props.PropsId;
  RewardList.PropsNum = props.PropsNum;
}

}  // namespace brelm
