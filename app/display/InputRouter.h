#pragma once
// Delivers touches, hover, the wheel and the keyboard to the scene graph.
//
// A touch belongs to the node hit where it began: its moves and its end go to
// that node and bubble up its ancestors, wherever the finger goes. A node may
// claim a touch (a scroll list that starts to drag): the nodes below it get a
// cancelled end and the gestures let go. Gestures bound to a node are fed
// every touch that begins on that node or inside it, alongside the handlers.
//
// Keys go to the front-most modal node that shows (an alert, a dialog): a
// focused field inside it first, then the node's own key handler; nothing
// drawn behind it sees a key or typed text while it shows.

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/display/FocusableNode.h"
#include "app/display/PanPinchGesture.h"
#include "app/display/Stage.h"
#include "core/util/Scheduler.h"

namespace tessaland {

class InputRouter {
 public:
  static constexpr std::int64_t CARET_BLINK_MS = 530;

  InputRouter(Stage& stage, Scheduler& scheduler);
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  // The router of the running app, for widgets that take the focus themselves.
  static InputRouter* active();
  static void setActive(InputRouter* router);

  void touchBegan(int id, PointF p);
  void touchMoved(int id, PointF p);
  void touchEnded(int id, PointF p);
  // Ends every touch as cancelled (the window lost the pointer or the app went away).
  void cancelAllTouches();
  std::size_t activeTouches() const { return touches_.size(); }

  // The mouse moved with no button held.
  void hover(PointF p);
  void hoverLeft();
  // Nodes under the pointer see it first; unconsumed, it pinches the innermost gesture there.
  void wheel(PointF p, double notches);
  // A right or middle mouse drag: pans the innermost gesture where it began.
  void mousePanBegan(PointF p);
  void mousePanMoved(PointF p);
  void mousePanEnded(PointF p);

  // A pan-and-pinch recogniser fed from touches on `node`; it stops when the node goes.
  std::shared_ptr<PanPinchGesture> addGesture(const std::shared_ptr<Node>& node);
  void removeGesture(const PanPinchGesture& gesture);

  // ----- keyboard
  using ModalKeys = std::function<void(SDL_Keycode key, Uint16 mod)>;
  // While `node` shows (it and its ancestors visible on the stage) and no
  // other shown modal node is drawn in front of it, it takes every key. The
  // binding ends with the node; `keys` must not own it.
  void addModal(const std::shared_ptr<Node>& node, ModalKeys keys);
  // The front-most modal node that shows, or null.
  Node* frontModal();

  void focus(FocusableNode* node);
  void clearFocus();
  FocusableNode* focused() const;
  // True when the key was used: by the focused field (never the back key),
  // or by the front-most modal node, which uses every key. Tab moves the
  // focus on, within that node while one shows.
  bool keyDown(SDL_Keycode key, Uint16 mod);
  void textInput(const std::string& utf8);
  static bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }
  // Told when a field takes the focus (with its screen box) or the last one lets go.
  std::function<void(bool active, RectF box)> onTextInputChanged;

 private:
  struct Touch {
    std::weak_ptr<Node> target;
    std::weak_ptr<Node> claimant;
    std::vector<std::weak_ptr<PanPinchGesture>> gestures;
    PointF last;
  };
  struct Binding {
    std::weak_ptr<Node> node;
    std::shared_ptr<PanPinchGesture> gesture;
  };
  struct Modal {
    std::weak_ptr<Node> node;
    ModalKeys keys;
  };

  void dispatch(Touch& touch, TouchPhase phase, int id, PointF p);
  void claim(Touch& touch, int id, PointF p, const std::vector<std::shared_ptr<Node>>& chain, std::size_t at);
  std::vector<std::shared_ptr<PanPinchGesture>> gesturesFor(const Node& target);
  void pruneBindings();
  void focusFromTouch(const std::vector<std::shared_ptr<Node>>& chain, PointF p);
  void moveFocus(bool backwards);
  // The focused field when keys may reach it: none behind a shown modal node.
  FocusableNode* typingField();
  const Modal* frontModalBinding();

  Stage& stage_;
  Scheduler& scheduler_;
  std::map<int, Touch> touches_;
  std::vector<Binding> bindings_;
  std::vector<Modal> modals_;
  std::vector<std::weak_ptr<Node>> hoverChain_;
  std::weak_ptr<PanPinchGesture> mousePan_;
  std::weak_ptr<Node> focused_;
  TimerId blinkTimer_ = 0;
};

// The node and its ancestors, innermost first, held for the duration of a dispatch.
std::vector<std::shared_ptr<Node>> ancestorChain(Node& node);

}  // namespace tessaland
