#include "host/path.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/errors/qv_error.h"
#include "core/utility/common.h"
#include "host/host_frame.h"

namespace qv_api::path {

namespace fs = std::filesystem;
using host_frame::fail;

namespace {

// A text argument from a caller; a null pointer is a failure, never a crash.
std::string text_arg(const char* text) {
  if (text == nullptr) fail(qv_error::Unexpected);
  return text;
}

// folder + "/" + name, without doubling a separator; a name that begins with "/" stands
// alone. Nothing is normalised.
std::string join(const std::string& folder, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The extension of an entry name: from its last dot, dot included; empty without a dot or
// when the only dot starts the name.
std::string name_extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::string();
  return name.substr(dot);
}

// The local time now, formatted with strftime.
std::string local_stamp(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

const char* stamp_format(int stampMode) {
  switch (stampMode) {
    case 1: return "%m%d_%H%M";
    case 2: return "%m%d_%H%M%S";
    case 3: return "%Y%m%d_%H%M%S";
    default: return nullptr;
  }
}

// Whether anything (a dangling link too) already stands at the path.
bool taken(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(qv_utility::utf8_to_multi(path), ec));
}

// The first free name target(1).ext, target(2).ext, ... beside the target: the number goes
// into the last path component only, so a file name with folders keeps them once.
std::string free_numbered_name(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const auto [stem, extension] = qv_utility::split_extension(target.substr(folder.size()));
  for (unsigned long long n = 1;; ++n) {
    const std::string candidate = folder + stem + "(" + std::to_string(n) + ")." + extension;
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace

int GetPathInfo(std::string path, qv_object::qv_Path& info) {
  return host_frame::run(1, [&] {
    const int code = info.read_path(std::move(path), true);
    if (code != 0) fail(code);
    return 0;
  });
}

bool GetFilePathList(std::string& dir, std::string& extension, std::vector<std::string>& out) {
  return host_frame::run_throwing([&] {
    const fs::path root(dir);
    if (!fs::is_directory(root)) fail(qv_error::NotAFolder);
    const std::string wanted = "." + extension;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      if (qv_utility::Stricmp(name_extension(entry.path().filename().string()), wanted)) {
        out.push_back(qv_utility::multi_to_utf8(entry.path().string()));
      }
    }
    return true;
  });
}

std::vector<std::string> GetFilePathList(std::string dir, std::string extension) {
  std::vector<std::string> out;
  GetFilePathList(dir, extension, out);
  return out;
}

void SetFolderFolder_Common(std::string basePath, const char* folderName, int stampMode, std::string& folderPathOut,
                            std::string& folderNameOut) {
  std::string name = text_arg(folderName);
  if (const char* format = stamp_format(stampMode)) name += "_" + local_stamp(format);
  folderNameOut = name;
  folderPathOut = join(basePath, name);
  fs::create_directories(qv_utility::utf8_to_multi(folderPathOut));
}

bool SetPathFolder(const char* basePath, const char* folderName, int stampMode, char* pathOut, int pathOutSize) {
  return host_frame::run(false, [&] {
    std::string folderPath;
    std::string folderNameOut;
    SetFolderFolder_Common(text_arg(basePath), folderName, stampMode, folderPath, folderNameOut);
    qv_utility::strcpy(pathOut, pathOutSize, folderPath);
    return true;
  });
}

bool SetCopyFile(const char* from, const char* to) {
  return host_frame::run(false, [&] {
    fs::copy(qv_utility::utf8_to_multi(text_arg(from)), qv_utility::utf8_to_multi(text_arg(to)),
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return true;
  });
}

bool WriteFile(const char* dir, const char* fileName, const char* text, int mode) {
  return host_frame::run(false, [&] {
    const std::string folder = text_arg(dir);
    const std::string name = text_arg(fileName);
    const std::string content = text_arg(text);
    // Only a folder that is not there is made; anything else standing at the name (a file) is left
    // for the open to refuse.
    if (!folder.empty()) {
      const std::string onDisk = qv_utility::utf8_to_multi(folder);
      std::error_code ec;
      if (!fs::exists(fs::status(onDisk, ec))) fs::create_directories(onDisk);
    }
    std::string target = join(folder, name);
    std::ios::openmode openMode = std::ios::out | std::ios::binary;
    switch (mode) {
      case Replace:
        openMode |= std::ios::trunc;
        break;
      case KeepNumbered:
        // Anything already at a name keeps it, a file that cannot be read included: the
        // text only ever goes to a free name.
        if (taken(target)) target = free_numbered_name(target);
        openMode |= std::ios::trunc;
        break;
      case Append:
        openMode |= std::ios::app;
        break;
      default:
        fail(qv_error::OutOfRange);
    }
    std::ofstream file(qv_utility::utf8_to_multi(target), openMode);
    if (!file.is_open()) fail(qv_error::FileOpenFailed);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();
    // A write the file system refused (a full disk) is no success.
    if (file.fail()) fail(qv_error::Unexpected);
    return true;
  });
}

bool ReadFile(const char* dir, const char* fileName, char* buf, int bufSize) {
  return host_frame::run(false, [&] {
    const std::string source = qv_utility::utf8_to_multi(join(text_arg(dir), text_arg(fileName)));
    // A folder opens like a file here but has no text to read.
    std::error_code ec;
    if (fs::is_directory(source, ec)) fail(qv_error::FileOpenFailed);
    std::ifstream file(source, std::ios::in | std::ios::binary);
    if (!file.is_open()) fail(qv_error::FileOpenFailed);
    std::ostringstream content;
    content << file.rdbuf();
    std::string text = content.str();
    // Read line by line, every line ends with "\n", the last one too.
    if (!text.empty() && text.back() != '\n') text.push_back('\n');
    qv_utility::strcpy(buf, bufSize, text);
    return true;
  });
}

std::vector<std::string> SearchFilesInDir(std::string dir, std::string nameSubstr, bool recursive, SearchFilter filter) {
  return host_frame::run(std::vector<std::string>(), [&] {
    const fs::path given(qv_utility::utf8_to_multi(dir));
    const std::string part = qv_utility::utf8_to_multi(nameSubstr);
    if (!fs::is_directory(given)) fail(qv_error::NotAFolder);
    // Entries below an absolute folder are absolute themselves, joined as the path record
    // joins them (not normalised).
    const fs::path root = given.is_absolute() ? given : fs::current_path() / given;
    std::vector<std::string> found;
    auto visit = [&](const fs::directory_entry& entry) {
      const std::string stem = qv_utility::split_extension(entry.path().filename().string()).first;
      if (!part.empty() && stem.find(part) == std::string::npos) return;
      const std::string path = entry.path().string();
      if (filter(path)) found.push_back(qv_utility::multi_to_utf8(path));
    };
    if (recursive) {
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) visit(entry);
    } else {
      for (const fs::directory_entry& entry : fs::directory_iterator(root)) visit(entry);
    }
    return found;
  });
}

}  // namespace qv_api::path
