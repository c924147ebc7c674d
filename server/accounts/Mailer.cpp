/*
 * Turns a message into mail text and hands it on in one of two ways. Both mailers call formatMail
 * with their own sender and clock; one then writes the text to a file in a folder, the other
 * uploads it through libcurl. Both do the work inside send, so the caller waits for the disk or
 * the mail server and learns of a failure by exception. The sender must be a bare address, since
 * it is wrapped in angle brackets and its domain is cut out for the Message-ID.
 */
#include "server/accounts/Mailer.h"

#include "server/auth/Crypto.h"
#include "server/log/UtcText.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace tessaland::server {

namespace {

// Dropping each CR and writing CRLF for each LF gives the same result for both kinds of line end;
// an existing CRLF does not become CR CR LF.
std::string crlf(const std::string &text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\r\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

std::string domainOf(const std::string &address) {
  size_t at = address.rfind('@');
  return at == std::string::npos ? "localhost" : address.substr(at + 1);
}

} // namespace

std::string formatMail(const MailMessage &message, const std::string &from, int64_t nowMs) {
  std::string text;
  text += "From: " + from + "\r\n";
  text += "To: " + message.to + "\r\n";
  text += "Subject: " + message.subject + "\r\n";
  text += "Date: " + utcText(nowMs, "%a, %d %b %Y %H:%M:%S +0000") + "\r\n";
  text += "Message-ID: <" + crypto::randomHex(16) + "@" + domainOf(from) + ">\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += "Content-Type: text/plain; charset=utf-8\r\n";
  text += "Content-Transfer-Encoding: 8bit\r\n";
  text += "\r\n";
  text += crlf(message.body);
  return text;
}

OutboxMailer::OutboxMailer(std::filesystem::path folder, std::string from, const Clock &clock)
    : folder_(std::move(folder)), from_(std::move(from)), clock_(clock) {}

void OutboxMailer::send(const MailMessage &message) {
  std::string text = formatMail(message, from_, clock_.nowMs());
  std::string name = std::to_string(clock_.nowMs()) + "-" + crypto::randomHex(8);
  std::filesystem::path partial = folder_ / ("." + name + ".part");
  std::filesystem::path final = folder_ / (name + ".eml");
  // O_EXCL makes an existing file of that name an error instead of overwriting it. The leading dot
  // and the .part ending keep an unfinished mail apart from the finished .eml files.
  int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw std::runtime_error(std::string("cannot write to the outbox: ") + std::strerror(errno));
  }
  // A short write counts as a failure. The fsync comes before the rename, so the final name is not
  // given to text that has yet to reach the disk.
  bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
  // close stands first in the condition so that it runs even when the write has failed.
  ok = ::close(fd) == 0 && ok;
  // The rename makes a mail appear whole or not at all.
  if (!ok || ::rename(partial.c_str(), final.c_str()) != 0) {
    // Kept before unlink, which may set errno itself.
    int saved = errno;
    ::unlink(partial.c_str());
    throw std::runtime_error(std::string("cannot write to the outbox: ") + std::strerror(saved));
  }
}

SmtpMailer::SmtpMailer(std::string url, std::string from, const Clock &clock)
    : url_(std::move(url)), from_(std::move(from)), clock_(clock) {
  // Without this, the first curl_easy_init would do the global set-up itself, in the middle of a
  // send.
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

namespace {

struct Payload {
  std::string text;
  size_t sent = 0;
};

// libcurl calls this until it returns 0, which ends the upload. With a text of 100 bytes and room
// for 64 it hands over 64, then 36, then 0; sent never passes the text's size, so the subtraction
// cannot wrap.
size_t readPayload(char *buffer, size_t size, size_t count, void *user) {
  auto *payload = static_cast<Payload *>(user);
  size_t n = std::min(size * count, payload->text.size() - payload->sent);
  std::memcpy(buffer, payload->text.data() + payload->sent, n);
  payload->sent += n;
  return n;
}

} // namespace

void SmtpMailer::send(const MailMessage &message) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    throw std::runtime_error("cannot start an SMTP transfer");
  }
  // libcurl keeps only pointers to the payload and the recipient list, so both must live until
  // curl_easy_perform has returned.
  Payload payload{formatMail(message, from_, clock_.nowMs())};
  std::string sender = "<" + from_ + ">";
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
      curl_slist_append(nullptr, ("<" + message.to + ">").c_str()), &curl_slist_free_all);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // curl_easy_setopt is variadic and reads a long here, hence the cast from the enum.
  curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, sender.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &readPayload);
  curl_easy_setopt(curl.get(), CURLOPT_READDATA, &payload);
  curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 30L);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  CURLcode result = curl_easy_perform(curl.get());
  if (result != CURLE_OK) {
    // Only libcurl's text: the URL may carry the mail server's password.
    throw std::runtime_error(std::string("SMTP: ") + curl_easy_strerror(result));
  }
}

} // namespace tessaland::server
