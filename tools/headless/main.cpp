// tessaland-headless: the local game server on a virtual clock, driven by
// JSON lines on standard input; see HeadlessDriver.h.

#include <cstdio>
#include <iostream>
#include <string>

#include "tools/headless/HeadlessDriver.h"

int main() {
  std::ios::sync_with_stdio(false);
  tessaland::HeadlessDriver driver([](const std::string& line) {
    std::cout << line << '\n';
  });
  std::string line;
  while (std::getline(std::cin, line)) {
    driver.handleLine(line);
    std::cout.flush();
  }
  return 0;
}
