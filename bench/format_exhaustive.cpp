// Every single float, all 2^32 bit patterns with both signs, NaNs and subnormals, through
// the three number formats and the cation cell of the structural formulas, the fast ones
// against the reference they replaced: prints how many texts differ and the first few
// that do. Values are stored as floats, so this is every value a data set can hold.
//
//   format_exhaustive [--threads N] [--first 0xHEX] [--last 0xHEX]
//
// The patterns go out in blocks of 2^20 to N threads (all the cores by default); the
// first and last patterns narrow the sweep (for a quick check of the tool itself).
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/number_format.h"
#include "minerals/lib_stc.h"
#include "support/reference_formats.h"

namespace {

// The cation cell takes the float itself, which the double here holds exactly.
char* WriteCation(char* out, double x) { return geo::WriteCationCell(out, static_cast<float>(x)); }
std::string ReferenceCation(double x) { return geo::reference::ReferenceCationCell(static_cast<float>(x)); }

struct Format {
  const char* name;
  char* (*write)(char*, double);
  std::string (*reference)(double);
};
const Format kFormats[] = {
    {"FormatGeneral3", geo::WriteGeneral3, geo::reference::ReferenceGeneral3},
    {"FormatGeneral5", geo::WriteGeneral5, geo::reference::ReferenceGeneral5},
    {"FormatFixed", geo::WriteFixed, geo::reference::ReferenceFixed},
    {"FormatCationCell", WriteCation, ReferenceCation},
};
constexpr std::size_t kFormatCount = std::size(kFormats);
constexpr std::size_t kShown = 10;

struct Difference {
  std::uint32_t bits;
  std::size_t format;
  std::string fast, slow;
};

struct Sweep {
  std::uint64_t first = 0, last = 0xFFFFFFFFu;
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<std::uint64_t> differences[kFormatCount] = {};
  std::mutex mutex;
  std::vector<Difference> shown;  // the lowest bit patterns that differ

  void Keep(const Difference& d) {
    std::lock_guard<std::mutex> lock(mutex);
    shown.push_back(d);
    std::sort(shown.begin(), shown.end(), [](const Difference& a, const Difference& b) {
      return a.bits != b.bits ? a.bits < b.bits : a.format < b.format;
    });
    if (shown.size() > kShown) shown.pop_back();
  }
};

constexpr std::uint64_t kBlock = std::uint64_t{1} << 20;

void Work(Sweep& sweep) {
  for (;;) {
    const std::uint64_t start = sweep.first + sweep.next.fetch_add(kBlock);
    if (start > sweep.last) return;
    const std::uint64_t end = std::min(start + kBlock - 1, sweep.last);
    std::uint64_t local[kFormatCount] = {};
    for (std::uint64_t b = start; b <= end; ++b) {
      const auto bits = static_cast<std::uint32_t>(b);
      const auto x = static_cast<double>(std::bit_cast<float>(bits));
      for (std::size_t f = 0; f < kFormatCount; ++f) {
        char text[std::max(geo::kNumberTextCapacity, geo::kCationCellCapacity)];
        const std::string fast(text, kFormats[f].write(text, x));
        std::string slow = kFormats[f].reference(x);
        if (fast == slow) continue;
        ++local[f];
        sweep.Keep({bits, f, fast, std::move(slow)});
      }
    }
    for (std::size_t f = 0; f < kFormatCount; ++f) sweep.differences[f] += local[f];
    sweep.done += end - start + 1;
  }
}

bool ParseArgument(const char* text, std::uint64_t& value) {
  char* end = nullptr;
  value = std::strtoull(text, &end, 0);
  return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv) {
  Sweep sweep;
  std::uint64_t threads = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i + 1 < argc; i += 2) {
    std::uint64_t v = 0;
    const bool ok = ParseArgument(argv[i + 1], v);
    if (ok && std::strcmp(argv[i], "--threads") == 0 && v >= 1 && v <= 1024) {
      threads = v;
    } else if (ok && std::strcmp(argv[i], "--first") == 0 && v <= 0xFFFFFFFFu) {
      sweep.first = v;
    } else if (ok && std::strcmp(argv[i], "--last") == 0 && v <= 0xFFFFFFFFu) {
      sweep.last = v;
    } else {
      std::fprintf(stderr, "usage: %s [--threads N] [--first 0xHEX] [--last 0xHEX]\n", argv[0]);
      return 2;
    }
  }
  if ((argc - 1) % 2 != 0 || sweep.first > sweep.last) {
    std::fprintf(stderr, "usage: %s [--threads N] [--first 0xHEX] [--last 0xHEX]\n", argv[0]);
    return 2;
  }
  const std::uint64_t total = sweep.last - sweep.first + 1;
  std::printf("%llu float bit patterns from 0x%08llx to 0x%08llx on %llu threads\n",
              static_cast<unsigned long long>(total), static_cast<unsigned long long>(sweep.first),
              static_cast<unsigned long long>(sweep.last), static_cast<unsigned long long>(threads));
  std::fflush(stdout);

  const auto began = std::chrono::steady_clock::now();
  std::vector<std::thread> pool;
  for (std::uint64_t t = 0; t < threads; ++t) pool.emplace_back(Work, std::ref(sweep));
  std::uint64_t reported = 0;
  while (sweep.done < total) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::uint64_t percent = sweep.done * 100 / total;
    if (percent >= reported + 5) {
      reported = percent;
      std::fprintf(stderr, "%llu %%\n", static_cast<unsigned long long>(percent));
    }
  }
  for (std::thread& t : pool) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  std::uint64_t all = 0;
  for (std::size_t f = 0; f < kFormatCount; ++f) {
    const std::uint64_t n = sweep.differences[f];
    all += n;
    std::printf("%s: %llu differences\n", kFormats[f].name, static_cast<unsigned long long>(n));
  }
  for (const Difference& d : sweep.shown) {
    char value[64];
    const auto x = static_cast<double>(std::bit_cast<float>(d.bits));
    std::snprintf(value, sizeof value, "%.9g", x);
    std::printf("  0x%08x %s %s: %s instead of %s\n", static_cast<unsigned>(d.bits), value, kFormats[d.format].name,
                d.fast.c_str(), d.slow.c_str());
  }
  std::printf("%llu differences in all, %.1f s\n", static_cast<unsigned long long>(all), seconds);
  return all == 0 ? 0 : 1;
}
