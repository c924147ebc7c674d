/*
 * Turns pointer and key input into calls on scene nodes. Touches, hover and the wheel start with a
 * hit test on the stage and then walk the ancestor chain; a touch's record in touches_ carries its
 * target, claimant and gestures from begin to end. Keys go through focused_ and the modal list
 * instead. Nodes are held weakly between events and strongly during a dispatch. Handlers may call
 * back into the router, so several methods empty or look up shared state again around those calls.
 */
#include "app/display/InputRouter.h"

#include <algorithm>

namespace tessaland {

namespace {

InputRouter* activeRouter = nullptr;

// Lists fields in draw order, a parent before its children, which is also the Tab order. A hidden
// node hides its whole subtree from it.
void collectFocusable(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>>& out) {
  if (!node->visible) return;
  if (dynamic_cast<FocusableNode*>(node.get())) out.push_back(node);
  for (const auto& c : node->children()) collectFocusable(c, out);
}

// Child positions from the stage's root down to the node. Of two nodes, the
// one drawn later has the greater path (a child comes after its parent).
std::vector<int> drawPath(const Stage& stage, const Node& node) {
  std::vector<int> path;
  const Node* n = &node;
  // Indices are gathered from the node upwards and reversed at the end. Vectors compare element by
  // element, so {0, 2} < {0, 2, 1} < {0, 3}: a child is in front of its parent, and a later
  // sibling is in front of both.
  for (; n->parent(); n = n->parent()) path.push_back(n->parent()->childIndex(*n));
  const auto& roots = stage.roots();
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (roots[i].get() == n) path.push_back(static_cast<int>(i));
  }
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

std::vector<std::shared_ptr<Node>> ancestorChain(Node& node) {
  std::vector<std::shared_ptr<Node>> chain;
  // Strong references keep the nodes alive even if a handler takes them out of the tree midway.
  for (Node* n = &node; n; n = n->parent()) chain.push_back(n->shared_from_this());
  return chain;
}

InputRouter* InputRouter::active() { return activeRouter; }
void InputRouter::setActive(InputRouter* router) { activeRouter = router; }

InputRouter::InputRouter(Stage& stage, Scheduler& scheduler) : stage_(stage), scheduler_(scheduler) {}

InputRouter::~InputRouter() {
  // The timer's callback captures this, so it must not outlive the router.
  if (blinkTimer_) scheduler_.cancel(blinkTimer_);
  if (activeRouter == this) activeRouter = nullptr;
}

// ----- touches

void InputRouter::pruneBindings() {
  bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(), [](const Binding& b) { return b.node.expired(); }),
                  bindings_.end());
}

std::vector<std::shared_ptr<PanPinchGesture>> InputRouter::gesturesFor(const Node& target) {
  pruneBindings();
  std::vector<std::shared_ptr<PanPinchGesture>> out;
  for (const auto& b : bindings_) {
    const auto node = b.node.lock();
    if (node && node->contains(target)) out.push_back(b.gesture);
  }
  return out;
}

std::shared_ptr<PanPinchGesture> InputRouter::addGesture(const std::shared_ptr<Node>& node) {
  auto g = std::make_shared<PanPinchGesture>();
  bindings_.push_back({node, g});
  return g;
}

void InputRouter::removeGesture(const PanPinchGesture& gesture) {
  bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                 [&](const Binding& b) { return b.gesture.get() == &gesture; }),
                  bindings_.end());
}

void InputRouter::touchBegan(int id, PointF p) {
  // A second begin with the same id first ends the old touch, so its nodes and gestures are not
  // left waiting for an end.
  if (touches_.count(id)) touchEnded(id, p);
  const auto hit = stage_.hitTest(p);
  const auto chain = hit ? ancestorChain(*hit) : std::vector<std::shared_ptr<Node>>{};
  // Runs even when nothing was hit, so a touch on empty stage drops the focus.
  focusFromTouch(chain, p);
  if (!hit) return;
  Touch& touch = touches_[id];
  touch.target = hit;
  touch.last = p;
  dispatch(touch, TouchPhase::Began, id, p);
  // The handlers may have ended or cancelled this touch, so it is looked up again. If a node
  // claimed it at once, the gestures never hear of it.
  const auto it = touches_.find(id);
  if (it == touches_.end() || !it->second.claimant.expired()) return;
  for (const auto& g : gesturesFor(*hit)) {
    it->second.gestures.push_back(g);
    g->touchBegan(id, p);
  }
}

void InputRouter::touchMoved(int id, PointF p) {
  const auto it = touches_.find(id);
  if (it == touches_.end()) return;
  it->second.last = p;
  dispatch(it->second, TouchPhase::Moved, id, p);
  const auto again = touches_.find(id);
  if (again == touches_.end()) return;
  // A copy, since a gesture's callback may change touches_ and with it the list being walked.
  const auto gestures = again->second.gestures;
  for (const auto& w : gestures) {
    if (auto g = w.lock()) g->touchMoved(id, p);
  }
}

void InputRouter::touchEnded(int id, PointF p) {
  const auto it = touches_.find(id);
  if (it == touches_.end()) return;
  // Taken out of the map before any handler runs, so a cancelAllTouches called from one cannot end
  // this touch a second time.
  Touch touch = std::move(it->second);
  touches_.erase(it);
  dispatch(touch, TouchPhase::Ended, id, p);
  for (const auto& w : touch.gestures) {
    if (auto g = w.lock()) g->touchEnded(id, p);
  }
}

void InputRouter::cancelAllTouches() {
  auto all = std::move(touches_);
  touches_.clear();
  for (auto& [id, touch] : all) {
    const auto target = touch.target.lock();
    const auto claimant = touch.claimant.lock();
    Node* receiver = claimant ? claimant.get() : target.get();
    if (receiver) {
      // A claimed touch ends at its claimant alone, since claim() already sent the nodes below it
      // a cancelled end. An unclaimed one bubbles up from the target.
      const auto chain = claimant ? std::vector<std::shared_ptr<Node>>{claimant} : ancestorChain(*receiver);
      TouchEvent e{TouchPhase::Ended, id, touch.last, true, target.get(), nullptr};
      for (const auto& n : chain) {
        e.current = n.get();
        n->handleTouch(e);
        if (e.stopped) break;
      }
    }
    for (const auto& w : touch.gestures) {
      if (auto g = w.lock()) g->touchCancelled(id);
    }
  }
  if (auto g = mousePan_.lock()) g->mousePanEnded({});
  mousePan_.reset();
}

void InputRouter::dispatch(Touch& touch, TouchPhase phase, int id, PointF p) {
  const auto target = touch.target.lock();
  // Once the target is gone nothing is delivered, not even to a living claimant.
  if (!target) return;
  TouchEvent e{phase, id, p, false, target.get(), nullptr};
  if (const auto claimant = touch.claimant.lock()) {
    e.current = claimant.get();
    claimant->handleTouch(e);
    return;
  }
  const auto chain = ancestorChain(*target);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    e.current = chain[i].get();
    chain[i]->handleTouch(e);
    // Claiming redirects the rest of the touch, while stopping only ends the bubbling of this
    // event. On Ended there is no rest to redirect, so a claim then acts like a stop.
    if (e.claimed) {
      if (phase != TouchPhase::Ended) claim(touch, id, p, chain, i);
      return;
    }
    if (e.stopped) return;
  }
}

void InputRouter::claim(Touch& touch, int id, PointF p, const std::vector<std::shared_ptr<Node>>& chain,
                        std::size_t at) {
  touch.claimant = chain[at];
  const auto target = touch.target.lock();
  TouchEvent cancel{TouchPhase::Ended, id, p, true, target.get(), nullptr};
  // Only nodes inside the claimant are cancelled: with a chain of label, row, list and a claim at
  // index 2, label and row get the cancelled end.
  for (std::size_t i = 0; i < at; ++i) {
    cancel.current = chain[i].get();
    chain[i]->handleTouch(cancel);
  }
  for (const auto& w : touch.gestures) {
    if (auto g = w.lock()) g->touchCancelled(id);
  }
  touch.gestures.clear();
}

// ----- pointer

void InputRouter::hover(PointF p) {
  const auto hit = stage_.hitTest(p);
  const auto chain = hit ? ancestorChain(*hit) : std::vector<std::shared_ptr<Node>>{};
  const auto inChain = [](const std::vector<std::shared_ptr<Node>>& c, const Node* n) {
    return std::any_of(c.begin(), c.end(), [&](const auto& x) { return x.get() == n; });
  };
  std::vector<std::shared_ptr<Node>> old;
  for (const auto& w : hoverChain_) {
    if (auto n = w.lock()) old.push_back(n);
  }
  // The new chain is stored before any handler runs. Nodes found in both the old and the new chain
  // get no call, so moving between two children does not make their parent flicker.
  hoverChain_.clear();
  for (const auto& n : chain) hoverChain_.push_back(n);
  for (const auto& n : old) {
    if (!inChain(chain, n.get())) n->handleHover(false);
  }
  // Nodes are entered from the outermost inwards, the reverse of the order in which they are left.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!inChain(old, it->get())) (*it)->handleHover(true);
  }
}

void InputRouter::hoverLeft() {
  const auto old = hoverChain_;
  hoverChain_.clear();
  for (const auto& w : old) {
    if (auto n = w.lock()) n->handleHover(false);
  }
}

void InputRouter::wheel(PointF p, double notches) {
  const auto hit = stage_.hitTest(p);
  if (!hit) return;
  WheelEvent e{p, notches, hit.get()};
  for (const auto& n : ancestorChain(*hit)) {
    if (n->handleWheel(e)) return;
  }
  // The innermost gesture: the one bound nearest the node under the pointer.
  pruneBindings();
  // Walking the nodes outside and the bindings inside makes the nearest node win; among gestures
  // on the same node, the one added first does.
  for (Node* n = hit.get(); n; n = n->parent()) {
    for (const auto& b : bindings_) {
      if (b.node.lock().get() == n) {
        // The copy keeps the gesture alive if its callback removes the binding.
        const auto g = b.gesture;
        g->wheel(p, notches);
        return;
      }
    }
  }
}

void InputRouter::mousePanBegan(PointF p) {
  // Reset first, so if no gesture is found the later moves and end do nothing.
  mousePan_.reset();
  const auto hit = stage_.hitTest(p);
  if (!hit) return;
  pruneBindings();
  for (Node* n = hit.get(); n; n = n->parent()) {
    for (const auto& b : bindings_) {
      if (b.node.lock().get() == n) {
        mousePan_ = b.gesture;
        b.gesture->mousePanBegan(p);
        return;
      }
    }
  }
}

void InputRouter::mousePanMoved(PointF p) {
  if (auto g = mousePan_.lock()) g->mousePanMoved(p);
}

void InputRouter::mousePanEnded(PointF p) {
  if (auto g = mousePan_.lock()) g->mousePanEnded(p);
  mousePan_.reset();
}

// ----- keyboard

FocusableNode* InputRouter::focused() const {
  const auto n = focused_.lock();
  // A field taken off the stage but still alive reads as unfocused here, while focused_ keeps
  // pointing at it until the focus is cleared.
  if (!n || !n->onStage()) return nullptr;
  return dynamic_cast<FocusableNode*>(n.get());
}

void InputRouter::focus(FocusableNode* node) {
  FocusableNode* current = focused();
  // Null is let through even when nothing reads as focused, so a field that left the stage is
  // still told and its timer cancelled.
  if (node == current && node) return;
  const auto previous = focused_.lock();
  // Cleared before the old field is told, so focused() is already null inside its
  // focusChanged(false).
  focused_.reset();
  if (blinkTimer_) {
    scheduler_.cancel(blinkTimer_);
    blinkTimer_ = 0;
  }
  if (auto* p = dynamic_cast<FocusableNode*>(previous.get())) p->focusChanged(false);
  if (!node) {
    // Moving from one field to another reports only true, with the new box; false is sent when no
    // field follows.
    if (previous && onTextInputChanged) onTextInputChanged(false, {});
    return;
  }
  focused_ = node->shared_from_this();
  node->focusChanged(true);
  blinkTimer_ = scheduler_.setInterval(CARET_BLINK_MS, [this] {
    if (FocusableNode* f = focused()) {
      f->caretBlink();
    }
  });
  if (onTextInputChanged) onTextInputChanged(true, node->screenBounds());
}

void InputRouter::clearFocus() { focus(nullptr); }

void InputRouter::focusFromTouch(const std::vector<std::shared_ptr<Node>>& chain, PointF p) {
  for (const auto& n : chain) {
    if (auto* f = dynamic_cast<FocusableNode*>(n.get())) {
      focus(f);
      // Sent even if the field already had the focus, so a repeated touch can move the caret.
      f->focusTouch(p);
      return;
    }
  }
  if (!focused_.expired()) clearFocus();
}

void InputRouter::addModal(const std::shared_ptr<Node>& node, ModalKeys keys) {
  modals_.push_back({node, std::move(keys)});
}

const InputRouter::Modal* InputRouter::frontModalBinding() {
  // Bindings of dead nodes go first, so the lock() below cannot give null.
  modals_.erase(std::remove_if(modals_.begin(), modals_.end(), [](const Modal& m) { return m.node.expired(); }),
                modals_.end());
  const Modal* front = nullptr;
  std::vector<int> frontPath;
  for (const Modal& m : modals_) {
    const auto node = m.node.lock();
    if (!node->visibleOnStage()) continue;
    std::vector<int> path = drawPath(stage_, *node);
    if (!front || path > frontPath) {
      front = &m;
      frontPath = std::move(path);
    }
  }
  return front;
}

Node* InputRouter::frontModal() {
  const Modal* m = frontModalBinding();
  return m ? m->node.lock().get() : nullptr;
}

FocusableNode* InputRouter::typingField() {
  FocusableNode* f = focused();
  if (!f) return nullptr;
  Node* modal = frontModal();
  // A field outside the shown modal node keeps its focus but gets no input.
  return !modal || modal->contains(*f) ? f : nullptr;
}

void InputRouter::moveFocus(bool backwards) {
  std::vector<std::shared_ptr<Node>> all;
  if (Node* modal = frontModal()) {
    collectFocusable(modal->shared_from_this(), all);
  } else {
    for (const auto& r : stage_.roots()) collectFocusable(r, all);
  }
  if (all.empty()) return;
  const auto current = focused_.lock();
  auto it = std::find(all.begin(), all.end(), current);
  // With no focused field in the list, Tab goes to the first one in either direction.
  std::size_t at = it == all.end() ? 0 : static_cast<std::size_t>(it - all.begin());
  // Adding the size first keeps the unsigned index from wrapping below zero: going back from 0
  // among 3 fields gives (0 + 3 - 1) % 3 = 2.
  if (it != all.end()) at = backwards ? (at + all.size() - 1) % all.size() : (at + 1) % all.size();
  focus(dynamic_cast<FocusableNode*>(all[at].get()));
}

bool InputRouter::keyDown(SDL_Keycode key, Uint16 mod) {
  // Tidies up after a field that left the stage while focused, so it hears of the loss and its
  // blink timer stops.
  if (!focused() && !focused_.expired()) clearFocus();
  FocusableNode* f = typingField();
  const bool modal = frontModal() != nullptr;
  if (key == SDLK_TAB && (f || modal)) {
    moveFocus((mod & KMOD_SHIFT) != 0);
    return true;
  }
  // The back key skips the field, so it can reach the modal node or the app while someone is
  // typing.
  if (f && !isBackKey(key)) {
    const auto keep = f->shared_from_this();
    if (f->keyDown(key, mod)) return true;
  }
  // Looked up again: the field's key may have closed or opened one.
  const Modal* front = frontModalBinding();
  if (!front) return false;
  const auto node = front->node.lock();
  // Copied because the handler may add or remove modal bindings, which could destroy the function
  // while it runs.
  const ModalKeys keys = front->keys;
  if (keys) keys(key, mod);
  // Used even when the modal node has no key handler, so keys never pass through to what lies
  // behind it.
  return true;
}

void InputRouter::textInput(const std::string& utf8) {
  if (FocusableNode* f = typingField()) {
    // Holds the field until its handler returns, even if the text makes it go away.
    const auto keep = f->shared_from_this();
    f->textInput(utf8);
  }
}

}  // namespace tessaland
