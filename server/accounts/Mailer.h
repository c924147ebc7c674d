#pragma once

#include "server/auth/Clock.h"

#include <filesystem>
#include <string>

namespace tessaland::server {

struct MailMessage {
  std::string to;
  std::string subject;
  std::string body;
};

// Sends the service's mail. send throws std::runtime_error when the mail
// could not be handed on.
class Mailer {
public:
  virtual ~Mailer() = default;
  virtual void send(const MailMessage &message) = 0;
};

// The whole message as RFC 5322 text with CRLF line ends. The address has
// passed the e-mail check, so it holds no line break.
std::string formatMail(const MailMessage &message, const std::string &from, int64_t nowMs);

// Writes each mail as an .eml file into a folder (mode 0600: a reset link
// is a secret), for a machine without a mail server.
class OutboxMailer final : public Mailer {
public:
  OutboxMailer(std::filesystem::path folder, std::string from, const Clock &clock);
  void send(const MailMessage &message) override;

private:
  std::filesystem::path folder_;
  std::string from_;
  const Clock &clock_;
};

// Hands each mail to an SMTP server (libcurl; smtp:// with STARTTLS when
// offered, or smtps://; user and password may be in the URL).
class SmtpMailer final : public Mailer {
public:
  SmtpMailer(std::string url, std::string from, const Clock &clock);
  void send(const MailMessage &message) override;

private:
  std::string url_;
  std::string from_;
  const Clock &clock_;
};

} // namespace tessaland::server
