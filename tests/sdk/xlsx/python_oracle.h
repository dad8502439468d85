#pragma once
// Test support: Debian's openpyxl (under /usr/bin/python3) as an independent reader and
// writer of .xlsx files, and fresh temporary folders.
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace xlsx_test {

struct PythonResult {
  int status = -1;
  std::string output;  // stdout and stderr
};

// A new empty folder under the system's temporary folder.
inline std::string fresh_folder() {
  std::string tmpl = "/tmp/xlsx-test-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) return "/tmp";
  return tmpl;
}

// Runs script with /usr/bin/python3 (the interpreter that has openpyxl).
inline PythonResult run_python(const std::string& script) {
  static int counter = 0;
  const std::string file = "/tmp/xlsx-oracle-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".py";
  {
    std::ofstream out(file);
    out << "import sys, zipfile, openpyxl\n" << script;
  }
  PythonResult result;
  FILE* p = popen(("/usr/bin/python3 '" + file + "' 2>&1").c_str(), "r");
  if (p == nullptr) return result;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) result.output.append(buf.data(), n);
  const int status = pclose(p);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  unlink(file.c_str());
  return result;
}

// A Python string literal of text (UTF-8 bytes decoded by Python).
inline std::string py_str(const std::string& text) {
  std::string out = "bytes([";
  for (unsigned char c : text) out += std::to_string(c) + ",";
  return out + "]).decode('utf-8')";
}

}  // namespace xlsx_test
