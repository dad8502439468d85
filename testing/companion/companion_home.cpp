#include "testing/companion/companion_home.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/errors/Bridge_IF.h"

namespace fern_test {

namespace fs = std::filesystem;

static std::string make_temp_dir() {
  std::string templ = (fs::temp_directory_path() / "fern-home-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place inside the string's own buffer, so templ ends up holding
  // the folder that was made.
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return templ;
}

const char* companion_library_path() { return FERN_COMPANION_LIBRARY; }

std::string install_companion_home() {
  std::string home = make_temp_dir();
  // The suffix is appended as plain text, not joined as a path component.
  fs::path target = fs::path(home + Bridge_IF::companion_suffix);
  fs::create_directories(target.parent_path());
  fs::copy_file(FERN_COMPANION_LIBRARY, target, fs::copy_options::overwrite_existing);
  // HOME changes only after the copy succeeded; a throw from copy_file leaves it as it was.
  setenv("HOME", home.c_str(), 1);
  return home;
}

std::string empty_home() {
  std::string home = make_temp_dir();
  setenv("HOME", home.c_str(), 1);
  return home;
}

}  // namespace fern_test
