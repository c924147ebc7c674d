/*
 * Builds the service's parts in dependency order, the data folder first and the account service
 * last. A SecretFileError or a failure to open the database is rethrown as StartError, and an
 * empty SMTP address selects the outbox mailer.
 */
#include "server/process/ServiceContext.h"

#include "server/auth/SecretFile.h"
#include "server/process/DataFolder.h"

namespace tessaland::server {

ServiceContext::ServiceContext(const ServerOptions &options, Log &eventLog) : log(eventLog) {
  prepareDataFolder(options);
  try {
    sessions = std::make_unique<SessionTokens>(loadOrCreateSecret(options.secretFile));
  } catch (const SecretFileError &error) {
    throw StartError(error.what());
  }
  try {
    store = std::make_unique<SqliteStore>(options.databaseFile);
  } catch (const std::exception &error) {
    throw StartError("cannot use the database " + options.databaseFile.string() + ": " + error.what());
  }
  hasher = std::make_unique<PasswordHasher>(HashCost::production());
  if (options.smtpUrl.empty()) {
    mailer = std::make_unique<OutboxMailer>(options.outboxFolder(), options.mailFrom, clock);
  } else {
    mailer = std::make_unique<SmtpMailer>(options.smtpUrl, options.mailFrom, clock);
  }
  // Comes last because it dereferences the pointers set above; being the last member declared, it
  // is also destroyed before them.
  accounts = std::make_unique<AccountService>(*store, clock, *hasher, *sessions, *mailer, log,
                                              AccountServiceConfig{options.publicUrl, options.screenshotFolder()});
}

} // namespace tessaland::server
