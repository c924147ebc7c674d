#pragma once
// Raised when a record from outside (a saved game, a command, a socket
// message) cannot be read. The message says which field is wrong.

#include <stdexcept>
#include <string>

namespace tessaland {

class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tessaland
