// fake_waapi_server [--fixture project.json | --project default|game|switch_state] [--year N]
//                   [--select ID_OR_PATH]...
// Starts the fake Wwise authoring server, prints its port on the first line of standard
// output and serves until standard input closes (or the process is killed). --project loads
// one of the built-in projects; --select adds an object to the authoring application's
// selection.
//
// While it serves, each line on standard input is a command that sets the scene for scripts
// and tests in other processes; the answer is one line, "ok" (followed by a value for a
// question) or "error: <reason>":
//   project default|game|switch_state   load one of the built-in fixture projects
//   select [ID-OR-PATH ...]             what the authoring application has selected
//   reset                               back to the default project, no selection, an empty log
//   requests                            "ok N": the number of calls logged since the last reset
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/waapi/fake_waapi_server.h"
#include "testing/waapi/game_project.h"
#include "testing/waapi/switch_state_project.h"

namespace {

// The built-in project of that name, or null.
const nlohmann::json* built_in_project(const std::string& name) {
  if (name == "default") return &fern_test::FakeWaapiServer::default_project();
  if (name == "game") return &fern_test::game_project();
  if (name == "switch_state") return &fern_test::switch_state_project();
  return nullptr;
}

// Runs one command line; the answer line.
std::string run_command(fern_test::FakeWaapiServer& server, const std::string& line) {
  std::istringstream words(line);
  std::string command;
  if (!(words >> command)) return "ok";
  try {
    if (command == "project") {
      std::string name;
      words >> name;
      const nlohmann::json* project = built_in_project(name);
      if (project == nullptr) return "error: no fixture named '" + name + "'";
      server.load_project(*project);
      return "ok";
    }
    if (command == "select") {
      std::vector<std::string> selection;
      for (std::string id; words >> id;) selection.push_back(id);
      server.set_selection(std::move(selection));
      return "ok";
    }
    if (command == "reset") {
      server.reset();
      return "ok";
    }
    if (command == "requests") return "ok " + std::to_string(server.request_count());
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
  return "error: unknown command '" + command + "'";
}

}  // namespace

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
      const nlohmann::json* project = built_in_project(argv[++i]);
      if (project == nullptr) {
        std::fprintf(stderr, "unknown project %s\n", argv[i]);
        return 2;
      }
      server.load_project(*project);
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
  // Serve until whoever started us closes our input, running the commands it sends.
  std::string line;
  while (std::getline(std::cin, line)) {
    std::printf("%s\n", run_command(server, line).c_str());
    std::fflush(stdout);
  }
  server.stop();
  return 0;
}
