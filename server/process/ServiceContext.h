#pragma once

#include "server/accounts/AccountService.h"
#include "server/auth/Clock.h"
#include "server/process/ServerOptions.h"
#include "server/store/SqliteStore.h"

#include <memory>
#include <ostream>

namespace tessaland::server {

// Everything the service runs on, opened from the options: the data folder,
// the database, the secret, the mailer and the account rules. The server and
// the operators' commands share it. Throws StartError when something given
// cannot be used.
class ServiceContext {
public:
  ServiceContext(const ServerOptions &options, Log &log);

  Log &log;
  SystemClock clock;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<PasswordHasher> hasher;
  std::unique_ptr<SessionTokens> sessions;
  std::unique_ptr<Mailer> mailer;
  std::unique_ptr<AccountService> accounts;
};

} // namespace tessaland::server
