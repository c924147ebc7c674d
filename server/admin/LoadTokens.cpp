/*
 * Prepares sessions for load runs and prints their tokens. The work goes in two passes: the first
 * looks up the numbered names and stops at the first unusable one, the second creates the missing
 * accounts and signs the tokens. The command runs this inside a service context and turns the
 * outcome into an exit status: 1 for a refusal, a database failure or failed output, 2 for a start
 * error.
 */
#include "server/admin/LoadTokens.h"

#include "server/accounts/FieldChecks.h"
#include "server/process/DataFolder.h"
#include "server/process/ServiceContext.h"

#include <sstream>

namespace tessaland::server {

namespace {

bool isLoadAccount(const AccountRecord &account) {
  const std::string domain = LOAD_ACCOUNT_DOMAIN;
  return account.email.size() > domain.size() &&
         account.email.compare(account.email.size() - domain.size(), domain.size(), domain) == 0;
}

} // namespace

std::optional<std::vector<std::string>> issueLoadTokens(Store &store, const SessionTokens &sessions,
                                                        const std::string &prefix, int count, int64_t nowMs,
                                                        std::string *why) {
  // Every name is checked before any account is made, so a refusal leaves
  // the database as it was.
  std::vector<std::optional<AccountRecord>> accounts;
  // A negative count reserves nothing and runs neither loop, which gives an empty list and not a
  // refusal.
  accounts.reserve(size_t(std::max(count, 0)));
  for (int i = 1; i <= count; ++i) {
    const std::string nickname = prefix + std::to_string(i);
    if (!fields::isValidNickname(nickname)) {
      *why = nickname + " is not a valid name (4 to 16 letters, digits or _)";
      return std::nullopt;
    }
    accounts.push_back(store.accountByNickname(nickname));
    if (accounts.back() && !isLoadAccount(*accounts.back())) {
      *why = nickname + " is an account not made for load runs";
      return std::nullopt;
    }
    // A free name is not enough, since another account may already hold the address the new one
    // would get.
    if (!accounts.back() && store.accountByEmail(nickname + LOAD_ACCOUNT_DOMAIN)) {
      *why = "the address of " + nickname + " is taken by another account";
      return std::nullopt;
    }
  }
  std::vector<std::string> tokens;
  tokens.reserve(accounts.size());
  for (int i = 1; i <= count; ++i) {
    std::optional<AccountRecord> &account = accounts[size_t(i - 1)];
    if (!account) {
      const std::string nickname = prefix + std::to_string(i);
      int64_t id = 0;
      // An empty hash verifies no password. Taken meanwhile by another
      // process: read back what is there.
      store.createAccount({nickname, nickname + LOAD_ACCOUNT_DOMAIN, "", nowMs}, &id);
      // The record is read back whatever createAccount reported, so an account made by a parallel
      // run is accepted if it is a load account.
      account = store.accountByNickname(nickname);
      if (!account || !isLoadAccount(*account)) {
        *why = nickname + " was made meanwhile, not as a load account";
        return std::nullopt;
      }
    }
    tokens.push_back(sessions.issue(account->id, account->nickname, nowMs));
  }
  return tokens;
}

int loadTokensCommand(const ServerOptions &options, std::ostream &out, std::ostream &err) {
  // The log goes to a stream nobody reads, which keeps out to one token per line.
  std::ostringstream discarded;
  Log log(discarded);
  try {
    ServiceContext context(options, log);
    std::string why;
    auto tokens = issueLoadTokens(*context.store, *context.sessions, options.loadPrefix, options.loadCount,
                                  context.clock.nowMs(), &why);
    if (!tokens) {
      err << "tessaland-server: " << why << "\n";
      return 1;
    }
    for (const std::string &token : *tokens) {
      out << token << "\n";
    }
  } catch (const StartError &error) {
    err << "tessaland-server: " << error.what() << "\n";
    return 2;
  } catch (const std::runtime_error &error) {
    err << "tessaland-server: the database failed: " << error.what() << "\n";
    return 1;
  }
  return out.good() ? 0 : 1;
}

} // namespace tessaland::server
