/*
 * Runs web requests through libcurl's multi interface without blocking the app's thread. start()
 * prepares a request and files it under `open`, or under `ended` when it could not start. poll()
 * moves the transfers on, lets finish() turn completed ones into `ended` entries, and then runs
 * their callbacks, so a callback runs only inside poll() and not inside get() or post(). While
 * either map has entries, a poll hook on the App keeps calling poll(); a client made without an
 * App has to be polled by its owner.
 */
#include "app/net/HttpClient.h"

#include <curl/curl.h>

#include <map>
#include <utility>

#include "app/platform/App.h"
#include "app/platform/HookList.h"

namespace tessaland {

namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

void initCurlOnce() {
  // Once per process, before the first handle; libcurl needs no cleanup at exit.
  static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)rc;
}

}  // namespace

// Outside poll(), a request's id is in at most one of the two maps.
struct HttpClient::Impl {
  // libcurl keeps raw pointers to this object and its error buffer, so it lives behind a
  // unique_ptr and must stay at one address until its handle is removed.
  struct Request {
    RequestId id = 0;
    EasyPtr easy;
    SlistPtr headers;
    Callback done;
    std::string body;
    bool tooLong = false;
    char errorText[CURL_ERROR_SIZE] = {};
  };
  // A request whose end is known but whose callback has not run yet.
  struct Ended {
    Callback done;
    Response response;
  };

  App* app = nullptr;
  MultiPtr multi;
  std::map<RequestId, std::unique_ptr<Request>> open;
  std::map<RequestId, Ended> ended;
  // Ids start at 1 and rise, so 0 is never handed out. As the maps are sorted by id, callbacks
  // that are due together run in the order their requests were started.
  RequestId nextId = 1;
  long connectTimeoutMs = CONNECT_TIMEOUT_MS;
  long totalTimeoutMs = TOTAL_TIMEOUT_MS;
  Subscription pollHook;
  // Lets poll() notice that a callback dropped the client.
  std::shared_ptr<char> alive = std::make_shared<char>(0);

  static size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never grows past the limit; a reply of exactly
    // MAX_REPLY_BYTES still passes.
    if (r->body.size() + n > MAX_REPLY_BYTES) {
      r->tooLong = true;
      return 0;  // makes libcurl stop with a write error
    }
    r->body.append(data, n);
    return n;
  }

  // The loop polls only while there is something to poll.
  void updatePollHook(HttpClient& owner) {
    if (!app) return;
    const bool busy = !open.empty() || !ended.empty();
    if (busy && !pollHook.active()) {
      // The hook refers to the client itself, so it must be cancelled before the client goes, as
      // the destructor does.
      pollHook = app->addPollHook([&owner] { owner.poll(); }, POLL_INTERVAL_MS);
    } else if (!busy) {
      pollHook.cancel();
    }
  }

  void finish(Request& r, CURLcode result) {
    Response response;
    curl_easy_getinfo(r.easy.get(), CURLINFO_RESPONSE_CODE, &response.status);
    // Looked at first because libcurl knows this case only as a write error.
    if (r.tooLong) {
      response.error = "reply too long";
    } else if (result != CURLE_OK) {
      response.error = r.errorText[0] ? r.errorText : curl_easy_strerror(result);
    }
    // A transfer that broke off late may already have a status. It is set to 0 and the partial
    // body is left behind, so a failure cannot pass for an answer.
    if (response.failed()) {
      response.status = 0;
    } else {
      response.body = std::move(r.body);
    }
    // The callback and any body are moved out here, so afterwards the request is fit only to be
    // erased from `open`, which the caller does.
    curl_multi_remove_handle(multi.get(), r.easy.get());
    ended.emplace(r.id, Ended{std::move(r.done), std::move(response)});
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  initCurlOnce();
  impl_->multi.reset(curl_multi_init());
}

HttpClient::HttpClient(App& app) : HttpClient() { impl_->app = &app; }

// The hook goes first so that no poll reaches a dying client, and the handles leave the multi
// before they are cleaned up. Callbacks that have not run yet are dropped without a call.
HttpClient::~HttpClient() {
  impl_->pollHook.cancel();
  for (auto& [id, r] : impl_->open) curl_multi_remove_handle(impl_->multi.get(), r->easy.get());
  impl_->open.clear();
}

HttpClient::RequestId HttpClient::get(const std::string& url, const FormFields& query, Callback done) {
  return start(withQuery(url, query), nullptr, std::move(done));
}

HttpClient::RequestId HttpClient::post(const std::string& url, const FormFields& form, Callback done) {
  const std::string body = formEncode(form);
  return start(url, &body, std::move(done));
}

HttpClient::RequestId HttpClient::start(const std::string& url, const std::string* postBody, Callback done) {
  Impl& d = *impl_;
  auto r = std::make_unique<Impl::Request>();
  r->id = d.nextId++;
  r->done = std::move(done);
  r->easy.reset(curl_easy_init());
  CURL* e = r->easy.get();

  // After the first step that fails, `ok` turns the remaining ones into no-ops, and a single
  // branch at the end deals with the failure.
  bool ok = e && d.multi;
  const auto set = [&](CURLoption option, auto value) {
    if (ok) ok = curl_easy_setopt(e, option, value) == CURLE_OK;
  };
  set(CURLOPT_ERRORBUFFER, r->errorText);
  set(CURLOPT_URL, url.c_str());
  // The address is a setting; still, nothing but the web may be reached through it.
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  // No timer signals: the app's thread must not be interrupted.
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT_MS, d.connectTimeoutMs);
  set(CURLOPT_TIMEOUT_MS, d.totalTimeoutMs);
  set(CURLOPT_WRITEFUNCTION, &Impl::onData);
  set(CURLOPT_WRITEDATA, r.get());
  set(CURLOPT_PRIVATE, static_cast<void*>(r.get()));
  // The size has to be set before the body is copied, or libcurl would measure it up to the first
  // zero byte. The copy lets the caller's string end with this call; the header list is not
  // copied, so the request owns it.
  if (postBody) {
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    // Appending to a list that is not empty returns the same head, so the pointer owned here stays
    // right after the second append.
    r->headers.reset(list);
    // A large body (the bug report's picture) would otherwise wait on
    // "100 Continue" first.
    ok = ok && list && curl_slist_append(list, "Expect:");
    set(CURLOPT_HTTPHEADER, r->headers.get());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    set(CURLOPT_COPYPOSTFIELDS, postBody->c_str());
  }
  if (ok) ok = curl_multi_add_handle(d.multi.get(), e) == CURLM_OK;

  // Read now, because `r` is moved away below.
  const RequestId id = r->id;
  if (ok) {
    d.open.emplace(id, std::move(r));
  } else {
    // A request that could not start still gets an id and fails from a later step of poll(), so
    // the caller has the id before the callback runs.
    Response failed;
    failed.error = r->errorText[0] ? r->errorText : "the request could not start";
    d.ended.emplace(id, Impl::Ended{std::move(r->done), std::move(failed)});
  }
  d.updatePollHook(*this);
  return id;
}

// The callback is not called. An id that is unknown or already done changes nothing.
void HttpClient::cancel(RequestId id) {
  Impl& d = *impl_;
  if (const auto it = d.open.find(id); it != d.open.end()) {
    // Has to come before the erase, which cleans up the easy handle.
    curl_multi_remove_handle(d.multi.get(), it->second->easy.get());
    d.open.erase(it);
  }
  d.ended.erase(id);
  d.updatePollHook(*this);
}

void HttpClient::poll() {
  Impl& d = *impl_;
  if (!d.open.empty()) {
    int running = 0;
    curl_multi_perform(d.multi.get(), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(d.multi.get(), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      char* owner = nullptr;
      // Leads back to the Request that start() stored with the handle.
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
      auto* r = reinterpret_cast<Impl::Request*>(owner);
      if (!r) continue;
      // Copied before finish(), because removing the handle from the multi makes `msg` invalid.
      const CURLcode result = msg->data.result;
      const RequestId id = r->id;
      d.finish(*r, result);
      d.open.erase(id);
    }
  }
  // One at a time: a callback may cancel a request that ended in this same
  // poll, or drop the client.
  const std::weak_ptr<char> alive = d.alive;
  while (!d.ended.empty()) {
    // Taken out of the map before the call, so the callback is free to start or cancel requests.
    // One that fails to start in there lands in `ended` and is reported by this same loop.
    auto node = d.ended.extract(d.ended.begin());
    if (node.mapped().done) node.mapped().done(node.mapped().response);
    // The client and `d` no longer exist at this point, so nothing of them may be touched, not
    // even the hook update below.
    if (alive.expired()) return;
  }
  d.updatePollHook(*this);
}

// Counts requests whose callback is still due as well; the one whose callback is running is no
// longer included.
std::size_t HttpClient::pending() const { return impl_->open.size() + impl_->ended.size(); }

// start() reads these values, so requests already under way keep the limits they began with.
void HttpClient::setTimeouts(long connectMs, long totalMs) {
  impl_->connectTimeoutMs = connectMs;
  impl_->totalTimeoutMs = totalMs;
}

}  // namespace tessaland
