// Workbook benchmark: 100,000 cells (1,000 rows x 100 columns, text and numbers) written,
// saved, reopened and read back through the workbook store, against the same work in
// openpyxl (Debian's, under /usr/bin/python3); then literal and regular-expression searches
// over a million stored cells.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "excel/Excel.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace qv_api::Excel;

// Rows and Columns shape both the timed write/read here and the generated openpyxl script, so the
// two sides handle the same 100,000 cells.
constexpr int Rows = 1000;
constexpr int Columns = 100;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string text_of(int r, int c) { return "r" + std::to_string(r) + "c" + std::to_string(c); }
// Row 3, column 4 gives 3 * 1000 + 4 + 0.25 = 3004.25.
double number_of(int r, int c) { return r * 1000 + c + 0.25; }

// Odd columns take text and even columns numbers; the even ones are set and read through the
// worksheet's cell object directly. The checksum adds up the length of every value's text as read
// back, for comparison with openpyxl's sum.
double run_layer(const std::string& path, long& checksum) {
  const auto start = Clock::now();
  xlsx::Document* doc = Excel_CreateDocument(path, true);
  xlsx::Worksheet* ws = Excel_OpenWorksheet(doc, "Sheet1");
  for (int r = 1; r <= Rows; ++r) {
    for (int c = 1; c <= Columns; ++c) {
      if (c % 2)
        Excel_SetCellValue_ByNumber(ws, r, c, text_of(r, c));
      else
        ws->cell(static_cast<uint32_t>(r), static_cast<uint16_t>(c)).value().setNumber(number_of(r, c));
    }
  }
  Excel_SaveDocument(doc, "");
  Excel_CloseFile(doc);

  // The read-back opens the saved file again, so the figure covers parsing what was written as
  // well as the writing.
  doc = Excel_OpenFile(path);
  ws = Excel_OpenWorksheet(doc, "Sheet1");
  std::string text;
  checksum = 0;
  for (int r = 1; r <= Rows; ++r) {
    for (int c = 1; c <= Columns; ++c) {
      if (c % 2) {
        text = Excel_GetCellValue_ByNumber(ws, r, c);
      } else {
        // A number cell is read as text here, and the length of that text goes into the checksum
        // like any other cell's.
        ws->cell(static_cast<uint32_t>(r), static_cast<uint16_t>(c)).value().getString(text);
      }
      checksum += static_cast<long>(text.size());
    }
  }
  Excel_CloseFile(doc);
  return seconds_since(start);
}

// The script times itself with perf_counter and prints "seconds checksum", so Python's start-up
// stays out of the figure. -1 comes back when popen fails or the output does not parse, for
// instance when python3 or openpyxl is absent.
double run_openpyxl(const std::string& path, long& checksum) {
  const std::string script = path + ".py";
  {
    std::ofstream out(script);
    out << "import time, openpyxl\n"
           "t = time.perf_counter()\n"
           "wb = openpyxl.Workbook(); ws = wb.active\n"
           "for r in range(1, " << Rows + 1 << "):\n"
           "    for c in range(1, " << Columns + 1 << "):\n"
           "        ws.cell(row=r, column=c, value=('r%dc%d' % (r, c)) if c % 2 else r * 1000 + c + 0.25)\n"
           "wb.save('" << path << "')\n"
           "ws = openpyxl.load_workbook('" << path << "').active\n"
           "n = 0\n"
           "for row in ws.iter_rows(min_row=1, max_row=" << Rows << ", max_col=" << Columns << ", values_only=True):\n"
           "    for v in row:\n"
           "        n += len(v) if isinstance(v, str) else len('%f' % v)\n"
           "print(time.perf_counter() - t, n)\n";
  }
  FILE* p = popen(("/usr/bin/python3 '" + script + "'").c_str(), "r");
  double secs = -1;
  if (p != nullptr) {
    // Both fields must parse, or the run counts as unavailable.
    if (std::fscanf(p, "%lf %ld", &secs, &checksum) != 2) secs = -1;
    pclose(p);
  }
  // The script is removed whether or not the run succeeded.
  unlink(script.c_str());
  return secs;
}

// Searches over 1,000,000 stored cells (10,000 rows x 100 columns of text); a few hold the
// searched word.
void run_search(const std::string& path) {
  constexpr int SearchRows = 10000;
  xlsx::Document* doc = Excel_CreateDocument(path, true);
  xlsx::Worksheet* ws = Excel_OpenWorksheet(doc, "Sheet1");
  for (int r = 1; r <= SearchRows; ++r)
    for (int c = 1; c <= Columns; ++c)
      Excel_SetCellValue_ByNumber(ws, r, c, r % 2500 == 0 && c == 50 ? "a needle here" : text_of(r, c));
  const double cells = static_cast<double>(SearchRows) * Columns;

  // Each search runs three times and the fastest counts: other work on the machine stays out
  // of the figure.
  auto timed = [&](const char* text, bool isRegex, std::shared_ptr<qv_object::ExcelSheetInfo>& found) {
    // The zero start is never compared: the first run always sets best.
    double best = 0;
    for (int run = 0; run < 3; ++run) {
      const auto start = Clock::now();
      found = Excel_SearchCellsInWorksheet(ws, text, "", isRegex);
      const double s = seconds_since(start);
      if (run == 0 || s < best) best = s;
    }
    return best;
  };
  std::shared_ptr<qv_object::ExcelSheetInfo> literal, regex;
  const double literal_s = timed("needle", false, literal);
  const double regex_s = timed("r[0-9]*5c7", true, regex);
  std::printf("search %.0f stored cells:\n", cells);
  std::printf("  literal        : %8.3f s  %6.1f million cells/s  (%zu rows hit)\n", literal_s,
              cells / literal_s / 1e6, literal ? literal->Cells->value.size() : 0);
  std::printf("  regex          : %8.3f s  %6.1f million cells/s  (%zu rows hit; aim: at least 20)\n", regex_s,
              cells / regex_s / 1e6, regex ? regex->Cells->value.size() : 0);
  Excel_CloseFile(doc);
}

}  // namespace

int main() {
  char folder[] = "/tmp/xlsx-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string base = folder;

  long ours_sum = 0, py_sum = 0;
  // This first run's time is dropped, and the timed run that follows overwrites its checksum.
  run_layer(base + "/warm.xlsx", ours_sum);  // first-touch costs out of the figure
  const double ours = run_layer(base + "/layer.xlsx", ours_sum);
  const double py = run_openpyxl(base + "/openpyxl.xlsx", py_sum);
  std::printf("write, save, reopen and read %d cells:\n", Rows * Columns);
  std::printf("  workbook store : %8.3f s\n", ours);
  // Without openpyxl the search benchmark still runs; only the comparison is skipped.
  if (py < 0) {
    std::printf("  openpyxl       : not available\n");
    run_search(base + "/search.xlsx");
    return 0;
  }
  std::printf("  openpyxl       : %8.3f s\n", py);
  // The ratio is openpyxl's time over ours: 2.0 s against 0.5 s prints 4.0x. Differing checksums
  // are flagged, but the exit code stays 0.
  std::printf("  ratio          : %8.1fx faster%s\n", py / ours, ours_sum == py_sum ? "" : " (read-back sums differ!)");
  run_search(base + "/search.xlsx");
  return 0;
}
