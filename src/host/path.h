#pragma once
// qv_api::path: file and folder helpers over the local file system (no host call). Paths are
// UTF-8 text; the render operations find the companion files of a render with
// SearchFilesInDir.
#include <functional>
#include <string>
#include <vector>

#include "core/values/qv_Path.h"

namespace qv_api::path {

// Fills info with the absolute path and its parts. 0; 1 with code 30 when nothing exists at
// the path (info untouched), 1 with code 1 for any other failure.
int GetPathInfo(std::string path, qv_object::qv_Path& info);

// Appends to out every entry below dir, at all depths (folders too; links to folders are not
// followed into), whose name ends in "." + extension, compared regardless of case. The paths
// are dir joined with the entry's path below it. True; on failure the code (31 dir is not a
// folder, 1 anything else) is stored and thrown on, and entries found before stay in out.
bool GetFilePathList(std::string& dir, std::string& extension, std::vector<std::string>& out);
std::vector<std::string> GetFilePathList(std::string dir, std::string extension);

// Joins basePath and folderName (with "_" and a local-time stamp for stampMode 1 "MMDD_hhmm",
// 2 "MMDD_hhmmss", 3 "YYYYMMDD_hhmmss") and creates that folder with every missing parent.
// Catches nothing and stores no code: its callers handle what it lets pass.
void SetFolderFolder_Common(std::string basePath, const char* folderName, int stampMode, std::string& folderPathOut,
                            std::string& folderNameOut);
// SetFolderFolder_Common, then the new folder's path into pathOut. False with code 1.
bool SetPathFolder(const char* basePath, const char* folderName, int stampMode, char* pathOut, int pathOutSize);

// Copies a file or a whole folder tree, replacing files of the same name; a file copied onto
// an existing folder lands inside it. False with code 1.
bool SetCopyFile(const char* from, const char* to);

// Write modes of WriteFile.
enum WriteMode : int {
  Replace = 0,     // an existing file is replaced
  KeepNumbered = 1,  // an existing file is kept; the text goes to name(1).ext, name(2).ext, ...
  Append = 2,      // the text is appended
};
// Writes text (up to its NUL) to dir joined with fileName, creating dir first when nothing is
// there. False with code 22 when the file cannot be opened (dir is a file, say), 23 for another
// mode, 1 for any other failure (a folder that cannot be made).
bool WriteFile(const char* dir, const char* fileName, const char* text, int mode);
// Reads dir joined with fileName into buf (cut at bufSize - 1 bytes); every line of the text,
// the last one too, ends with "\n". False with code 22 when it cannot be read, 1 otherwise.
bool ReadFile(const char* dir, const char* fileName, char* buf, int bufSize);

// Decides whether an entry (its absolute path) belongs to a search result.
using SearchFilter = std::function<bool(const std::string& path)>;
// The absolute paths of the entries of dir (below it at all depths when recursive; links to
// folders not followed into) whose name without extension contains nameSubstr (every entry
// when it is empty) and that filter accepts. Empty with code 31 when dir is not a folder,
// 1 for any other failure (an empty filter among them).
std::vector<std::string> SearchFilesInDir(std::string dir, std::string nameSubstr, bool recursive, SearchFilter filter);

}  // namespace qv_api::path
