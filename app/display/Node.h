#pragma once
// The scene graph. Every picture the app shows is a tree of nodes under the
// stage's three roots; a node carries a transform (pivot, position, scale,
// rotation), an opacity, a visibility and its children, drawn back to front
// and hit-tested front to back.
//
// Nodes are shared objects: parents own their children, and anything else
// (tweens, captured touches) holds them weakly, so removing a node from the
// tree is always safe. Make them with std::make_shared.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/display/Geometry.h"
#include "app/display/TouchEvent.h"

namespace tessaland {

class RenderContext;

class Node : public std::enable_shared_from_this<Node> {
 public:
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // The kind of node as the scene dump names it ("Image", "Button", a screen's class).
  virtual std::string typeName() const = 0;

  std::string name;
  // Local space: the pivot lands on (x, y) of the parent; scale and rotation
  // (radians, clockwise) turn about the pivot.
  double x = 0;
  double y = 0;
  double pivotX = 0;
  double pivotY = 0;
  double scaleX = 1;
  double scaleY = 1;
  double rotation = 0;
  // Multiplies down the tree; at 0 nothing is drawn, but the node can still
  // be hit (a transparent cover still catches touches).
  double alpha = 1;
  // Invisible nodes are neither drawn nor hit and are left out of their
  // parent's bounds.
  bool visible = true;
  // False: neither this node nor anything below it can be hit.
  bool touchable = true;
  // In local space: what lies outside is neither drawn nor hit.
  std::optional<RectF> clipRect;

  void setPosition(double px, double py) {
    x = px;
    y = py;
  }
  void setScale(double s) { scaleX = scaleY = s; }
  void setPivot(double px, double py) {
    pivotX = px;
    pivotY = py;
  }

  // ----- the tree
  Node* parent() const { return parent_; }
  const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  Node& childAt(std::size_t index) const { return *children_.at(index); }

  // Adds on top (in front). A child that has a parent is moved; adding to a
  // node on the stage tells the child's subtree it has reached the stage.
  template <class T>
  T& addChild(std::shared_ptr<T> child) {
    T& ref = *child;
    insertChild(std::move(child), children_.size());
    return ref;
  }
  template <class T>
  T& addChildAt(std::shared_ptr<T> child, std::size_t index) {
    T& ref = *child;
    insertChild(std::move(child), index);
    return ref;
  }
  // The removed child (so the caller may keep it), or null when it is not a child.
  std::shared_ptr<Node> removeChild(const Node& child);
  std::shared_ptr<Node> removeChildAt(std::size_t index);
  void removeChildren();
  std::shared_ptr<Node> removeFromParent();
  // -1 when `child` is not a child of this node.
  int childIndex(const Node& child) const;
  void setChildIndex(const Node& child, std::size_t index);
  // True for this node itself and for every node below it.
  bool contains(const Node& node) const;
  // The first direct child of that name, or null.
  Node* childByName(const std::string& childName) const;
  // The first node of that name in depth-first order, this node included.
  Node* findByName(const std::string& nodeName);

  // Whether the node hangs below one of the stage's roots.
  bool onStage() const;
  // On the stage, and it and every ancestor visible.
  bool visibleOnStage() const;

  // ----- space
  Affine localTransform() const;
  // Local space to the stage (or to the topmost ancestor when off the stage).
  Affine worldTransform() const;
  // Local space to `space`'s local space; null means the stage.
  Affine transformTo(const Node* space) const;
  PointF localToGlobal(PointF p) const { return worldTransform().apply(p); }
  PointF globalToLocal(PointF p) const { return worldTransform().inverted().apply(p); }
  // The box around the node's own content and its visible children, in
  // `space` (null: stage pixels). A node with nothing to show is the
  // zero-sized box at its origin.
  RectF bounds(const Node* space = nullptr) const;
  RectF screenBounds() const { return bounds(nullptr); }
  // The node's own content in local space (a picture's rectangle); none for groups.
  virtual std::optional<RectF> contentBounds() const { return std::nullopt; }

  // ----- input
  // The front-most touchable node under the stage point, among this node and
  // its subtree. parentWorld carries the parent's local space to the stage.
  std::shared_ptr<Node> hitTest(PointF stagePoint, const Affine& parentWorld);
  std::shared_ptr<Node> hitTest(PointF stagePoint);

  // Handlers; an event starts at the node hit when the touch began and
  // bubbles up its ancestors until one stops it.
  std::function<void(TouchEvent&)> onTouchBegan;
  std::function<void(TouchEvent&)> onTouchMoved;
  std::function<void(TouchEvent&)> onTouchEnded;
  // The mouse pointer came over (true) or left (false) this node or its subtree.
  std::function<void(bool)> onHover;
  // Return true to consume the wheel; otherwise it goes on up and then to the gestures.
  std::function<bool(WheelEvent&)> onWheel;

  // What the input router calls; widgets override and usually call these
  // bases too so that handlers set from outside still run.
  virtual void handleTouch(TouchEvent& e);
  virtual void handleHover(bool over);
  virtual bool handleWheel(WheelEvent& e);

  // ----- drawing and inspection
  // Draws the node and its subtree; parentWorld maps the parent's space to the stage.
  void draw(RenderContext& ctx, const Affine& parentWorld, double parentAlpha) const;
  // name, type, visible, alpha, bounds (stage pixels), text when it has one, children.
  nlohmann::ordered_json dump() const;
  // The text the node shows, for the dump.
  virtual std::optional<std::string> dumpText() const { return std::nullopt; }

 protected:
  Node() = default;
  // Paints the node's own content; world maps local space to the stage.
  virtual void drawContent(RenderContext& /*ctx*/, const Affine& /*world*/, double /*alpha*/) const {}
  virtual bool hitsContent(PointF local) const;
  // Fired top-down when the subtree joins or leaves the stage (before it is detached).
  virtual void addedToStage() {}
  virtual void removedFromStage() {}
  // Extra fields for the dump (an image's texture name).
  virtual void dumpFields(nlohmann::ordered_json& /*out*/) const {}

 private:
  friend class Stage;
  void insertChild(std::shared_ptr<Node> child, std::size_t index);
  void notifyStage(bool added);
  std::optional<RectF> boundsFrom(const Affine& toSpace) const;

  Node* parent_ = nullptr;
  std::vector<std::shared_ptr<Node>> children_;
  bool stageRoot_ = false;
};

// A plain group.
class Container : public Node {
 public:
  Container() = default;
  explicit Container(std::string nodeName) { name = std::move(nodeName); }
  std::string typeName() const override { return "Container"; }
};

}  // namespace tessaland
