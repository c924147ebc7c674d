/*
 * Accepts TCP connections on the event loop, numbers them and passes messages between them and the
 * handler by number. acceptMore() and sweepLater() re-arm themselves, which keeps one accept and
 * one timer pending until stop(). A connection's report of its own end is posted to the loop
 * before ended() acts on it, so it does not change the map under code still using that connection.
 * There are no locks: once the loop runs, calls must come from its thread.
 */
#include "server/net/GameListener.h"

#include "core/protocol/CommandNames.h"

#include <asio/post.hpp>

#include <algorithm>
#include <vector>

namespace tessaland::server {

GameListener::GameListener(asio::io_context &io, const NetSettings &settings, Log &log)
    : io_(io), settings_(settings), log_(log), acceptor_(io), sweepTimer_(io) {}

GameListener::~GameListener() { stop(); }

int GameListener::listen(const std::string &host, int port) {
  std::error_code error;
  // Takes numeric addresses; a host name such as localhost is not resolved and gives -1.
  asio::ip::address address = asio::ip::make_address(host, error);
  if (error) {
    return -1;
  }
  asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
  acceptor_.open(endpoint.protocol(), error);
  if (!error) {
    acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    acceptor_.bind(endpoint, error);
  }
  if (!error) {
    acceptor_.listen(asio::socket_base::max_listen_connections, error);
  }
  if (error) {
    std::error_code ignored;
    acceptor_.close(ignored);
    return -1;
  }
  acceptMore();
  sweepLater();
  return acceptor_.local_endpoint().port();
}

// A second call, as from the destructor, finds nothing left to close. Reports posted before it
// reach ended() with an id no longer in the map and go no further.
void GameListener::stop() {
  std::error_code ignored;
  acceptor_.close(ignored);
  sweepTimer_.cancel();
  for (auto &[id, connection] : connections_) {
    connection->closeNow();
  }
  connections_.clear();
}

void GameListener::acceptMore() {
  acceptor_.async_accept([this](const std::error_code &error, asio::ip::tcp::socket socket) {
    // Closing the acceptor aborts the pending accept. One that had already succeeded comes without
    // an error, so is_open() is asked too, or a socket would be added after stop().
    if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
      return;
    }
    if (!error) {
      ConnectionId id = nextId_++;
      auto connection = std::make_shared<Connection>(
          std::move(socket), id, settings_,
          [this](ConnectionId from, std::string name, nlohmann::json message) {
            if (!handler_) {
              return;
            }
            // One client's message must not take the loop down with it.
            try {
              handler_->received(from, name, message);
            } catch (const std::exception &error) {
              log_.event("error", {{"what", "message"}, {"connection", std::to_string(from)}, {"why", error.what()}});
              close(from, "failed message");
            }
          },
          [this](ConnectionId from, const std::string &why) {
            // Told later, so that a handler that was sending is not
            // re-entered.
            asio::post(io_, [this, from, why] { ended(from, why); });
          });
      // In the map before opened() is called, so the handler can already send to this id.
      connections_.emplace(id, connection);
      connection->start();
      if (handler_) {
        handler_->opened(id);
      }
    }
    acceptMore();
  });
}

void GameListener::sweepLater() {
  // With sweepMs at 1000 a tick comes after 100 ms; under 10 the division gives 0, which is raised
  // to 1.
  sweepTimer_.expires_after(std::chrono::milliseconds(std::max<int64_t>(1, settings_.sweepMs / SWEEP_SLICES)));
  sweepTimer_.async_wait([this](const std::error_code &error) {
    if (error) {
      return;
    }
    sweepSlice();
    sweepLater();
  });
}

// Each tick looks at a share of the connections, so that every one is seen
// once a sweep period and no pass of the loop walks them all (10,000 take
// milliseconds, and every request waits for them).
void GameListener::sweepSlice() {
  // Rounded up, so that a handful still gets looked at: 25 connections give (25 + 9) / 10 = 3 a
  // tick, and 3 give 1.
  std::size_t share = (connections_.size() + SWEEP_SLICES - 1) / SWEEP_SLICES;
  // The connection remembered may be gone by now; lower_bound then goes on with the next higher
  // id.
  auto it = connections_.lower_bound(sweepFrom_);
  for (std::size_t seen = 0; seen < share && it != connections_.end(); ++seen) {
    it->second->sweep();
    // Closed by the server and written out: nothing more to tell.
    if (!it->second->open() && it->second->closedByOwner()) {
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
  // Ids start at 1, so 0 begins the next round at the first connection.
  sweepFrom_ = it == connections_.end() ? 0 : it->first;
}

void GameListener::ended(ConnectionId id, const std::string &why) {
  if (connections_.erase(id) == 0) {
    return;
  }
  if (why != fld::REASON_SOCKET_END) {
    log_.event("refusal", {{"connection", std::to_string(id)}, {"why", why}});
  }
  if (handler_) {
    handler_->closed(id);
  }
}

void GameListener::send(ConnectionId id, const std::string &name, const nlohmann::json &message) {
  auto found = connections_.find(id);
  if (found != connections_.end()) {
    found->second->send(name, message);
  }
}

void GameListener::send(ConnectionId id, const Frame &frame) {
  auto found = connections_.find(id);
  if (found != connections_.end()) {
    found->second->send(frame);
  }
}

void GameListener::close(ConnectionId id, const std::string &why) {
  auto found = connections_.find(id);
  if (found == connections_.end()) {
    return;
  }
  log_.event("close", {{"connection", std::to_string(id)}, {"why", why}});
  // The entry stays in the map while the queue is written; sweepSlice() drops it once it is no
  // longer open.
  found->second->closeAfterWrites();
}

void GameListener::setBudget(ConnectionId id, BudgetKind kind) {
  auto found = connections_.find(id);
  if (found != connections_.end()) {
    found->second->setBudget(kind);
  }
}

void GameListener::forEach(const std::function<void(ConnectionId)> &fn) {
  // The ids are copied first, since fn may add or remove connections and spoil the iteration.
  std::vector<ConnectionId> ids;
  for (auto &[id, connection] : connections_) {
    if (connection->open()) {
      ids.push_back(id);
    }
  }
  for (ConnectionId id : ids) {
    fn(id);
  }
}

} // namespace tessaland::server
