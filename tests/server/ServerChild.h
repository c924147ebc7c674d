/*
 * Spawns the server binary with its standard streams on files in the caller's folder, so a test
 * can read the log while the process runs. Construction returns without waiting for the server to
 * be ready; asking for a port is what waits, by polling the error file for the logged address. The
 * child ends by a signal followed by wait(), or is killed and reaped by the destructor.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char **environ;


inline std::string readFile(const std::filesystem::path &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The real executable as a child process, its output in files.
class ServerChild {
public:
  // out_ is declared before err_, so its initializer raises count_ first and the other two files
  // reuse that number: out1.txt, err1.txt, in1.txt. A restart in the same folder thus does not
  // read its predecessor's start line.
  ServerChild(const std::vector<std::string> &args, const std::filesystem::path &folder, const std::string &input = "")
      : out_(folder / ("out" + std::to_string(++count_) + ".txt")), err_(folder / ("err" + std::to_string(count_) + ".txt")) {
    std::filesystem::path in = folder / ("in" + std::to_string(count_) + ".txt");
    std::ofstream(in) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all = {TESSALAND_SERVER_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &arg : all) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TESSALAND_SERVER_BIN, &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }

  ~ServerChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
  }

  // The exit status, or 128 + the signal that ended it.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // A reaped pid may be reused by the system, so the destructor must no longer see it.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void signal(int number) { ::kill(pid_, number); }

  // The web service's port once the start line is logged; 0 if it never is.
  int port() { return loggedPort(" start web=127\\.0\\.0\\.1:([0-9]+) "); }
  // The game server's port, likewise.
  int gamePort() { return loggedPort(" game=127\\.0\\.0\\.1:([0-9]+) "); }

  int loggedPort(const char *pattern) {
    const std::regex START(pattern);
    // Up to 1000 reads 10 ms apart, so at least ten seconds before giving up. The patterns end in
    // a space, so a half-written port number does not match.
    for (int i = 0; i < 1000; ++i) {
      std::smatch match;
      std::string log = readFile(err_);
      if (std::regex_search(log, match, START)) {
        return std::stoi(match[1]);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  std::string out() const { return readFile(out_); }
  std::string err() const { return readFile(err_); }

private:
  static inline int count_ = 0;
  pid_t pid_ = -1;
  std::filesystem::path out_, err_;
};

