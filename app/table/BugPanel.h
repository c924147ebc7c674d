#pragma once
// The bug report form: a text area for what went wrong, a send button and a
// close button. It lives on the overlay layer, above the table. Sending
// hands the text on and closes the form; the text area keeps the text, so a
// second report can start from the first.

#include <functional>
#include <string>

#include "app/table/PaperDialog.h"

namespace tessaland {

class BugPanel : public PaperDialog {
 public:
  static constexpr const char* TITLE = "Report a bug";
  static constexpr const char* TEXT_AREA = "bugText";
  static constexpr const char* SEND_BUTTON = "sendButton";
  static constexpr const char* CLOSE_BUTTON = "closeButton";

  // onClose runs when the close button is released and after a send;
  // onSend gets the text to report.
  BugPanel(App& app, std::function<void()> onClose, std::function<void(const std::string&)> onSend);

  std::string typeName() const override { return "BugPanel"; }

  // The send button's work: nothing for an empty text; otherwise onSend with
  // the text (cut), then onClose.
  void send() override;

  TextInput& textArea() const { return field(); }
};

}  // namespace tessaland
