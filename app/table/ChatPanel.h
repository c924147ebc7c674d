#pragma once
// The online table's chat: the history of the table's lines, an input and
// a send button, and a close button, stretched to the screen like the menu
// art on the overlay layer. Sending hands the text on and leaves the chat
// open; lines enter the history only when the room sends them back.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/display/Node.h"

namespace tessaland {

class App;
class Button;
class Text;
class ScrollContainer;
class TextInput;

class ChatPanel : public Container {
 public:
  static constexpr double WIDTH = 1280;
  static constexpr double HEIGHT = 800;
  static constexpr double VEIL_ALPHA = 0.7;
  static constexpr const char* SEND_LABEL = "SEND";
  static constexpr const char* INPUT = "chat_input";
  static constexpr const char* SEND_BUTTON = "send_btn";
  static constexpr const char* CLOSE_BUTTON = "close_btn";
  static constexpr std::size_t MAX_TEXT_CHARS = 200;
  static constexpr const char* ELLIPSIS = "..";

  ChatPanel(App& app, std::function<void()> onClose, std::function<void(const std::string&)> onSend);
  std::string typeName() const override { return "ChatPanel"; }

  void show();
  void hide();
  bool shown() const { return visible; }
  void fitToScreen();

  // Takes the input's text and empties the input; sends it (cut) unless empty.
  void send();
  // A line "name (hh:mm): text" at the end of the history, which scrolls to it.
  void addMessage(const std::string& sender, const std::string& text,
                  std::chrono::system_clock::time_point at = std::chrono::system_clock::now());
  const std::string& history() const { return history_; }
  static std::string cutText(const std::string& text);

  TextInput& input() const { return *input_; }
  Button& sendButton() const { return *send_; }
  Button& closeButton() const { return *close_; }

 private:
  std::function<void()> onClose_;
  std::function<void(const std::string&)> onSend_;
  std::string history_;
  std::shared_ptr<ScrollContainer> scroll_;
  std::shared_ptr<Text> lines_;
  std::shared_ptr<TextInput> input_;
  std::shared_ptr<Button> send_;
  std::shared_ptr<Button> close_;
};

}  // namespace tessaland
