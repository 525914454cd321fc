/*
 * Makes up rock analyses as tab-separated text and keeps them in temporary files for benchmarks to
 * load. The column table and the caller's options feed MakeDataSetText, which returns the whole
 * text; WriteDataSet puts it on disk, and DataSetFile remembers the path for each tag, sample
 * count and column count. One seeded random generator drives both row order and cell values, so
 * the same options give the same text again within one build. Folders are registered as they are
 * made and removed when the program's statics are destroyed.
 */
#include "support/generator.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <tuple>

namespace geo::bench {

namespace {

// Values are spread evenly from low to high: a draw of 0.5 for SiO2 gives 40 + 37 * 0.5 = 58.5,
// written as 58.50.
struct Column {
  const char* name;
  double low;
  double high;
};

// Ranges of a broad suite of igneous rocks, wide enough to give every number form.
const Column kColumns[] = {
    {"SiO2", 40, 77},   {"TiO2", 0.05, 3},  {"Al2O3", 11, 20}, {"Fe2O3", 0.5, 6},
    {"FeO", 0.2, 9},    {"MnO", 0.01, 0.3}, {"MgO", 0.05, 14}, {"CaO", 0.3, 13},
    {"Na2O", 1.5, 5},   {"K2O", 0.1, 6},    {"P2O5", 0.01, 1}, {"LOI", 0.1, 4},
    {"H2O-", 0.05, 1},  {"CO2", 0.01, 2},   {"Ba", 20, 2500},  {"Sr", 10, 1500},
    {"Rb", 1, 400},     {"Cs", 0.1, 20},    {"Zr", 20, 900},   {"Hf", 0.5, 20},
    {"Nb", 1, 150},     {"Ta", 0.05, 10},   {"Y", 5, 90},      {"La", 1, 200},
    {"Ce", 2, 400},     {"Nd", 1, 150},     {"Sm", 0.5, 25},   {"Eu", 0.1, 5},
    {"Gd", 0.5, 20},    {"Tb", 0.1, 3},     {"Dy", 0.5, 15},   {"Er", 0.3, 9},
    {"Yb", 0.3, 9},     {"Lu", 0.05, 1.4},  {"Th", 0.1, 60},   {"U", 0.05, 15},
    {"Pb", 1, 60},      {"Cr", 1, 1200},    {"Ni", 1, 600},    {"Co", 1, 80},
    {"V", 5, 400},      {"Sc", 1, 50},      {"Cu", 2, 200},    {"Zn", 20, 200},
};

const char* const kTypes[] = {"basalt", "andesite", "dacite", "rhyolite", "gabbro",
                               "granite", "tonalite", "diorite"};
const char* const kMissing[] = {"n.d.", "", "<0.1"};

// Four decimals below 1 keep small values from rounding to zero: 0.05 becomes 0.0500. to_chars
// ignores the locale and adds no terminating null, hence the append up to r.ptr.
void AppendNumber(std::string& out, double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, v < 1 ? 4 : 2);
  out.append(buf, r.ptr);
}

}  // namespace

const std::vector<std::string>& ElementColumnNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Column& c : kColumns) v.emplace_back(c.name);
    return v;
  }();
  return names;
}

std::string SampleName(long i) {
  std::string s(7, '0');
  s[0] = 'S';
  // Digits fill from the right over the zeros already there: 42 gives S000042, and 1000000, the
  // first in base 36, gives S00LFLS.
  const int base = i < 1000000 ? 10 : 36;
  for (int p = 6; p >= 1 && i > 0; --p, i /= base) {
    const int d = static_cast<int>(i % base);
    s[static_cast<std::size_t>(p)] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
  }
  return s;
}

std::string MakeDataSetText(const DataSetOptions& options) {
  std::vector<const Column*> columns;
  if (options.columns.empty()) {
    const int n = std::clamp(options.elements, 0, static_cast<int>(std::size(kColumns)));
    for (int i = 0; i < n; ++i) columns.push_back(&kColumns[i]);
  } else {
    // Columns follow the order of the request; a name missing from the table adds no column, and a
    // repeated name adds one each time.
    for (const std::string& name : options.columns)
      for (const Column& c : kColumns)
        if (name == c.name) columns.push_back(&c);
  }

  std::mt19937 rng(options.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<long> order(static_cast<std::size_t>(options.samples));
  std::iota(order.begin(), order.end(), 0L);
  // Shuffling draws from the same generator as the cells, so it changes the values as well as the
  // row order.
  if (options.shuffled) std::shuffle(order.begin(), order.end(), rng);

  std::string out;
  out.reserve(static_cast<std::size_t>(options.samples) * (20 + 7 * columns.size()) + 1024);
  out += "_generated data set\r\n.NAME\t.TYPE\t.LOC\t";
  for (const Column* c : columns) out.append(c->name).push_back('\t');
  out += "\r\n";
  for (long i : order) {
    if (options.namePrefix.empty()) {
      out += SampleName(i);
    } else {
      // Prefixed names count from 1 and are padded, never cut: i = 0 ends in 000001, while 1234567
      // keeps its seven digits.
      const std::string number = std::to_string(i + 1);
      out += options.namePrefix;
      if (number.size() < 6) out.append(6 - number.size(), '0');
      out += number;
    }
    out.push_back('\t');
    // Type and location come from the sample number, not the row position, so a sample keeps both
    // when rows are shuffled.
    out += kTypes[static_cast<std::size_t>(i) % std::size(kTypes)];
    out += "\tL";
    out += std::to_string(i % 20);
    out.push_back('\t');
    for (const Column* c : columns) {
      if (unit(rng) < options.missingRate)
        out += kMissing[static_cast<std::size_t>(rng()) % std::size(kMissing)];
      else
        AppendNumber(out, c->low + (c->high - c->low) * unit(rng));
      // Every cell ends with a tab, the last one too, matching the header; an empty missing cell
      // still holds its column's place.
      out.push_back('\t');
    }
    out += "\r\n";
  }
  out += "\xA7\r\n";
  return out;
}

void WriteDataSet(const std::string& path, const DataSetOptions& options) {
  const std::string text = MakeDataSetText(options);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + path);
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so the file is closed even after a short write, and so an error while
  // flushing is reported too.
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

namespace {

// The folders made for a run; data sets of a million rows leave hundreds of megabytes,
// so they go when the benchmark ends.
struct TempFolders {
  std::vector<std::string> paths;
  ~TempFolders() {
    for (const std::string& p : paths) {
      // The error_code overload reports a failed removal without throwing, which would end the
      // program from inside a destructor.
      std::error_code ec;
      std::filesystem::remove_all(p, ec);
    }
  }
};

TempFolders& Folders() {
  static TempFolders folders;
  return folders;
}

}  // namespace

std::string MakeTempFolder(const std::string& tag) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("geodraw-bench-" + tag + "-XXXXXX")).string();
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  Folders().paths.push_back(pattern);
  return pattern;
}

const std::string& DataSetFile(const std::string& tag, long samples, int elements) {
  static std::map<std::string, std::string> folders;
  static std::map<std::tuple<std::string, long, int>, std::string> written;
  const auto key = std::make_tuple(tag, samples, elements);
  if (auto it = written.find(key); it != written.end()) return it->second;
  auto folder = folders.find(tag);
  if (folder == folders.end()) folder = folders.emplace(tag, MakeTempFolder(tag)).first;
  const std::string path = folder->second + "/data_" + std::to_string(samples) + "_" + std::to_string(elements) + ".txt";
  DataSetOptions o;
  o.samples = samples;
  o.elements = elements;
  WriteDataSet(path, o);
  // Reached only if the write did not throw, so a failed file is not remembered. Map entries stay
  // put when others are added, so the returned reference remains valid.
  return written.emplace(key, path).first->second;
}

}  // namespace geo::bench
