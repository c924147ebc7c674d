#pragma once
// The registration screen: checks the form on the device, sends it, and on
// success remembers the new login and opens the login screen, which logs in
// with it by itself. Every failure shows in the form's message line.

#include <memory>
#include <string>

#include "app/net/AccountsClient.h"
#include "app/platform/HookList.h"
#include "app/shell/BaseView.h"

namespace tessaland {

class HttpClient;
class RegisterClass;

class RegisterView final : public BaseView {
 public:
  static constexpr const char* QUALIFIED_NAME = "tessaland::RegisterView";

  std::string qualifiedName() const override { return QUALIFIED_NAME; }

  void onAddedToStage() override;
  void onRemovedFromStage() override;
  void onBack() override;

  RegisterClass& art() const { return *art_; }
  // The terms-of-use page: the setting when one is given, else the web
  // service's own page.
  static std::string termsPageUrl();

  // The register button (ignored while it is disabled).
  void registerPress();

 private:
  void replied(int code);
  void failed();

  RegisterClass* art_ = nullptr;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<AccountsClient> accounts_;
  Subscription enterKey_;
};

}  // namespace tessaland
