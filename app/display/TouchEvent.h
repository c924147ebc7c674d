#pragma once
// What a node's touch, hover and wheel handlers receive. Positions are stage
// pixels; localTo converts them into a node's own space.

#include "app/display/Geometry.h"

namespace tessaland {

class Node;

enum class TouchPhase { Began, Moved, Ended };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  // 0 is the mouse's left button; fingers count from 1.
  int touchId = 0;
  PointF stage;
  // Set on the Ended event sent to the nodes that lost the touch to a claim.
  bool cancelled = false;
  // The node hit when the touch began, and the node whose handler runs now.
  Node* target = nullptr;
  Node* current = nullptr;

  // The event goes no further up the tree.
  void stopPropagation() { stopped = true; }
  // The current node takes the touch for itself: the nodes below it get a
  // cancelled Ended, gestures let go of it, and every later event of the
  // touch goes to this node alone. A scroll list claims a touch once it drags.
  void claim() { claimed = true; }

  PointF localTo(const Node& node) const;

  bool stopped = false;
  bool claimed = false;
};

struct WheelEvent {
  PointF stage;
  // Positive turns away from the user (zoom in, scroll up); fractional for
  // precise wheels and touch pads.
  double notches = 0;
  Node* target = nullptr;
};

}  // namespace tessaland
