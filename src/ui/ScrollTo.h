#pragma once
// Which end of a recycling list to scroll to.
namespace brelm {

enum class ScrollTo { First = 0, Last = 1 };

}  // namespace brelm
