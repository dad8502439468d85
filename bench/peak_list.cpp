// Peak-list benchmark: the per-millisecond peak list of a 10-minute item (600,000 entries),
// computed by the simulated host from a real audio file. Prints the time of the whole list, the
// host's share of it (one peak request), and the process's peak memory before and after, with
// what the entries take each.
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "host/mediaItem.h"
#include "testing/host/host_sim.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double Seconds = 600.0;
constexpr int SampleRate = 8000;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

long peak_memory_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

}  // namespace

int main() {
  char folder[] = "/tmp/peak-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string audio = std::string(folder) + "/ten_minutes.wav";
  if (fern_sim_write_tone(audio.c_str(), SampleRate, 1, Seconds, 440.0, 0.5, "PCM_16") != 0) return 1;

  fern_sim_reset();
  host_api::bind_all(&fern_sim_get_func);
  void* item = fern_sim_add_item(fern_sim_add_track(nullptr), 0.0, Seconds);
  void* take = fern_sim_add_take(item, "ten_minutes.wav", fern_sim_open_source(audio.c_str()));

  const int n = static_cast<int>(Seconds * 1000);
  std::vector<double> buffer(3 * static_cast<size_t>(n));
  auto start = Clock::now();
  const int delivered = GetMediaItemTake_Peaks(static_cast<MediaItem_Take*>(take), 1000.0, 0.0, 1, n, 115,
                                               buffer.data());
  const double host = seconds_since(start);
  buffer = std::vector<double>();

  const long before = peak_memory_kb();
  start = Clock::now();
  const qv_api::mediaItem::PeakList list = qv_api::mediaItem::GetMediaItemPeakList(static_cast<MediaItem*>(item));
  const double total = seconds_since(start);
  const long after = peak_memory_kb();

  std::printf("peak list of a %.0f-minute item (%d peaks delivered by the host):\n", Seconds / 60, delivered & 0xFFFFF);
  std::printf("  entries         : %zu\n", list.size());
  std::printf("  whole list      : %8.3f s\n", total);
  std::printf("  host's request  : %8.3f s (peaks computed from the audio file)\n", host);
  std::printf("  entries alone   : %8.3f s  %6.0f ns per entry\n", total - host, (total - host) / list.size() * 1e9);
  std::printf("  peak memory     : %8.1f MiB before, %8.1f MiB after\n", before / 1024.0, after / 1024.0);
  std::printf("  grown by        : %8.1f MiB, %5.0f bytes per entry (the request buffer included)\n",
              (after - before) / 1024.0, (after - before) * 1024.0 / list.size());

  host_api::bind_all(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return list.size() == static_cast<size_t>(n) ? 0 : 1;
}
