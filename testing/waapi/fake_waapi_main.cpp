// fake_waapi_server [--fixture project.json | --project default|game|switch_state] [--year N]
//                   [--select ID_OR_PATH]...
// Starts the fake Wwise authoring server, prints its port on the first line of standard
// output and serves until standard input closes (or the process is killed). --project loads
// one of the built-in projects; --select adds an object to the authoring application's
// selection.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include <string>
#include <vector>

#include "testing/waapi/fake_waapi_server.h"
#include "testing/waapi/game_project.h"
#include "testing/waapi/switch_state_project.h"

int main(int argc, char** argv) {
  fern_test::FakeWaapiServer server;
  std::vector<std::string> selection;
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
    } else if (std::strcmp(argv[i], "--project") == 0 && i + 1 < argc) {
      const std::string name = argv[++i];
      if (name == "game") {
        server.load_project(fern_test::game_project());
      } else if (name == "switch_state") {
        server.load_project(fern_test::switch_state_project());
      } else if (name == "default") {
        server.load_project(fern_test::FakeWaapiServer::default_project());
      } else {
        std::fprintf(stderr, "unknown project %s\n", name.c_str());
        return 2;
      }
    } else if (std::strcmp(argv[i], "--select") == 0 && i + 1 < argc) {
      selection.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--year") == 0 && i + 1 < argc) {
      server.set_version_year(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr,
                   "usage: %s [--fixture project.json | --project default|game|switch_state] [--year N] "
                   "[--select ID_OR_PATH]...\n",
                   argv[0]);
      return 2;
    }
  }
  server.set_selection(selection);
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
