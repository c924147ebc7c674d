#pragma once

#include "server/process/ServerOptions.h"
#include "server/store/Store.h"
#include "server/auth/SessionTokens.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tessaland::server {

// Accounts for load runs are marked by this address domain, so that a
// prefix that happens to match real players' names never hands out their
// sessions.
inline constexpr const char *LOAD_ACCOUNT_DOMAIN = "@load.invalid";

// The session tokens of the load accounts PREFIX1 .. PREFIXcount, in that
// order, making the accounts that are missing. The accounts have no password
// (no password login ever succeeds for them); the tokens are those a login
// would hand out at nowMs. Nothing, with the reason in *why, when a name is
// not a valid nickname or belongs to an account that is not a load account.
std::optional<std::vector<std::string>> issueLoadTokens(Store &store, const SessionTokens &sessions,
                                                        const std::string &prefix, int count, int64_t nowMs,
                                                        std::string *why);

// tessaland-server load-tokens --prefix NAME --count N: one token per line
// on out. Returns the exit status.
int loadTokensCommand(const ServerOptions &options, std::ostream &out, std::ostream &err);

} // namespace tessaland::server
