#pragma once

#include "server/process/ServerOptions.h"

#include <ostream>

namespace tessaland::server {

// Runs the service until SIGINT or SIGTERM: stops accepting, lets requests
// under way finish, closes the database. Returns the exit status (2 when the
// options name something unusable, 1 when it cannot listen).
int runServer(const ServerOptions &options, std::ostream &logStream, std::ostream &err);

} // namespace tessaland::server
