// fake_waapi_server [--fixture project.json] [--year N]
// Starts the fake Wwise authoring server, prints its port on the first line of standard
// output and serves until standard input closes (or the process is killed).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "testing/waapi/fake_waapi_server.h"

int main(int argc, char** argv) {
  fern_test::FakeWaapiServer server;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fixture") == 0 && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[i]);
        return 2;
      }
      try {
        server.load_project(nlohmann::json::parse(in));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "bad fixture: %s\n", e.what());
        return 2;
      }
    } else if (std::strcmp(argv[i], "--year") == 0 && i + 1 < argc) {
      server.set_version_year(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: %s [--fixture project.json] [--year N]\n", argv[0]);
      return 2;
    }
  }
  if (!server.start()) {
    std::fprintf(stderr, "cannot start the server\n");
    return 1;
  }
  std::printf("%d\n", server.port());
  std::fflush(stdout);
  // Serve until whoever started us closes our input.
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  server.stop();
  return 0;
}
