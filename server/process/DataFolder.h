#pragma once

#include "server/process/ServerOptions.h"

#include <stdexcept>

namespace tessaland::server {

// The process cannot start with what it was given (exit status 2).
class StartError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Makes the data folder (mode 0700) and its outbox and report folders when
// missing, and checks that the process may write there.
void prepareDataFolder(const ServerOptions &options);

} // namespace tessaland::server
