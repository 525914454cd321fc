#include "data/loading.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/extended.h"
#include "base/text_utils.h"
#include "chem/atom_record.h"
#include "chem/elements.h"
#include "data/reader.h"
#include "data/writers.h"

namespace geo {

namespace {

constexpr char kTab = '\t';
// AddSlot adds nothing to a list this long, so the search can be skipped.
constexpr std::size_t kFullValueList = kSlotListCapacity - kTextWidth;

// The 7 characters and the length of a sample name packed in one word, so that names
// that differ in any character or in length give different keys.
std::uint64_t NameKey(const Text7& name) {
  const std::string_view v = name.view();
  std::uint64_t key = static_cast<std::uint64_t>(v.size()) << 56;
  for (std::size_t i = 0; i < v.size(); ++i)
    key |= static_cast<std::uint64_t>(static_cast<unsigned char>(v[i])) << (8 * i);
  return key;
}

// The nodes of the list by sample name, each name's nodes in list order, so that a row
// of the second file finds its samples without walking the whole list.
class NameIndex {
 public:
  explicit NameIndex(const SampleList& list) {
    index_.reserve(list.count);
    for (SampleNode* n = list.head; n; n = n->next) {
      auto [it, added] = index_.try_emplace(NameKey(n->row.fields[1]), n);
      if (!added) {
        // A repeated name: its nodes move to a shared vector, the entry points at it.
        Entry& e = it->second;
        if (e.more < 0) {
          e.more = static_cast<std::int64_t>(repeats_.size());
          repeats_.push_back({e.first});
        }
        repeats_[static_cast<std::size_t>(e.more)].push_back(n);
      }
    }
  }

  template <typename F>
  void ForEach(const Text7& name, F&& f) const {
    auto it = index_.find(NameKey(name));
    if (it == index_.end()) return;
    const Entry& e = it->second;
    if (e.more < 0) {
      f(*e.first);
      return;
    }
    for (SampleNode* n : repeats_[static_cast<std::size_t>(e.more)]) f(*n);
  }

 private:
  struct Entry {
    Entry(SampleNode* n) : first(n) {}  // NOLINT
    SampleNode* first;
    std::int64_t more = -1;  // index into repeats_ when the name is repeated
  };
  std::unordered_map<std::uint64_t, Entry> index_;
  std::vector<std::vector<SampleNode*>> repeats_;
};

struct Pair {
  int p;  // element column of the first file
  int k;  // element column of the second file
};

std::string Cell5(float v) { return FormatGeneral5(static_cast<double>(v)) + kTab; }

class JoinReports {
 public:
  JoinReports(const std::string& dataFolder, const Forme& forme1, const Forme& forme2,
              std::vector<Pair> pairs)
      : forme1_(forme1), pairs_(std::move(pairs)) {
    mrg_.Create(JoinPath(dataFolder, "MRG.TXT"));
    cmp_.Create(JoinPath(dataFolder, "CMP.TXT"));

    WriteFieldHeader(mrg_, forme1);
    std::string line, names1, names2;
    for (const Pair& m : pairs_) {
      line.append(forme1.elementNames[m.p].view()).push_back(kTab);
      line.append(forme2.elementNames[m.k].view()).push_back(kTab);
      names1.append(forme1.elementNames[m.p].view()).push_back(kTab);
      names2.append(forme2.elementNames[m.k].view()).push_back(kTab);
    }
    mrg_.WriteLine(line);
    cmp_.WriteLine(".XFIL\t.SAMP\t" + names1);
    cmp_.WriteLine(".YFIL\t.SAMP\t" + names2);
  }

  void WriteSample(const SampleNode& node, const Values& second) {
    WriteFieldValues(mrg_, forme1_, node.row);
    std::string line, x, y, z;
    const std::string name = std::string(node.row.fields[1].view()) + kTab;
    x = "X\t" + name;
    y = "Y\t" + name;
    z = "Z\t" + name;
    for (const Pair& m : pairs_) {
      const float xv = node.row.values[m.p];
      const float yv = second[m.k];
      line += Cell5(xv);
      line += Cell5(yv);
      x += Cell5(xv);
      y += Cell5(yv);
      const long double ratio = yv > 0.00001L ? 100.0L * xv / yv : 0.0L;
      z += FormatGeneral5(static_cast<double>(ratio));
      z += kTab;
    }
    mrg_.WriteLine(line);
    cmp_.WriteLine(x);
    cmp_.WriteLine(y);
    cmp_.WriteLine(z);
  }

  // Ends both files with the end line, so that MRG.TXT opens as a data set with all its
  // rows, and reports a failure to write them.
  void Close() {
    WriteEndLine(mrg_);
    WriteEndLine(cmp_);
    mrg_.Close();
    cmp_.Close();
  }

 private:
  const Forme& forme1_;
  std::vector<Pair> pairs_;
  TextWriter mrg_;
  TextWriter cmp_;
};

}  // namespace

void FreeSampleList(SampleList& list) { list.Clear(); }

void LoadSampleList(bool listFile, LineReader& file, const Forme& forme, SampleList& list,
                    PresentFlags& flags, FieldValueLists& fieldValueLists, bool zeroOk,
                    Progress& progress) {
  flags.fill(false);
  const int fieldCount = std::min<int>(forme.fieldCount, kMaxFields);
  const int elementCount = std::min<int>(forme.elementCount, kMaxElements);
  for (int i = 1; i <= fieldCount; ++i) fieldValueLists[i].clear();
  list.Clear();

  // The rows are not counted before they are read: the way done is the text read.
  ProgressTicker ticker(progress, "Loading", file.Size() - file.Offset());
  std::size_t read = file.Offset();
  std::uint32_t counter = 0;
  SampleRow row;
  for (;;) {
    bool end = false;
    ReadRow(file, forme, row, counter, end, zeroOk);
    ticker.Advance(file.Offset() - read);
    read = file.Offset();
    if (end) break;
    for (int i = 1; i <= fieldCount; ++i)
      if (fieldValueLists[i].size() < kFullValueList)
        AddSlot(7, row.fields[i].view(), fieldValueLists[i]);
    if (!listFile)
      for (int k = 1; k <= elementCount; ++k)
        if (row.values[k] > 0.0f) flags[k] = true;
    list.Append(row);
  }
  ticker.Finish();
}

void MergeSecondFile(bool writeReports, LineReader& file, const Forme& forme1,
                     const Forme& forme2, PresentFlags& flags2, SampleList& list,
                     const std::string& dataFolder, bool zeroOk, Progress& progress) {
  Rec_Atom a1, a2;
  BuildAtomRecord(forme1, a1);
  BuildAtomRecord(forme2, a2);

  std::unique_ptr<JoinReports> reports;
  if (writeReports) {
    // Pairs in the second file's column order; a code repeated in the first file pairs
    // with its first column.
    std::vector<Pair> pairs;
    for (int k = 1; k <= a2.elementCount; ++k) {
      const int p = FindSlot(2, a2.elementCode[k], a1.codes);
      if (p > 0 && p <= a1.elementCount) pairs.push_back({p, k});
    }
    if (!pairs.empty())
      reports = std::make_unique<JoinReports>(dataFolder, forme1, forme2, std::move(pairs));
  }

  flags2.fill(false);
  const int elementCount2 = std::min<int>(forme2.elementCount, kMaxElements);
  const NameIndex index(list);
  ProgressTicker ticker(progress, "Joining", file.Size() - file.Offset());
  std::size_t read = file.Offset();
  std::uint32_t counter = 0;
  SampleRow row;
  for (;;) {
    bool end = false;
    ReadRow(file, forme2, row, counter, end, zeroOk);
    ticker.Advance(file.Offset() - read);
    read = file.Offset();
    if (end) break;
    // MergeRow: every sample with this exact name, in list order.
    index.ForEach(row.fields[1], [&](SampleNode& node) {
      for (int k = 1; k <= elementCount2; ++k)
        if (row.values[k] > 0.0f) flags2[k] = true;
      node.secondValues = std::make_unique<Values>(row.values);
      if (reports) reports->WriteSample(node, row.values);
    });
  }
  if (reports) reports->Close();
  ticker.Finish();
}

}  // namespace geo
