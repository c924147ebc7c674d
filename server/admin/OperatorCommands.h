#pragma once

#include "server/process/ServerOptions.h"

#include <istream>
#include <ostream>

namespace tessaland::server {

// tessaland-server adduser NAME EMAIL: the password is asked for twice on
// the terminal without echo, or read as one line from in when in is not a
// terminal. Returns the exit status.
int addUserCommand(const ServerOptions &options, std::istream &in, bool inIsTerminal, std::ostream &out,
                   std::ostream &err);

// tessaland-server reports: the stored reports, newest first.
int reportsCommand(const ServerOptions &options, std::ostream &out, std::ostream &err);

} // namespace tessaland::server
