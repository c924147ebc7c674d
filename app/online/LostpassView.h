#pragma once
// The lost-password screen: sends the typed address to the web service,
// which mails a link to set a new password. Every answer shows in the
// form's message line; once the link is on its way the button stays off.

#include <memory>
#include <string>

#include "app/net/AccountsClient.h"
#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class HttpClient;
class LostpassClass;

class LostpassView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::LostpassView";

  std::string qualifiedName() const override { return QUALIFIED_NAME; }

  void onAddedToStage() override;
  void onRemovedFromStage() override;
  void onBack() override;

  LostpassClass& art() const { return *art_; }

  // The send button (ignored while it is disabled).
  void sendPress();

 private:
  void replied(int code);
  void failed();

  LostpassClass* art_ = nullptr;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<AccountsClient> accounts_;
  Subscription enterKey_;
};

}  // namespace tessaland
