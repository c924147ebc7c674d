#pragma once
// The phone's native Sign in with Apple, as the login screen wires it (its
// button stays hidden): the events and the sign-in with scopes. The desktop
// has no such service: DesktopAppleSignIn answers that it is not supported.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaland {

class AppleSignInService {
 public:
  struct Credential {
    // The parts of the full name, in order; none when the user hid the name.
    std::vector<std::string> nameParts;
    std::optional<std::string> email;
    std::string user;
  };
  struct Error {
    std::string id;
    std::string text;
  };

  virtual ~AppleSignInService() = default;

  virtual bool isSupported() const = 0;
  // Handlers for the events; a later call replaces them.
  virtual void subscribe(std::function<void(const Credential&)> success, std::function<void(const Error&)> error) = 0;
  virtual void signIn(const std::vector<std::string>& scopes) = 0;
};

class DesktopAppleSignIn final : public AppleSignInService {
 public:
  bool isSupported() const override { return false; }
  void subscribe(std::function<void(const Credential&)>, std::function<void(const Error&)>) override {}
  void signIn(const std::vector<std::string>&) override {}
};

}  // namespace tessaland
