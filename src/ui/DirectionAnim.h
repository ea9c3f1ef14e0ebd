#pragma once
// The axis of a slide: Up and Down move y, Left and Right move x. The sense of travel comes from
// the two positions, never from the name.
namespace brelm {

enum class DirectionAnim : int { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace brelm
