#pragma once
// The online table's chat: the history of the table's lines, an input and
// a send button, and a close button, on the overlay layer. Sending hands the
// text on and leaves the chat open; lines enter the history only when the
// room sends them back.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/table/PaperDialog.h"

namespace tessaland {

class Text;
class ScrollContainer;

class ChatPanel : public PaperDialog {
 public:
  static constexpr const char* INPUT = "chat_input";
  static constexpr const char* SEND_BUTTON = "send_btn";
  static constexpr const char* CLOSE_BUTTON = "close_btn";

  ChatPanel(App& app, std::function<void()> onClose, std::function<void(const std::string&)> onSend);
  std::string typeName() const override { return "ChatPanel"; }

  // Takes the input's text and empties the input; sends it (cut) unless empty.
  void send() override;
  // A line "name (hh:mm): text" at the end of the history, which scrolls to it.
  void addMessage(const std::string& sender, const std::string& text,
                  std::chrono::system_clock::time_point at = std::chrono::system_clock::now());
  const std::string& history() const { return history_; }

  TextInput& input() const { return field(); }

 private:
  std::string history_;
  std::shared_ptr<ScrollContainer> scroll_;
  std::shared_ptr<Text> lines_;
};

}  // namespace tessaland
