/*
 * Reads the command line into one options object, then runs either a single command or the server,
 * whose result becomes the exit status. The file mask is set first because it affects only files
 * created after it.
 */
#include "server/admin/AdminSocket.h"
#include "server/admin/LoadTokens.h"
#include "server/admin/OperatorCommands.h"
#include "server/process/ServerOptions.h"
#include "server/process/ServerProcess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

int main(int argc, char **argv) {
  using namespace tessaland::server;
  // The database, secret, outbox and screenshots are for this user alone.
  ::umask(077);
  ServerOptions options;
  // Tests whether a status is present, not its value, so a status of 0 also ends the program here.
  if (auto status = parseOptions(argc, argv, options, std::cout, std::cerr)) {
    return *status;
  }
  switch (options.command) {
  case ServerOptions::Command::AddUser:
    return addUserCommand(options, std::cin, ::isatty(STDIN_FILENO) == 1, std::cout, std::cerr);
  case ServerOptions::Command::Reports: return reportsCommand(options, std::cout, std::cerr);
  case ServerOptions::Command::LoadTokens: return loadTokensCommand(options, std::cout, std::cerr);
  case ServerOptions::Command::Message:
    return messageCommand(options.adminSocket(), options.operatorsMessage, std::cout, std::cerr);
  // Leaves the switch for runServer below; the other cases return.
  case ServerOptions::Command::Serve: break;
  }
  return runServer(options, std::cerr, std::cerr);
}
