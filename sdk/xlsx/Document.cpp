/*
 * Loads an .xlsx package completely into memory as a map of entry bytes plus their original order,
 * then parses the content types, the workbook and the workbook relationships to list the sheets.
 * Sheet trees and the shared string table are parsed only on first use. Workbook edits change the
 * pugixml trees and set workbookChanged. A save serialises only the trees that changed, copies
 * every other entry byte for byte into a new zip built in memory, and writes that zip through a
 * temporary file renamed over the target. Document owns the DocumentData; Workbook and Worksheet
 * handles only point into it, and close or a reopen invalidates them.
 */
#include "sdk/xlsx/Document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_set>

#include "sdk/xlsx/detail.h"

namespace xlsx {

namespace detail {

namespace {

// Namespace and type URIs written into the relationship, override and sheet elements that
// addWorksheet adds; relPrefix recognises an existing prefix by NsRel.
constexpr const char* NsRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* NsPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* RelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* TypeWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
// parse_declaration keeps the XML declaration as a node, which serialize looks for;
// parse_ws_pcdata_single keeps whitespace-only text when it is an element's only child, so such
// text survives a load and save.
constexpr unsigned ParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// Relationship types are matched on their last segment, so any URI ending in "/worksheet" (or
// "/calcChain", ...) counts, whatever namespace precedes it.
bool endsWith(const char* s, const char* suffix) {
  const size_t n = std::strlen(s), m = std::strlen(suffix);
  return n >= m && std::memcmp(s + n - m, suffix, m) == 0;
}

// Besides pugixml's own parse errors, a buffer with no root element is refused, so callers can use
// document_element() without checking it.
void parseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& what) {
  pugi::xml_parse_result res = doc.load_buffer(bytes.data(), bytes.size(), ParseFlags, pugi::encoding_auto);
  if (!res || !doc.document_element()) throw Error("cannot read " + what + ": " + res.description());
}

// Adapts pugixml's output interface to appending into a std::string.
struct StringWriter : pugi::xml_writer {
  std::string& out;
  explicit StringWriter(std::string& o) : out(o) {}
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// format_raw adds no indentation or line breaks, so the saved text holds only the whitespace the
// tree holds. A tree that already carries a declaration node, kept by parse_declaration or added
// by addDeclaration, is written with that one alone.
std::string serialize(const pugi::xml_document& doc) {
  std::string out;
  StringWriter w(out);
  const bool hasDeclaration = doc.first_child().type() == pugi::node_declaration;
  doc.save(w, "", pugi::format_raw | (hasDeclaration ? pugi::format_no_declaration : 0u), pugi::encoding_utf8);
  return out;
}

// Prepended so that the declaration is the first node, the only place serialize looks for it.
void addDeclaration(pugi::xml_document& doc) {
  pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
  decl.append_attribute("standalone").set_value("yes");
}

// ---- package files -------------------------------------------------------------------

// Limits of what a package may hold once unpacked. A classic zip records at most 4 GiB - 1
// for an entry (only its ZIP64 extension can declare more), and spreadsheet programs write no
// workbook that comes near it; a package that declares more is refused before a byte is read.
constexpr zip_uint64_t MaxEntryBytes = 0xFFFFFFFFull;
// A limit on the sum of every entry's declared size, applied on top of the per-entry limit.
constexpr zip_uint64_t MaxPackageBytes = 0xFFFFFFFFull;
// Deflate expands a byte to at most 1032: what a file of this size can really unpack to, and
// so how much memory is worth reserving ahead for an entry. More grows only as bytes arrive.
constexpr zip_uint64_t MaxDeflateRatio = 1032;

// Gives 0 when stat fails or the file is empty; reserveLimit then falls back to its fixed 64 KiB.
zip_uint64_t fileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && st.st_size > 0 ? static_cast<zip_uint64_t>(st.st_size) : 0;
}

// Reads one entry whole. The declared size is only believed as far as the bytes arriving bear
// it out: a few hundred bytes that declare gigabytes cost a few hundred bytes.
std::string readEntry(zip_t* za, zip_uint64_t index, const std::string& name, zip_uint64_t declared,
                      zip_uint64_t reserveLimit, std::vector<char>& chunk) {
  zip_file_t* f = zip_fopen_index(za, index, 0);
  if (f == nullptr) throw Error("damaged package entry " + name);
  std::string data;
  // Example: a 1 MiB file gives a reserveLimit of 1048576 * 1032 + 65536 = 1082195968 bytes, so an
  // entry that declares 3 GiB reserves no more than that up front.
  data.reserve(static_cast<size_t>(std::min(declared, reserveLimit)));
  bool ok = true;
  for (;;) {
    const zip_int64_t got = zip_fread(f, chunk.data(), chunk.size());
    // zip_fread returns 0 at the end of the entry and a negative value on a read or decompression
    // error; only a clean end leaves ok set.
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    // data never grows past declared, so the subtraction cannot underflow. Example: with 100 bytes
    // declared and 90 read, a chunk of 20 is refused instead of appended.
    if (static_cast<zip_uint64_t>(got) > declared - data.size()) {  // more than the entry declares
      ok = false;
      break;
    }
    data.append(chunk.data(), static_cast<size_t>(got));
  }
  // The close result is checked as well, so an error reported only at close still fails the entry.
  if (zip_fclose(f) != 0) ok = false;
  // A short entry is refused just like a long one: the bytes must match the declared size exactly.
  if (!ok || data.size() != declared) throw Error("damaged package entry " + name);
  return data;
}

// Works in two passes. The first collects and checks every entry's declared size. The second
// unpacks, so a package that is too large fails before any data is read.
void readPackage(const std::string& path, DocumentData& d) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (za == nullptr) throw Error("not a workbook package: " + path);
  // zip_discard closes the archive without writing anything back. It runs on every exit from this
  // function, including the throws.
  struct Closer {
    zip_t* z;
    ~Closer() { zip_discard(z); }
  } closer{za};
  const zip_int64_t count = zip_get_num_entries(za, 0);
  if (count < 0) throw Error("damaged package: " + path);

  // Every entry's declared size is checked before anything is unpacked.
  struct Entry {
    zip_uint64_t index;
    std::string name;
    zip_uint64_t size;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<size_t>(count));
  zip_uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // Sizes must be known, because both the limits and readEntry's exact-length check depend on
    // them.
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.name == nullptr ||
        (st.valid & ZIP_STAT_SIZE) == 0)
      throw Error("damaged package: " + path);
    std::string name = st.name;
    if (name.empty() || name.back() == '/') continue;  // folder entries carry nothing
    // The limit is written as a subtraction so that total + size cannot overflow; total stays at
    // most MaxPackageBytes. Example: with total 4000000000, an entry of 300000000 exceeds the
    // remaining 294967295 and is refused.
    if (st.size > MaxEntryBytes || st.size > MaxPackageBytes - total)
      throw Error("package entry " + name + " is larger than any workbook: " + path);
    total += st.size;
    entries.push_back({static_cast<zip_uint64_t>(i), std::move(name), st.size});
  }

  // Capping the file size first keeps the product within 64 bits. The extra 65536 leaves room for
  // small or unreadable-size files.
  const zip_uint64_t reserveLimit = std::min(fileSize(path), MaxPackageBytes) * MaxDeflateRatio + 65536;
  // One 64 KiB buffer is reused by every entry.
  std::vector<char> chunk(64 * 1024);
  for (Entry& e : entries) {
    std::string data = readEntry(za, e.index, e.name, e.size, reserveLimit, chunk);
    // When a name occurs twice, the first entry's bytes are kept and the name enters entryOrder
    // only once, so a rewritten package holds each name once.
    if (d.parts.emplace(e.name, std::move(data)).second) d.entryOrder.push_back(std::move(e.name));
  }
}

// Examples: "book.xlsx" gives ".", "/book.xlsx" gives "/", "dir/book.xlsx" gives "dir".
std::string parentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a save replaces: a symbolic link is followed to its final target, so the link
// stays a link and its target gets the new content.
std::string followLinks(const std::string& path) {
  // Stops at the first path that is no link or cannot be lstat'ed. A link to a file not yet
  // created therefore yields the target's path, and the save creates that file.
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit on a chain of links
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    // A link's st_size is the length of its target. The extra byte lets a result that fills the
    // buffer be recognised as truncated, and 255 serves when the file system reports 0.
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    for (;;) {
      const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
      if (n < 0) throw Error("cannot read the link " + current);
      // A result shorter than the buffer is complete; one that fills it may have been cut off, so
      // the buffer doubles and the read repeats.
      if (static_cast<size_t>(n) < target.size()) {
        target.resize(static_cast<size_t>(n));
        break;
      }
      target.resize(target.size() * 2);  // the link changed since lstat
    }
    // A relative target is resolved against the folder of the link that holds it, not against the
    // working directory.
    current = !target.empty() && target[0] == '/' ? target : parentFolder(current) + "/" + target;
  }
  throw Error("too many levels of symbolic links: " + path);
}

// Writes bytes to a new file in the target's folder and renames it over the target, so
// the old file stays intact until the new one is complete. The new file keeps the mode of the
// file it replaces; a file saved for the first time gets the usual mode for new files (the
// kernel applies the process's umask, which is only ever read that way: changing it, even for
// a moment, would change the mode of files other threads create meanwhile).
void writeFileReplacing(const std::string& path, const std::string& bytes) {
  // Shared by all threads. Together with the process id it makes each temporary name distinct, and
  // O_EXCL below guards against any remaining collision.
  static std::atomic<unsigned> counter{0};
  const std::string target = followLinks(path);
  const std::string folder = parentFolder(target);
  struct stat st;
  const bool replacing = ::stat(target.c_str(), &st) == 0;
  // 07777 keeps the setuid, setgid and sticky bits along with the permission bits, so fchmod can
  // restore all of them.
  const mode_t keptMode = replacing ? (st.st_mode & 07777) : 0;
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = folder + "/.~xlsx-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    // The file is created with at most read and write bits, filtered by the umask. A new file ends
    // up as 0666 minus the umask; a replacing file gets its exact old mode from fchmod just below.
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? (keptMode & 0666) : 0666);
    // Only a name collision is retried, up to 100 names; any other error ends the attempts at
    // once.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw Error("cannot write next to " + target);
  bool ok = true;
  // fchmod is needed because the mode passed to open was cut down by the umask and could not carry
  // the execute or special bits.
  if (replacing && ::fchmod(fd, keptMode) != 0) {
    // Some file systems keep no modes; what counts is that the file ends up as it was.
    struct stat now;
    ok = ::fstat(fd, &now) == 0 && (now.st_mode & 07777) == keptMode;
  }
  size_t done = 0;
  // write may store fewer bytes than asked for or be interrupted by a signal; the loop continues
  // from where it stopped until every byte is written.
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The data reaches the disk before the rename, so the name never points at a file whose content
  // is still only in memory.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  // The temporary file lives in the target's folder so that rename replaces the target in one step
  // within one file system. On any failure the temporary file is removed and the old file is left
  // untouched.
  if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    throw Error("cannot write " + target);
  }
}

// Builds the zip archive of the given entries in memory.
std::string buildPackage(const std::vector<std::pair<std::string, const std::string*>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // An empty in-memory source that the archive is written into; nothing touches the disk.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw Error("cannot build package");
  zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (za == nullptr) {
    zip_source_free(buffer);
    zip_error_fini(&error);
    throw Error("cannot build package");
  }
  // Takes an extra reference, so the buffer survives zip_close (which otherwise frees the
  // archive's source) and its bytes can be read back below.
  zip_source_keep(buffer);
  for (const auto& [name, data] : entries) {
    // The entry's bytes are borrowed, not copied, and read only when zip_close writes the archive.
    // Every string passed in must therefore live until this function returns.
    zip_source_t* s = zip_source_buffer(za, data->data(), data->size(), 0);
    const zip_int64_t idx = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      // A source that zip_file_add refused still belongs to the caller and is freed here. The
      // buffer is freed separately because of the extra reference taken above.
      if (s) zip_source_free(s);
      zip_discard(za);
      zip_source_free(buffer);
      throw Error("cannot add " + name + " to package");
    }
    // Fast deflate: sheets are large and repetitive, a higher level buys little.
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 1) != 0) {
      zip_discard(za);
      zip_source_free(buffer);
      throw Error("cannot compress " + name);
    }
  }
  // The whole archive is compressed and written into the buffer here.
  if (zip_close(za) != 0) {
    zip_discard(za);
    zip_source_free(buffer);
    throw Error("cannot build package");
  }
  std::string out;
  zip_stat_t st;
  zip_stat_init(&st);
  // The stat gives the size of the finished archive; the buffer must be opened before it can be
  // read.
  if (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0) {
    zip_source_free(buffer);
    throw Error("cannot build package");
  }
  out.resize(static_cast<size_t>(st.size));
  // An empty archive is not read at all.
  const zip_int64_t got = out.empty() ? 0 : zip_source_read(buffer, out.data(), st.size);
  const bool closed = zip_source_close(buffer) == 0;
  zip_source_free(buffer);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size || !closed) throw Error("cannot build package");
  return out;
}

// Returns the first relationship element with that Id, or an empty node (which tests false) when
// there is none.
pugi::xml_node findRelationship(const pugi::xml_document& rels, const std::string& id) {
  for (pugi::xml_node r = rels.document_element().first_child(); r; r = r.next_sibling())
    if (r.type() == pugi::node_element && id == r.attribute("Id").value()) return r;
  return {};
}

// Every relationship by its Id (the first of a repeated Id), for look-ups that would otherwise
// scan them all once per sheet. The keys view the tree's own text: valid while it is unchanged.
std::unordered_map<std::string_view, pugi::xml_node> relationshipsById(const pugi::xml_document& rels) {
  std::unordered_map<std::string_view, pugi::xml_node> byId;
  for (pugi::xml_node r = rels.document_element().first_child(); r; r = r.next_sibling())
    if (r.type() == pugi::node_element) byId.emplace(r.attribute("Id").value(), r);
  return byId;
}

// The attribute of a <sheet> element in the relationships namespace ("r:id" as a rule).
pugi::xml_attribute relIdAttribute(pugi::xml_node sheet) {
  // Any prefix is accepted, because a workbook may bind the relationships namespace to another
  // prefix; the first attribute whose local name is "id" after a colon is taken.
  for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute()) {
    const char* colon = std::strchr(a.name(), ':');
    if (colon && !std::strcmp(colon + 1, "id")) return a;
  }
  return {};
}

// Prefix under which the workbook part declares the relationships namespace; declares
// "r" when it has none.
std::string relPrefix(pugi::xml_node root) {
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    // The prefix is read from the root's xmlns declarations by matching the namespace URI.
    if (!std::strncmp(a.name(), "xmlns:", 6) && !std::strcmp(a.value(), NsRel)) return std::string(a.name() + 6);
  }
  // Adds the declaration to the workbook tree itself, so callers must already be committed to
  // changing the workbook.
  root.append_attribute("xmlns:r").set_value(NsRel);
  return "r";
}

// The parts of a new workbook, which refer to one another: the root relationship points at
// xl/workbook.xml, the workbook's sheet Sheet1 uses rId1, which in the workbook relationships
// targets worksheets/sheet1.xml, and each part has its content-type override. The style sheet
// holds the one default cell format that index 0 refers to.
const char* BlankContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";
const char* BlankRootRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";
const char* BlankWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView activeTab=\"0\"/></bookViews>"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char* BlankWorkbookRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";
const char* BlankSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<dimension ref=\"A1\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
    "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "</worksheet>";
const char* BlankStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// Part names in [Content_Types].xml start with "/". Every matching Override is removed; Default
// elements carry no PartName and stay.
void removeContentTypeOverride(DocumentData& d, const std::string& part) {
  const std::string partName = "/" + part;
  pugi::xml_node types = d.contentTypes.document_element();
  // The next sibling is fetched before a removal, since a removed node no longer leads to it.
  for (pugi::xml_node o = types.first_child(); o;) {
    pugi::xml_node next = o.next_sibling();
    if (o.type() == pugi::node_element && partName == o.attribute("PartName").value()) types.remove_child(o);
    o = next;
  }
}

// Dropping the name from entryOrder is what keeps writeDocument from writing the part. A name that
// is not present changes nothing.
void removePart(DocumentData& d, const std::string& part) {
  d.parts.erase(part);
  d.entryOrder.erase(std::remove(d.entryOrder.begin(), d.entryOrder.end(), part), d.entryOrder.end());
}

}  // namespace

// Examples: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and an empty part gives the
// package's "_rels/.rels".
std::string relsPartOf(const std::string& part) {
  const auto slash = part.find_last_of('/');
  if (slash == std::string::npos) return "_rels/" + part + ".rels";
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// A target starting with "/" is taken from the package root, and any other target from the source
// part's folder. "." and empty segments are dropped, and ".." removes the previous segment (at the
// root it is ignored). Examples: "worksheets/sheet1.xml" from "xl/workbook.xml" gives
// "xl/worksheets/sheet1.xml"; "../media/a.png" from "xl/worksheets/sheet1.xml" gives
// "xl/media/a.png".
std::string resolveTarget(const std::string& sourcePart, const std::string& target) {
  std::string joined;
  if (!target.empty() && target[0] == '/') {
    joined = target.substr(1);
  } else {
    const auto slash = sourcePart.find_last_of('/');
    joined = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // Using <= makes the loop also handle the text after the last slash, and a joined path that is
  // empty.
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string seg = joined.substr(start, end - start);
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(std::move(seg));
    }
    start = end + 1;
  }
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out.push_back('/');
    out += parts[i];
  }
  return out;
}

// Parses the whole table on the first request and serves every later request from the vector. A
// workbook without a shared strings part yields an empty table, so any index fails.
const std::string& DocumentData::sharedString(size_t index) {
  if (!sharedStringsLoaded) {
    sharedStringsLoaded = true;
    auto it = parts.find(sharedStringsPart);
    if (!sharedStringsPart.empty() && it != parts.end()) {
      pugi::xml_document sst;
      parseXml(sst, it->second, sharedStringsPart);
      pugi::xml_node root = sst.document_element();
      Names n;
      // The root's prefix is used for every name looked up, so a table whose elements carry a
      // prefix is read the same way.
      n.init(prefixOf(root.name()));
      const std::string si = n.prefix + "si";
      for (pugi::xml_node item = root.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element || std::strcmp(item.name(), si.c_str()) != 0) continue;
        std::string text;
        for (pugi::xml_node ch = item.first_child(); ch; ch = ch.next_sibling()) {
          if (ch.type() != pugi::node_element) continue;
          if (!std::strcmp(ch.name(), n.t.c_str())) {
            appendElementText(text, ch);
          } else if (!std::strcmp(ch.name(), n.r.c_str())) {
            pugi::xml_node t = ch.child(n.t.c_str());
            if (t) appendElementText(text, t);
          }  // phonetic runs (rPh) are reading aids, not part of the text
        }
        // Every si item adds one entry, even an empty one, so an entry's position matches the
        // index that cells use.
        sharedStrings.push_back(std::move(text));
      }
    }
  }
  // Each index is checked, since cells carry it as plain data.
  if (index >= sharedStrings.size()) throw Error("shared string index out of range");
  return sharedStrings[index];
}

// Parses a sheet once and caches the result in the entry. Entries that are not worksheets, or
// whose part is missing from the package, are refused.
SheetData& DocumentData::load(SheetEntry& entry) {
  if (entry.data) return *entry.data;
  if (!entry.isWorksheet) throw Error("not a worksheet: " + entry.name);
  auto it = parts.find(entry.part);
  if (entry.part.empty() || it == parts.end()) throw Error("worksheet part missing: " + entry.name);
  auto data = std::make_unique<SheetData>();
  data->doc = this;
  data->part = entry.part;
  parseXml(data->xml, it->second, entry.part);
  // index() runs before the data is stored, so if it throws the entry stays unloaded and a later
  // call tries again.
  data->index();
  entry.data = std::move(data);
  return *entry.data;
}

// A linear, exact comparison of names in workbook order; returns null when there is no match.
SheetEntry* DocumentData::findSheet(const std::string& name) const {
  for (const auto& e : sheets)
    if (e->name == name) return e.get();
  return nullptr;
}

namespace {

std::unique_ptr<DocumentData> openPackage(const std::string& path) {
  auto d = std::make_unique<DocumentData>();
  d->path = path;
  readPackage(path, *d);
  auto ct = d->parts.find("[Content_Types].xml");
  if (ct == d->parts.end()) throw Error("not a workbook package: " + path);
  parseXml(d->contentTypes, ct->second, "[Content_Types].xml");

  // This default is used when the root relationships are missing or name no officeDocument part.
  d->workbookPart = "xl/workbook.xml";
  auto rootRels = d->parts.find("_rels/.rels");
  if (rootRels != d->parts.end()) {
    pugi::xml_document rels;
    parseXml(rels, rootRels->second, "_rels/.rels");
    for (pugi::xml_node r = rels.document_element().first_child(); r; r = r.next_sibling()) {
      if (r.type() == pugi::node_element && endsWith(r.attribute("Type").value(), "/officeDocument")) {
        // The root relationships belong to the package root, hence the empty source part.
        d->workbookPart = resolveTarget("", r.attribute("Target").value());
        break;
      }
    }
  }
  auto wb = d->parts.find(d->workbookPart);
  if (wb == d->parts.end()) throw Error("no workbook in package: " + path);
  parseXml(d->workbook, wb->second, d->workbookPart);
  d->workbookRelsPart = relsPartOf(d->workbookPart);
  auto wbRels = d->parts.find(d->workbookRelsPart);
  if (wbRels != d->parts.end()) {
    parseXml(d->workbookRels, wbRels->second, d->workbookRelsPart);
  } else {
    d->workbookRels.append_child("Relationships").append_attribute("xmlns").set_value(NsPackageRel);
    addDeclaration(d->workbookRels);
    d->entryOrder.push_back(d->workbookRelsPart);
    d->workbookChanged = true;
  }
  // Targets are resolved against the workbook part. If a type occurs twice, the last one found
  // wins.
  for (pugi::xml_node r = d->workbookRels.document_element().first_child(); r; r = r.next_sibling()) {
    if (r.type() != pugi::node_element) continue;
    const char* type = r.attribute("Type").value();
    if (endsWith(type, "/sharedStrings"))
      d->sharedStringsPart = resolveTarget(d->workbookPart, r.attribute("Target").value());
    else if (endsWith(type, "/calcChain"))
      d->calcChainPart = resolveTarget(d->workbookPart, r.attribute("Target").value());
  }

  pugi::xml_node root = d->workbook.document_element();
  d->workbookPrefix = prefixOf(root.name());
  // The root's prefix is reused for every element looked up or added under the workbook root.
  d->sheetsNode = root.child((d->workbookPrefix + "sheets").c_str());
  if (!d->sheetsNode) throw Error("workbook without sheets: " + path);
  const std::string sheetName = d->workbookPrefix + "sheet";
  // The keys view text inside workbookRels, which this function does not change.
  const auto relationships = relationshipsById(d->workbookRels);
  // Spreadsheet programs never write two sheets of one name or two sheets on one part, and a
  // sheet index has 16 bits: a workbook that breaks these is damaged, and reading it on would
  // give one sheet for another.
  std::unordered_set<std::string_view, SheetNameHash, SheetNameEqual> names;
  std::unordered_set<std::string_view> parts;
  for (pugi::xml_node s = d->sheetsNode.first_child(); s; s = s.next_sibling()) {
    if (s.type() != pugi::node_element || std::strcmp(s.name(), sheetName.c_str()) != 0) continue;
    if (d->sheets.size() >= MaxSheets) throw Error("more sheets than a workbook holds: " + path);
    auto e = std::make_unique<SheetEntry>();
    e->doc = d.get();
    e->node = s;
    e->name = s.attribute("name").value();
    e->relId = relIdAttribute(s).value();
    const auto rel = relationships.find(e->relId);
    // An unknown Id or an external target leaves part empty and isWorksheet false. The sheet is
    // still listed, but load refuses it, as it does sheets whose relationship type is not
    // "/worksheet".
    if (rel != relationships.end() && std::strcmp(rel->second.attribute("TargetMode").value(), "External") != 0) {
      e->part = resolveTarget(d->workbookPart, rel->second.attribute("Target").value());
      e->isWorksheet = endsWith(rel->second.attribute("Type").value(), "/worksheet");
    }
    d->sheets.push_back(std::move(e));
    const SheetEntry& added = *d->sheets.back();
    if (!names.insert(added.name).second) throw Error("two sheets named " + added.name + ": " + path);
    // Sheets without a part are not checked for sharing one.
    if (!added.part.empty() && !parts.insert(added.part).second) throw Error("two sheets on " + added.part + ": " + path);
  }
  return d;
}

// A sheet without a state attribute counts as visible.
bool isVisible(const SheetEntry& e) {
  const char* state = e.node.attribute("state").value();
  return std::strcmp(state, "hidden") != 0 && std::strcmp(state, "veryHidden") != 0;
}

// Rewrites the dimension ref, if the sheet has that element, from the rows that hold cells. The
// first such row gives the top, the last gives the bottom, each row's front cell gives the
// leftmost column, and maxColumn gives the right edge. Example: cells B2 and D5 give "B2:D5", a
// single cell C3 gives "C3", and a sheet without cells gives "A1".
void updateDimension(SheetData& s) {
  pugi::xml_node dim = s.xml.document_element().child(s.n.dimension.c_str());
  if (!dim) return;
  std::string ref = "A1";
  if (!s.rows.empty() && s.maxColumn > 0) {
    uint16_t minCol = MaxColumns;
    uint32_t minRow = 0, maxRow = 0;
    for (const auto& [r, rec] : s.rows) {
      if (rec.cells.empty()) continue;
      if (minRow == 0) minRow = r;
      maxRow = r;
      minCol = std::min(minCol, rec.cells.front().column);
    }
    if (minRow != 0) {
      ref = CellReference::columnAsString(minCol) + std::to_string(minRow);
      const std::string last = CellReference::columnAsString(s.maxColumn) + std::to_string(maxRow);
      if (last != ref) ref += ":" + last;
    }
  }
  if (dim.attribute("ref"))
    dim.attribute("ref").set_value(ref.c_str());
  else
    dim.append_attribute("ref").set_value(ref.c_str());
}

void writeDocument(DocumentData& d, const std::string& path) {
  // A written cell that lost its formula must not stay in the calculation chain;
  // without the chain the reading program rebuilds it.
  bool formulaRemoved = false;
  for (const auto& e : d.sheets)
    if (e->data && e->data->formulaRemoved) formulaRemoved = true;
  // Every calcChain relationship goes, together with the part and its content-type override;
  // clearing calcChainPart keeps a later save from repeating this.
  if (formulaRemoved && !d.calcChainPart.empty()) {
    pugi::xml_node rels = d.workbookRels.document_element();
    for (pugi::xml_node r = rels.first_child(); r;) {
      pugi::xml_node next = r.next_sibling();
      if (r.type() == pugi::node_element && endsWith(r.attribute("Type").value(), "/calcChain"))
        rels.remove_child(r);
      r = next;
    }
    removeContentTypeOverride(d, d.calcChainPart);
    removePart(d, d.calcChainPart);
    d.calcChainPart.clear();
    d.workbookChanged = true;
  }

  // A deque keeps its elements in place as it grows, so the pointers in fresh and entries stay
  // valid. The strings must outlive buildPackage, which only borrows them.
  std::deque<std::string> owned;
  std::unordered_map<std::string, const std::string*> fresh;
  // Unchanged workbook-level parts are not serialised again; their bytes as read are copied.
  if (d.workbookChanged) {
    fresh[d.workbookPart] = &owned.emplace_back(serialize(d.workbook));
    fresh[d.workbookRelsPart] = &owned.emplace_back(serialize(d.workbookRels));
    fresh["[Content_Types].xml"] = &owned.emplace_back(serialize(d.contentTypes));
  }
  for (const auto& e : d.sheets) {
    // Only loaded sheets marked modified are serialised; every other sheet is written from its
    // original bytes.
    if (e->data && e->data->modified) {
      updateDimension(*e->data);
      fresh[e->part] = &owned.emplace_back(serialize(e->data->xml));
    }
  }
  std::vector<std::pair<std::string, const std::string*>> entries;
  entries.reserve(d.entryOrder.size());
  // Entries keep the package's original order, with parts added by addWorksheet at the end. A name
  // found in neither map is skipped.
  for (const auto& name : d.entryOrder) {
    auto f = fresh.find(name);
    if (f != fresh.end()) {
      entries.emplace_back(name, f->second);
      continue;
    }
    auto p = d.parts.find(name);
    if (p != d.parts.end()) entries.emplace_back(name, &p->second);
  }
  // If the write throws, nothing below runs and workbookChanged stays set, so a later save writes
  // the workbook parts again.
  writeFileReplacing(path, buildPackage(entries));
  // The trees stay authoritative; keep the fresh bytes of the workbook-level parts so a
  // later save without changes copies them.
  if (d.workbookChanged) {
    d.parts[d.workbookPart] = *fresh[d.workbookPart];
    d.parts[d.workbookRelsPart] = *fresh[d.workbookRelsPart];
    d.parts["[Content_Types].xml"] = *fresh["[Content_Types].xml"];
    d.workbookChanged = false;
  }
}

}  // namespace
}  // namespace detail

// ---- Workbook ------------------------------------------------------------------------

std::vector<std::string> Workbook::sheetNames() const {
  std::vector<std::string> out;
  out.reserve(data_->sheets.size());
  for (const auto& e : data_->sheets) out.push_back(e->name);
  return out;
}

bool Workbook::hasSheet(const std::string& name) const { return data_->findSheet(name) != nullptr; }

// The cast cannot lose sheets, since openPackage and addWorksheet keep the count within MaxSheets.
uint16_t Workbook::sheetCount() const { return static_cast<uint16_t>(data_->sheets.size()); }

Worksheet Workbook::worksheet(const std::string& name) const {
  detail::SheetEntry* e = data_->findSheet(name);
  if (e == nullptr) throw Error("no sheet named " + name);
  // The sheet is parsed before the handle is returned, so a damaged or non-worksheet sheet fails
  // here.
  data_->load(*e);
  return Worksheet(e);
}

Worksheet Workbook::worksheet(uint16_t index) const {
  // Indices count from 1: index 1 is the first sheet in workbook order.
  if (index < 1 || index > data_->sheets.size()) throw Error("sheet index out of range");
  detail::SheetEntry* e = data_->sheets[index - 1].get();
  data_->load(*e);
  return Worksheet(e);
}

void Workbook::addWorksheet(const std::string& name) {
  using namespace detail;
  DocumentData& d = *data_;
  // Both checks come before any change, so a refused name leaves the workbook as it was.
  if (d.sheets.size() >= MaxSheets) throw Error("a workbook holds no more sheets");
  checkSheetName(d, name, nullptr);

  // The new part goes beside the workbook part, for example "xl/worksheets/sheet3.xml" when sheet1
  // and sheet2 are taken.
  const auto slash = d.workbookPart.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : d.workbookPart.substr(0, slash + 1);
  // Every package entry and every sheet's part counts as used, so the lowest free number is
  // chosen, including one freed by a deleted sheet.
  std::unordered_set<std::string> usedParts(d.entryOrder.begin(), d.entryOrder.end());
  for (const auto& e : d.sheets) usedParts.insert(e->part);
  std::string part;
  for (unsigned k = 1;; ++k) {
    part = folder + "worksheets/sheet" + std::to_string(k) + ".xml";
    if (!usedParts.count(part)) break;
  }
  const auto relationships = relationshipsById(d.workbookRels);
  std::string relId;
  // The lowest rIdN not used by any relationship.
  for (unsigned k = 1;; ++k) {
    relId = "rId" + std::to_string(k);
    if (relationships.count(relId) == 0) break;
  }
  // The new sheetId is one past the largest in use, so it differs from every existing id even
  // after deletions.
  unsigned long long maxSheetId = 0;
  for (const auto& e : d.sheets) maxSheetId = std::max(maxSheetId, e->node.attribute("sheetId").as_ullong());

  auto data = std::make_unique<SheetData>();
  data->doc = &d;
  data->part = part;
  parseXml(data->xml, BlankSheet, part);
  data->index();
  // Marked modified so that the first save writes the new part from this tree.
  data->modified = true;

  // Everything that can fail is done; now change the workbook.
  pugi::xml_node rel = d.workbookRels.document_element().append_child("Relationship");
  rel.append_attribute("Id").set_value(relId.c_str());
  rel.append_attribute("Type").set_value(RelWorksheet);
  // The target is relative to the workbook's folder: "xl/worksheets/sheet3.xml" becomes
  // "worksheets/sheet3.xml".
  rel.append_attribute("Target").set_value(part.substr(folder.size()).c_str());
  pugi::xml_node over = d.contentTypes.document_element().append_child("Override");
  over.append_attribute("PartName").set_value(("/" + part).c_str());
  over.append_attribute("ContentType").set_value(TypeWorksheet);
  // May add xmlns:r to the workbook root when no prefix is bound to the relationships namespace.
  const std::string rp = relPrefix(d.workbook.document_element());
  pugi::xml_node sheet = d.sheetsNode.append_child((d.workbookPrefix + "sheet").c_str());
  sheet.append_attribute("name").set_value(name.c_str());
  sheet.append_attribute("sheetId").set_value(static_cast<unsigned long long>(maxSheetId + 1));
  sheet.append_attribute((rp + ":id").c_str()).set_value(relId.c_str());

  auto e = std::make_unique<SheetEntry>();
  e->doc = &d;
  e->node = sheet;
  e->name = name;
  e->relId = relId;
  e->part = part;
  e->isWorksheet = true;
  e->data = std::move(data);
  d.sheets.push_back(std::move(e));
  // The part has no bytes in parts; on save, writeDocument takes them from the modified tree.
  d.entryOrder.push_back(part);
  d.workbookChanged = true;
}

void Workbook::deleteSheet(const std::string& name) {
  using namespace detail;
  DocumentData& d = *data_;
  auto it = std::find_if(d.sheets.begin(), d.sheets.end(), [&](const auto& e) { return e->name == name; });
  if (it == d.sheets.end()) throw Error("no sheet named " + name);
  SheetEntry& victim = **it;
  // A workbook keeps at least one worksheet, and one visible sheet: readers refuse others.
  bool otherWorksheet = false, otherVisible = false;
  for (const auto& e : d.sheets) {
    if (e.get() == &victim) continue;
    otherWorksheet = otherWorksheet || e->isWorksheet;
    otherVisible = otherVisible || isVisible(*e);
  }
  if (!otherWorksheet) throw Error("cannot delete the last worksheet");
  if (!otherVisible) throw Error("cannot delete the last visible sheet");

  // A 0-based position, the numbering used by localSheetId and by the workbook views' activeTab
  // and firstSheet.
  const unsigned index = static_cast<unsigned>(it - d.sheets.begin());
  pugi::xml_node root = d.workbook.document_element();
  // Sheet-local defined names follow their sheet; later sheets move down by one.
  pugi::xml_node names = root.child((d.workbookPrefix + "definedNames").c_str());
  if (names) {
    for (pugi::xml_node n = names.first_child(); n;) {
      pugi::xml_node next = n.next_sibling();
      pugi::xml_attribute local = n.attribute("localSheetId");
      if (local) {
        // Example: deleting position 1 of three sheets removes the names local to sheet 1 and
        // changes localSheetId 2 into 1.
        const unsigned id = local.as_uint();
        if (id == index)
          names.remove_child(n);
        else if (id > index)
          local.set_value(id - 1);
      }
      n = next;
    }
    // A definedNames element left empty is removed.
    if (!names.first_child()) root.remove_child(names);
  }
  // Without bookViews the node is empty and the loop does nothing.
  pugi::xml_node views = root.child((d.workbookPrefix + "bookViews").c_str());
  for (pugi::xml_node v = views.first_child(); v; v = v.next_sibling()) {
    for (const char* attr : {"activeTab", "firstSheet"}) {
      pugi::xml_attribute a = v.attribute(attr);
      if (!a) continue;
      unsigned val = a.as_uint();
      // Values after the deleted position move down by one. A value on the deleted sheet stays
      // where it is if a sheet follows, which then takes that position, and otherwise moves to the
      // previous sheet. Example with three sheets: deleting position 2 turns activeTab 2 into 1,
      // while deleting position 1 leaves activeTab 1, now showing the former third sheet. Here
      // d.sheets still counts the victim.
      if (val > index || (val == index && val + 1 >= d.sheets.size())) val = val > 0 ? val - 1 : 0;
      a.set_value(val);
    }
  }
  if (pugi::xml_node rel = findRelationship(d.workbookRels, victim.relId)) d.workbookRels.document_element().remove_child(rel);
  // The sheet's part, its content-type override and its own relationships part leave the package.
  if (!victim.part.empty()) {
    removeContentTypeOverride(d, victim.part);
    removePart(d, victim.part);
    removePart(d, relsPartOf(victim.part));
  }
  // The node is removed from the tree before erase destroys the entry that holds it.
  d.sheetsNode.remove_child(victim.node);
  d.sheets.erase(it);
  d.workbookChanged = true;
}

// ---- Document ------------------------------------------------------------------------

Document::Document() = default;
Document::~Document() = default;

// data_ is replaced only after openPackage returns, so a failed open leaves the previous document
// open.
void Document::open(const std::string& path) { data_ = detail::openPackage(path); }

void Document::create(const std::string& path, bool overwrite) {
  struct stat st;
  // Without overwrite an existing file is refused; with it, writeFileReplacing replaces the file
  // and keeps its mode.
  if (!overwrite && ::stat(path.c_str(), &st) == 0) throw Error("file exists: " + path);
  // Copies of the templates as strings, which live until buildPackage has read them.
  const std::string types = detail::BlankContentTypes, rootRels = detail::BlankRootRels,
                    workbook = detail::BlankWorkbook, workbookRels = detail::BlankWorkbookRels,
                    sheet = detail::BlankSheet, styles = detail::BlankStyles;
  detail::writeFileReplacing(path, detail::buildPackage({{"[Content_Types].xml", &types},
                                                         {"_rels/.rels", &rootRels},
                                                         {"xl/workbook.xml", &workbook},
                                                         {"xl/_rels/workbook.xml.rels", &workbookRels},
                                                         {"xl/worksheets/sheet1.xml", &sheet},
                                                         {"xl/styles.xml", &styles}}));
  // Reopening the written file makes the new document's state come from the file itself.
  open(path);
}

void Document::save() {
  if (!data_) throw Error("document is not open");
  detail::writeDocument(*data_, data_->path);
}

void Document::saveAs(const std::string& path) {
  if (!data_) throw Error("document is not open");
  // The path changes only after the write succeeded, so a failed saveAs leaves save pointing at
  // the old file.
  detail::writeDocument(*data_, path);
  data_->path = path;
}

// Unsaved changes are discarded, and Workbook and Worksheet handles taken earlier are left
// pointing at freed data.
void Document::close() { data_.reset(); }

const std::string& Document::path() const {
  // Gives an empty path when no document is open.
  static const std::string none;
  return data_ ? data_->path : none;
}

Workbook Document::workbook() const {
  if (!data_) throw Error("document is not open");
  return Workbook(data_.get());
}

}  // namespace xlsx
