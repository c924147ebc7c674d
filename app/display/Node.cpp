/*
 * Keeps a tree of nodes and walks it to place, measure, hit-test, draw and dump them. A parent's
 * list owns its children while each child points back through a raw parent_, so both ends must
 * change together. Bounds, hit tests and drawing pass a transform down and multiply it by each
 * local one. Being on the stage is not stored per node but read from stageRoot_ at the top of the
 * parent chain, so the stage hooks run while the link is in place: after attaching and before
 * detaching.
 */
#include "app/display/Node.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/display/RenderContext.h"

namespace tessaland {

namespace {

// Two decimals: -0.004 rounds to negative zero, which compares equal to 0 and is returned as plain
// 0.
double round2(double v) {
  const double r = std::round(v * 100) / 100;
  return r == 0 ? 0 : r;  // no "-0" in dumps
}

}  // namespace

PointF TouchEvent::localTo(const Node& node) const { return node.globalToLocal(stage); }

// A child may outlive its parent when something else shares it, and its raw parent_ would then
// dangle.
Node::~Node() {
  for (auto& c : children_) c->parent_ = nullptr;
}

void Node::insertChild(std::shared_ptr<Node> child, std::size_t index) {
  if (!child) throw std::invalid_argument("Node::addChild: null child");
  // A cycle would make the walks up parent_ endless and keep the nodes' shared ownership from ever
  // reaching zero.
  if (child.get() == this || child->contains(*this)) {
    throw std::invalid_argument("Node::addChild: a node cannot hold itself or an ancestor");
  }
  // A move within the same parent is only a reorder, so no stage hooks run.
  if (child->parent_ == this) {
    setChildIndex(*child, index);
    return;
  }
  if (child->parent_) child->parent_->removeChild(*child);
  // Clamped after the old parent has let go, because the hooks run by that removal may have
  // changed this list.
  index = std::min(index, children_.size());
  child->parent_ = this;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  if (onStage()) child->notifyStage(true);
}

std::shared_ptr<Node> Node::removeChild(const Node& child) {
  const int at = childIndex(child);
  if (at < 0) return nullptr;
  return removeChildAt(static_cast<std::size_t>(at));
}

std::shared_ptr<Node> Node::removeChildAt(std::size_t index) {
  if (index >= children_.size()) return nullptr;
  // This share keeps the child alive through its hooks and after the erase, even if the list held
  // the last one.
  std::shared_ptr<Node> child = children_[index];
  if (onStage()) child->notifyStage(false);
  // The stage handlers may have moved things around; find the child again.
  const auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return child;
  children_.erase(it);
  child->parent_ = nullptr;
  return child;
}

void Node::removeChildren() {
  while (!children_.empty()) removeChildAt(children_.size() - 1);
}

std::shared_ptr<Node> Node::removeFromParent() {
  if (!parent_) return nullptr;
  return parent_->removeChild(*this);
}

int Node::childIndex(const Node& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &child) return static_cast<int>(i);
  }
  return -1;
}

void Node::setChildIndex(const Node& child, std::size_t index) {
  const int at = childIndex(child);
  if (at < 0) return;
  std::shared_ptr<Node> keep = children_[static_cast<std::size_t>(at)];
  // The index counts positions after this erase: moving A to 2 in [A, B, C] leaves [B, C] and ends
  // as [B, C, A].
  children_.erase(children_.begin() + at);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
}

bool Node::contains(const Node& node) const {
  for (const Node* n = &node; n; n = n->parent_) {
    if (n == this) return true;
  }
  return false;
}

Node* Node::childByName(const std::string& childName) const {
  for (const auto& c : children_) {
    if (c->name == childName) return c.get();
  }
  return nullptr;
}

Node* Node::findByName(const std::string& nodeName) {
  if (name == nodeName) return this;
  for (const auto& c : children_) {
    if (Node* found = c->findByName(nodeName)) return found;
  }
  return nullptr;
}

bool Node::onStage() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->stageRoot_;
}

// The walk ends at the stage root, whose own visible flag is tested first; a chain that runs out
// without meeting a root is off the stage.
bool Node::visibleOnStage() const {
  const Node* n = this;
  for (; n; n = n->parent_) {
    if (!n->visible) return false;
    if (n->stageRoot_) return true;
  }
  return false;
}

void Node::notifyStage(bool added) {
  // The children as they were before the hook: one the hook adds is told by
  // addChild itself, and one it removes is no longer ours.
  const auto kids = children_;
  if (added) {
    addedToStage();
  } else {
    removedFromStage();
  }
  for (const auto& c : kids) {
    if (c->parent_ == this) c->notifyStage(added);
  }
}

Affine Node::localTransform() const {
  // Applied from right to left: pivot to the origin, scale, rotate, then move to (x, y). With x =
  // 100, pivotX = 20, scaleX = 2 and no rotation, local 30 becomes (30 - 20) * 2 + 100 = 120.
  return Affine::translation(x, y) * Affine::rotation(rotation) * Affine::scaling(scaleX, scaleY) *
         Affine::translation(-pivotX, -pivotY);
}

Affine Node::worldTransform() const {
  Affine m = localTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Affine Node::transformTo(const Node* space) const {
  if (!space) return worldTransform();
  if (space == this) return {};
  // Straight up the chain when `space` is an ancestor: no inversion error.
  Affine m = localTransform();
  for (const Node* p = parent_; p; p = p->parent_) {
    if (p == space) return m;
    m = p->localTransform() * m;
  }
  // For a space in another branch the way leads up to the common top and back down through the
  // inverse.
  return space->worldTransform().inverted() * worldTransform();
}

// toSpace maps this node's local space, so its own transform is already included. The clip comes
// last and therefore trims the children too. Only children are tested for visible: an invisible
// node asked directly still reports its box.
std::optional<RectF> Node::boundsFrom(const Affine& toSpace) const {
  std::optional<RectF> out;
  if (const auto own = contentBounds()) out = toSpace.mapRect(*own);
  for (const auto& c : children_) {
    if (!c->visible) continue;
    const auto b = c->boundsFrom(toSpace * c->localTransform());
    if (b) out = out ? out->united(*b) : *b;
  }
  if (out && clipRect) out = out->intersected(toSpace.mapRect(*clipRect));
  return out;
}

RectF Node::bounds(const Node* space) const {
  const Affine m = transformTo(space);
  if (auto b = boundsFrom(m)) return *b;
  const PointF o = m.apply({0, 0});
  return {o.x, o.y, 0, 0};
}

bool Node::hitsContent(PointF local) const {
  const auto b = contentBounds();
  return b && b->contains(local);
}

std::shared_ptr<Node> Node::hitTest(PointF stagePoint, const Affine& parentWorld) {
  if (!visible || !touchable) return nullptr;
  const Affine world = parentWorld * localTransform();
  // A scale of 0 on either axis flattens the node, and such a transform has no inverse to bring
  // the point into local space.
  if (world.determinant() == 0) return nullptr;
  const PointF local = world.inverted().apply(stagePoint);
  if (clipRect && !clipRect->contains(local)) return nullptr;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    // Held for the call: a child's hit test must not outlive the child.
    const std::shared_ptr<Node> child = *it;
    if (auto hit = child->hitTest(stagePoint, world)) return hit;
  }
  // Tested after the children because they are drawn over this content. shared_from_this needs the
  // node to be owned by a shared_ptr.
  if (hitsContent(local)) return shared_from_this();
  return nullptr;
}

// Ancestors supply only their transform here; their visible, touchable and clipRect are not
// consulted.
std::shared_ptr<Node> Node::hitTest(PointF stagePoint) {
  const Affine parentWorld = parent_ ? parent_->worldTransform() : Affine{};
  return hitTest(stagePoint, parentWorld);
}

void Node::handleTouch(TouchEvent& e) {
  // Any phase other than Began and Moved goes to onTouchEnded.
  const auto& handler = e.phase == TouchPhase::Began  ? onTouchBegan
                        : e.phase == TouchPhase::Moved ? onTouchMoved
                                                       : onTouchEnded;
  if (handler) {
    // A copy, so a handler may replace itself.
    const auto h = handler;
    h(e);
  }
}

void Node::handleHover(bool over) {
  if (onHover) {
    const auto h = onHover;
    h(over);
  }
}

bool Node::handleWheel(WheelEvent& e) {
  if (!onWheel) return false;
  const auto h = onWheel;
  return h(e);
}

void Node::draw(RenderContext& ctx, const Affine& parentWorld, double parentAlpha) const {
  if (!visible) return;
  // Opacity multiplies, so 0.5 inside 0.5 draws at 0.25, and a product of 0 lets the whole subtree
  // be skipped.
  const double a = parentAlpha * alpha;
  if (a <= 0) return;
  const Affine world = parentWorld * localTransform();
  if (clipRect) {
    ctx.pushClip(world.mapRect(*clipRect));
    if (ctx.clipIsEmpty()) {
      // The early return needs its own pop, or the clip would stay in force for the nodes drawn
      // next.
      ctx.popClip();
      return;
    }
  }
  drawContent(ctx, world, a);
  for (const auto& c : children_) c->draw(ctx, world, a);
  if (clipRect) ctx.popClip();
}

// Invisible nodes are dumped as well. The ordered JSON keeps insertion order, so fields added by
// dumpFields stand between the common ones and children.
nlohmann::ordered_json Node::dump() const {
  nlohmann::ordered_json out;
  out["name"] = name;
  out["type"] = typeName();
  out["visible"] = visible;
  out["alpha"] = round2(alpha);
  const RectF b = screenBounds();
  out["bounds"] = {round2(b.x), round2(b.y), round2(b.width), round2(b.height)};
  if (auto t = dumpText()) out["text"] = *t;
  dumpFields(out);
  nlohmann::ordered_json kids = nlohmann::ordered_json::array();
  for (const auto& c : children_) kids.push_back(c->dump());
  out["children"] = std::move(kids);
  return out;
}

}  // namespace tessaland
