/*
 * Translates HTTP requests into calls on the account service and its results into status codes,
 * short texts, JSON or HTML pages. The constructor sets the limits and registers the routes; after
 * that bind must succeed before run serves, and stop ends run. Each handler pulls its fields out
 * of the request, works out the caller's address where the service needs it, and maps the result's
 * kind to an answer. Refusals for throttling go through one helper, and pages through another that
 * sets their headers. A handler that throws ends in the exception handler, which logs the reason
 * and answers 500.
 */
#include "server/accounts/WebService.h"

#include "server/accounts/Pages.h"

#include <httplib.h>

namespace tessaland::server {

namespace {

// The app's paths and field names, as it sends them.
const char *const PATH_LOGIN = "/Auth/loginmobile";
const char *const PATH_REGISTER = "/Auth/registermobile/aff/android_tessaland";
const char *const PATH_FORGOT = "/Auth/mobileforgot";
const char *const PATH_GOOGLE = "/Auth/registergoogle";
const char *const PATH_APPLE = "/Auth/registerapple";
const char *const PATH_REPORT = "/Help/gameerr";
const char *const FIELD_USERNAME = "username";
const char *const FIELD_PASSWORD = "password";
const char *const FIELD_PASSWORD2 = "password2";
const char *const FIELD_EMAIL = "email";

const char *const TEXT = "text/plain; charset=utf-8";
const char *const HTML = "text/html; charset=utf-8";

// A missing field reads as an empty string, so the account service cannot tell the two apart and
// handlers need no check of their own.
std::string field(const httplib::Params &params, const std::string &name) {
  auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

std::string field(const httplib::Request &request, const std::string &name) { return field(request.params, name); }

void throttled(httplib::Response &response, int64_t waitMs, const char *body) {
  response.status = 429;
  // Rounded up to whole seconds, so that a client which waits as told does not come back too
  // early: 1 ms gives 1, 1000 ms gives 1 and 1001 ms gives 2.
  response.set_header("Retry-After", std::to_string((waitMs + 999) / 1000));
  response.set_content(body, TEXT);
}

// A wait is looked at first, then a failure; only when neither is set does the result's code reach
// the app, with the library's default status of 200.
void code(httplib::Response &response, const CodeResult &result) {
  if (result.waitMs > 0) {
    throttled(response, result.waitMs, "0");
  } else if (result.failed) {
    response.status = 503;
    response.set_content("0", TEXT);
  } else {
    response.set_content(std::to_string(result.code), TEXT);
  }
}

void page(httplib::Response &response, const std::string &html, int status = 200) {
  response.status = status;
  // The reset page carries its token in the address: no referrer, no cache.
  response.set_header("Cache-Control", "no-store");
  response.set_header("Referrer-Policy", "no-referrer");
  response.set_header("X-Frame-Options", "DENY");
  // Forbids everything except what the pages need: their inline style sheet, and the reset form's
  // post back to this server. A page that gains a script, an image or an outside style will not
  // work until this policy names it.
  response.set_header("Content-Security-Policy",
                      "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
  response.set_content(html, HTML);
}

// Shared by the two reset handlers. The text names an hour, so it must change together with the
// lifetime of the links.
const char *const LINK_INVALID_TITLE = "This link cannot be used";
const char *const LINK_INVALID_TEXT = "The link has been used already or is more than an hour old. Ask for a new "
                                      "one with Lost password in the game.";

} // namespace

WebService::WebService(AccountService &accounts, Log &log, WebServiceConfig config)
    : accounts_(accounts), log_(log), config_(config), http_(std::make_unique<httplib::Server>()) {
  // The same number caps the report body read by hand in addRoutes, so the library's limit and
  // that check agree.
  http_->set_payload_max_length(config_.maxReportBytes);
  http_->set_tcp_nodelay(true);
  http_->set_keep_alive_max_count(100);
  http_->set_keep_alive_timeout(5);
  http_->set_read_timeout(10);
  http_->set_write_timeout(10);
  // The library passes only an exception pointer, so the error is thrown again to get at its text.
  // Anything not derived from std::exception is logged as "unknown". The client gets just "0",
  // never the reason.
  http_->set_exception_handler([this](const httplib::Request &, httplib::Response &response, std::exception_ptr error) {
    std::string why = "unknown";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception &e) {
      why = e.what();
    } catch (...) {
    }
    log_.event("error", {{"what", "request"}, {"why", why}});
    response.status = 500;
    response.set_content("0", TEXT);
  });
  addRoutes();
}

// Defined here because the header only declares httplib::Server, and the unique_ptr needs the full
// type to delete it.
WebService::~WebService() = default;

// The library returns the chosen port for port 0 but only true or false for a fixed one, so the
// second case is turned into the port or -1.
int WebService::bind(const std::string &host, int port) {
  if (port == 0) {
    return http_->bind_to_any_port(host);
  }
  return http_->bind_to_port(host, port) ? port : -1;
}

// Blocks the calling thread until the server stops, and needs a successful bind beforehand.
void WebService::run() { http_->listen_after_bind(); }

void WebService::stop() { http_->stop(); }

void WebService::addRoutes() {
  // The handlers capture this function by value, because the local variable is gone when addRoutes
  // returns while they live as long as the server.
  auto address = [this](const httplib::Request &request) {
    if (config_.trustForwardedFor && request.has_header("X-Forwarded-For")) {
      std::string chain = request.get_header_value("X-Forwarded-For");
      size_t comma = chain.rfind(',');
      std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
      // The two erases trim spaces on both sides: "a, b" leaves " b" after the cut and then "b".
      // An entry of spaces alone becomes empty, since npos clears the string here and npos + 1 is
      // 0 below.
      last.erase(0, last.find_first_not_of(' '));
      last.erase(last.find_last_not_of(' ') + 1);
      // An empty or overlong entry falls back to the address of the connection, so the result is
      // at most 64 characters when it comes from the header.
      if (!last.empty() && last.size() <= 64) {
        return last;
      }
    }
    return request.remote_addr;
  };

  http_->Get(PATH_LOGIN, [this, address](const httplib::Request &request, httplib::Response &response) {
    LoginResult result = accounts_.login(field(request, FIELD_USERNAME), field(request, FIELD_PASSWORD), address(request));
    // A wrong name or password is an ordinary answer with the text "1", not an HTTP error; only
    // throttling changes the status.
    switch (result.kind) {
    case LoginResult::Kind::LoggedIn: response.set_content(result.json, "application/json"); break;
    case LoginResult::Kind::Wrong: response.set_content("1", TEXT); break;
    case LoginResult::Kind::Throttled: throttled(response, result.waitMs, "0"); break;
    }
  });

  http_->Get(PATH_REGISTER,
             [this, address](const httplib::Request &request, httplib::Response &response) {
               code(response, accounts_.registerAccount(field(request, FIELD_USERNAME), field(request, FIELD_PASSWORD),
                                                        field(request, FIELD_PASSWORD2), field(request, FIELD_EMAIL),
                                                        address(request)));
             });

  http_->Get(PATH_FORGOT, [this, address](const httplib::Request &request, httplib::Response &response) {
    code(response, accounts_.forgotPassword(field(request, FIELD_EMAIL), address(request)));
  });

  // Nothing from the request body is used; the service gets only the provider's name and the
  // caller's address.
  http_->Post(PATH_GOOGLE, [this, address](const httplib::Request &request, httplib::Response &response) {
    response.set_content(accounts_.externalSignIn("google", address(request)), TEXT);
  });
  http_->Post(PATH_APPLE, [this, address](const httplib::Request &request, httplib::Response &response) {
    response.set_content(accounts_.externalSignIn("apple", address(request)), TEXT);
  });

  // Opening the link only asks whether the token is usable and shows the form. The post below
  // hands the token over again, as the link may have run out while the form was open.
  http_->Get(pages::RESET_PATH, [this](const httplib::Request &request, httplib::Response &response) {
    std::string token = field(request, pages::RESET_TOKEN_FIELD);
    if (accounts_.resetLinkUsable(token)) {
      page(response, pages::resetForm(token, ""));
    } else {
      page(response, pages::notice(LINK_INVALID_TITLE, LINK_INVALID_TEXT), 404);
    }
  });
  http_->Post(pages::RESET_PATH, [this, address](const httplib::Request &request, httplib::Response &response) {
    std::string token = field(request, pages::RESET_TOKEN_FIELD);
    ResetResult result =
        accounts_.resetPassword(token, field(request, FIELD_PASSWORD), field(request, FIELD_PASSWORD2), address(request));
    switch (result.kind) {
    case ResetResult::Kind::Done:
      page(response, pages::notice("Your new password is set",
                                   "Log in with it in the game. Devices that remembered your old login will ask "
                                   "for the new password."));
      break;
    // The form comes back with its token and the reason, so the player can correct the entry
    // without opening the mail again.
    case ResetResult::Kind::FormError: page(response, pages::resetForm(token, result.message), 400); break;
    case ResetResult::Kind::LinkInvalid:
      page(response, pages::notice(LINK_INVALID_TITLE, LINK_INVALID_TEXT), 404);
      break;
    }
  });

  // A report carries a screenshot far above the form size that the HTTP
  // library reads by itself, so its body is read here, up to the cap.
  http_->Post(PATH_REPORT, [this, address](const httplib::Request &request, httplib::Response &response,
                                               const httplib::ContentReader &reader) {
    std::string body;
    bool tooLarge = false;
    bool read = reader([&](const char *data, size_t length) {
      // Tested before the append, so body never grows past the cap. With the default of 4194304
      // bytes, 4194000 held and 1000 more arriving makes 4195000, and returning false stops the
      // reading.
      if (body.size() + length > config_.maxReportBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    // Has to come before the test of read, which is false in this case too and would turn the 413
    // into a 400. The status is 413 already when the library's own limit stopped the body.
    if (tooLarge || response.status == 413) {
      log_.event("refusal", {{"what", "report"}, {"why", "too large"}, {"from", address(request)}});
      response.status = 413;
      response.set_content("0", TEXT);
      return;
    }
    if (!read) {
      response.status = 400;
      response.set_content("0", TEXT);
      return;
    }
    // Reading the body by hand means the library has not parsed it into request.params, so the
    // form is split here. The parser is in the library's detail namespace and may change when the
    // library is updated.
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    // Filled by position, so this order must follow the members of ReportFields.
    ReportFields fields{field(params, "msg"),     field(params, "username"), field(params, "gameID"),
                        field(params, "game"),    field(params, "version"),  field(params, "subject"),
                        field(params, "image")};
    ReportResult result = accounts_.storeReport(fields, address(request));
    switch (result.kind) {
    case ReportResult::Kind::Stored: response.set_content("1", TEXT); break;
    case ReportResult::Kind::Empty:
      response.status = 400;
      response.set_content("0", TEXT);
      break;
    case ReportResult::Kind::Throttled: throttled(response, result.waitMs, "0"); break;
    }
  });

  http_->Get(pages::HOME_PATH, [](const httplib::Request &, httplib::Response &response) { page(response, pages::home()); });
  http_->Get(pages::TERMS_PATH,
             [](const httplib::Request &, httplib::Response &response) { page(response, pages::terms()); });
}

} // namespace tessaland::server
