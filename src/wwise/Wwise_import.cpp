// Sound creation and the import of audio files into Sounds.
#include <filesystem>
#include <system_error>

#include "core/errors/Bridge_IF.h"
#include "core/utility/common.h"
#include "core/values/qv_Path.h"
#include "wwise/Wwise.h"
#include "wwise/wwise_create_common.h"
#include "wwise/wwise_frame.h"
#include "wwise/wwise_read.h"

namespace qv_api {
namespace Wwise {

using create::AkJson;
using create::AkVariant;
using qv_object::qv_WwiseObject;

namespace {

// One property that must arrive as T; any other kind of value is unexpected (1).
template <class T>
T required_property(const std::string& itemID, const char* propertyName) {
  varType value = Wwise_GetProperty(itemID, propertyName, "");
  T* held = std::get_if<T>(&value);
  if (held == nullptr) throw qv_error::CommonExeption(qv_error::Unexpected);
  return std::move(*held);
}

// The audio file to import: a path that names no regular file is 43, links followed (a dangling
// one names none). So is a path whose status the file system cannot tell at all (a link to
// itself, a name part too long, a folder we may not search): that is an error, not a kind of file.
qv_object::qv_Path source_file(const std::string& sourcePath) {
  try {
    qv_object::qv_Path source(sourcePath);
    std::error_code unreadable;
    if (std::filesystem::is_regular_file(source.FilePath->value, unreadable)) return source;
  } catch (const std::filesystem::filesystem_error&) {
    // the path's status could not be read while taking it apart
  }
  throw qv_error::CommonExeption(qv_error::FileNotFound);
}

// A WAAPI call whose refusal (37) is this operation's own failure code.
void call_or_fail(const char* uri, AkJson& args, AkJson& options, AkJson& result, int refusedCode) {
  const int code = qv_waapi_client::call(uri, args, options, result);
  if (code == qv_error::WaapiCallFailed) throw qv_error::CommonExeption(refusedCode);
  frame::check(code);
}

}  // namespace

std::shared_ptr<qv_WwiseObject> Wwise_CreateSound(std::string parentItemID, std::string sourcePath,
                                                  std::string itemName, Wwise_SoundType kind, std::string language,
                                                  std::string subFolder) {
  return frame::run([&] {
    const bool voice = kind == Wwise_SoundType::Voice;
    std::string name = itemName;
    if (name.empty()) {
      name = sourcePath.empty()
                 ? std::string(voice ? "New Sound Voice" : "New Sound SFX")
                 : qv_utility::multi_to_utf8(qv_object::qv_Path(sourcePath).FileNameWithoutExtension->value);
    }
    auto record = std::make_shared<qv_WwiseObject>();
    AkJson::Map members = create::arguments(parentItemID, "Sound", name);
    members.emplace("@IsVoice", AkJson(AkVariant(voice)));
    AkJson args(std::move(members));
    AkJson options(AkJson::Type::Map);
    AkJson answer;
    call_or_fail(create::kObjectCreate, args, options, answer, qv_error::WwiseCreateFailed);
    create::read_created(answer, *record, qv_error::WwiseCreateFailed);
    varType path = 0;
    Wwise_GetProperty(record->ID->value, "Path", path, "");
    const std::string* pathText = std::get_if<std::string>(&path);
    if (pathText == nullptr) throw qv_error::CommonExeption(qv_error::Unexpected);
    record->Path->set(*pathText);
    Wwise_ImportAudioFile(record->ID->value, sourcePath, language, subFolder);
    return record;
  });
}

std::shared_ptr<qv_WwiseObject> Wwise_CreateSoundSFX(std::string parentItemID, std::string sourcePath,
                                                     std::string itemName, std::string subFolder) {
  Bridge_IF::reset_errorCode();
  return frame::run([&] {
    return Wwise_CreateSound(parentItemID, sourcePath, itemName, Wwise_SoundType::SFX, "", subFolder);
  });
}

std::shared_ptr<qv_WwiseObject> Wwise_CreateSoundVoice(std::string parentItemID, std::string sourcePath,
                                                       std::string itemName, std::string language,
                                                       std::string subFolder) {
  Bridge_IF::reset_errorCode();
  return frame::run([&] {
    return Wwise_CreateSound(parentItemID, sourcePath, itemName, Wwise_SoundType::Voice, language, subFolder);
  });
}

void Wwise_ImportAudioFile(std::string itemID, std::string sourcePath, std::string language, std::string subFolder) {
  frame::run([&] {
    if (required_property<std::string>(itemID, "type") != "Sound") {
      throw qv_error::CommonExeption(qv_error::ImportTargetNotSound);
    }
    const qv_object::qv_Path source = source_file(sourcePath);

    std::string importLanguage = "SFX";
    if (required_property<bool>(itemID, "IsVoice")) {
      importLanguage = !language.empty() ? language : required_property<std::string>("\\", "DefaultLanguage");
    }
    // The import names its Sound by path, its last element typed: "...\<Sound>Kick".
    std::vector<std::string> pieces = qv_utility::split(required_property<std::string>(itemID, "path"), "\\");
    pieces.back().insert(0, "<Sound>");

    AkJson::Map import{{"audioFile", create::text(qv_utility::multi_to_utf8(source.FilePath->value))},
                       {"importLanguage", create::text(importLanguage)},
                       {"objectPath", create::text(qv_utility::join(pieces, "\\"))},
                       {"originalsSubFolder", create::text(subFolder)}};
    AkJson args(AkJson::Map{{"importOperation", AkJson(AkVariant("useExisting"))},
                            {"imports", AkJson(AkJson::Array{AkJson(std::move(import))})}});
    AkJson options = read::return_options({"id", "name", "path"});
    AkJson result;
    call_or_fail("ak.wwise.core.audio.import", args, options, result, qv_error::WwiseImportFailed);
  });
}

}  // namespace Wwise
}  // namespace qv_api
