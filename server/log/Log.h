#pragma once

#include <initializer_list>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace tessaland::server {

// One line per event: a UTC time stamp, the event and its fields as
// key=value. Values from outside are cut short, their control and non-ASCII
// bytes and quotes escaped as \xNN, and quoted when they hold a space, so a
// name cannot forge a line or a field. Secrets (a
// password, a token, a reset code, a query string) are never passed here.
class Log {
public:
  using Fields = std::initializer_list<std::pair<std::string_view, std::string_view>>;

  explicit Log(std::ostream &out) : out_(out) {}

  void event(std::string_view what, Fields fields = {});

  // The value cut short and escaped as in a line, without the quotes.
  static std::string clean(std::string_view value, size_t maxLength = 64);

private:
  std::mutex mutex_;
  std::ostream &out_;
};

} // namespace tessaland::server
