/*
 * Sends one fixed mail through both mailers and checks what arrives at the far end. For SMTP, a
 * small listener thread on loopback plays the server and records the commands and the mail text;
 * for the outbox, the files in a temporary folder are read back. Failures must come out of send as
 * exceptions.
 */
#include "tests/server/TempFolder.h"

#include "server/accounts/Mailer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

using namespace tessaland::server;

namespace {

// The body has bare \n line ends and a line starting with a dot, so the tests can see both the
// change to \r\n and the doubling of the dot.
const MailMessage MAIL{"anna@example.com", "Set a new Tessaland password",
                       "Hello Anna,\n\n.a line that starts with a dot\nhttps://play.example.org/Auth/reset?token=abc\n"};

// A mail server of the smallest kind on loopback: it takes one message and
// keeps the conversation.
class SmtpListener {
public:
  // The port is left at zero, so the system picks a free one and getsockname reads it back.
  // Listening starts before the thread does, so a client that connects early waits in the backlog
  // instead of being refused.
  SmtpListener() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  // Waits for serve to return, which takes a client that connects and then quits or hangs up.
  // Without a connection the join would block in accept.
  ~SmtpListener() {
    thread_.join();
    ::close(listener_);
  }

  int port = 0;
  std::string commands;
  // Mail lines as they came over the wire: doubled dots are kept, \r\n becomes \n, and the closing
  // dot is left out.
  std::string data;

private:
  void serve() {
    int client = ::accept(listener_, nullptr, nullptr);
    auto say = [&](const std::string &line) { (void)::write(client, line.data(), line.size()); };
    say("220 mail.example.org ready\r\n");
    std::string buffer;
    bool inData = false;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(client, chunk, sizeof chunk)) > 0) {
      buffer.append(chunk, size_t(n));
      // A read may end in the middle of a line, so only complete lines are taken. From
      // "MAIL\r\nRC" this handles "MAIL" and keeps "RC" for the next read.
      for (size_t end; (end = buffer.find("\r\n")) != std::string::npos;) {
        std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        if (inData) {
          if (line == ".") {
            inData = false;
            say("250 queued\r\n");
          } else {
            data += line + "\n";
          }
          continue;
        }
        commands += line + "\n";
        if (line.rfind("DATA", 0) == 0) {
          inData = true;
          say("354 go on\r\n");
        } else if (line.rfind("QUIT", 0) == 0) {
          say("221 bye\r\n");
          ::close(client);
          return;
        } else {
          // EHLO lands here too. The bare answer offers no extensions, so the client is asked for
          // neither encryption nor a login.
          say("250 ok\r\n");
        }
      }
    }
    ::close(client);
  }

  int listener_ = -1;
  std::thread thread_;
};

} // namespace

TEST(Mailer, SmtpHandsTheMailToTheServer) {
  SystemClock clock;
  SmtpListener server;
  SmtpMailer mailer("smtp://127.0.0.1:" + std::to_string(server.port), "tessaland@example.org", clock);
  mailer.send(MAIL);
  EXPECT_NE(server.commands.find("MAIL FROM:<tessaland@example.org>"), std::string::npos) << server.commands;
  EXPECT_NE(server.commands.find("RCPT TO:<anna@example.com>"), std::string::npos) << server.commands;
  EXPECT_NE(server.data.find("To: anna@example.com\n"), std::string::npos) << server.data;
  EXPECT_NE(server.data.find("Subject: Set a new Tessaland password\n"), std::string::npos);
  // A leading dot is doubled on the wire, so the line cannot end the data.
  EXPECT_NE(server.data.find("\n..a line that starts with a dot\n"), std::string::npos) << server.data;
  EXPECT_NE(server.data.find("https://play.example.org/Auth/reset?token=abc"), std::string::npos);
}

TEST(Mailer, AnUnreachableSmtpServerIsAnError) {
  SystemClock clock;
  // Nothing is expected to listen on port 1, so the connection is refused at once.
  SmtpMailer mailer("smtp://127.0.0.1:1", "tessaland@example.org", clock);
  EXPECT_THROW(mailer.send(MAIL), std::runtime_error);
}

TEST(Mailer, TheOutboxHoldsWholeMailsOnlyItsOwnerMayRead) {
  TempFolder folder;
  SystemClock clock;
  OutboxMailer mailer(folder.path(), "tessaland@example.org", clock);
  mailer.send(MAIL);
  // The same mail twice must give two files, so a name cannot depend on the content alone.
  mailer.send(MAIL);
  int mails = 0;
  for (const auto &entry : std::filesystem::directory_iterator(folder.path())) {
    ++mails;
    EXPECT_EQ(entry.path().extension(), ".eml");
    struct stat info {};
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(entry.path());
    std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text.rfind("From: tessaland@example.org\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n\r\nHello Anna,\r\n"), std::string::npos);
  }
  EXPECT_EQ(mails, 2);
  EXPECT_THROW(OutboxMailer(folder.path() / "missing", "x@example.org", clock).send(MAIL), std::runtime_error);
}
