#pragma once
// The localized texts of the library, chosen once at load by the system language.
#include <memory>

namespace qv_app {

class message {
 public:
  // Same in every language.
  virtual const char* URL_SWS();
  virtual const char* ERROR_TITLE() = 0;
  // Same in every language.
  virtual const char* SWS_PROGRAM_NAME();
  // printf format with three %s: the function that needs the extension, the extension's
  // name, its web address.
  virtual const char* MSG_DEPENDENCY_ERROR() = 0;
  virtual const char* MSG_FAIL_LOAD_REAPER_EXTENSION() = 0;
  // Declared last so the text accessors keep their slots; the owner deletes through this base.
  virtual ~message() = default;
};

class message_jp : public message {
 public:
  const char* ERROR_TITLE() override;
  const char* MSG_DEPENDENCY_ERROR() override;
  const char* MSG_FAIL_LOAD_REAPER_EXTENSION() override;
};

class message_en : public message {
 public:
  const char* ERROR_TITLE() override;
  const char* MSG_DEPENDENCY_ERROR() override;
  const char* MSG_FAIL_LOAD_REAPER_EXTENSION() override;
};

// The chosen text set; null until the extension entry sets it at load.
extern std::unique_ptr<message> message_list;

}  // namespace qv_app
