#pragma once
// The phone's native Google sign-in, as the login screen uses it: set-up,
// whether the user is signed in, silent and interactive sign-in, and the
// two events. The desktop has no such service: DesktopGoogleSignIn answers
// that it is not supported, and the login screen then hides its button.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaland {

class GoogleSignInService {
 public:
  struct Options {
    bool requestEmail = true;
    bool requestProfile = true;
    std::string serverClientId;
    std::string iosClientId;
    std::vector<std::string> scopes;
  };
  struct Profile {
    std::string email;
    std::string name;
    std::string photoUrl;
  };
  struct User {
    std::string id;
    std::optional<Profile> profile;
  };
  struct Error {
    // The event's kind, as the trace log names it.
    std::string kind;
    std::string code;
    std::string message;
  };

  virtual ~GoogleSignInService() = default;

  virtual bool isSupported() const = 0;
  // Handlers for the events; a later call replaces them.
  virtual void subscribe(std::function<void(const User&)> signedIn, std::function<void(const Error&)> error) = 0;
  // False when the service could not be set up (it may be tried again).
  virtual bool setUp(const Options& options) = 0;
  virtual bool isSignedIn() const = 0;
  virtual void signInSilently() = 0;
  virtual void signIn() = 0;
};

class DesktopGoogleSignIn final : public GoogleSignInService {
 public:
  bool isSupported() const override { return false; }
  void subscribe(std::function<void(const User&)>, std::function<void(const Error&)>) override {}
  bool setUp(const Options&) override { return false; }
  bool isSignedIn() const override { return false; }
  void signInSilently() override {}
  void signIn() override {}
};

}  // namespace tessaland
