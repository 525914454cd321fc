#include "data/loading.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

// The samples of the list by name, each name's samples in list order, so that a row of
// the second file finds its samples without walking the whole list. A group also keeps
// what the join learns of its name.
class NameIndex {
 public:
  struct Member {
    SampleNode* node;
    const std::string* name;  // as the first file spells it; null when not known
  };
  struct Group {
    explicit Group(Member m) : first(m) {}
    Member first;
    std::int64_t more = -1;    // index into repeats_ when several samples carry the name
    std::int64_t joined = -1;  // place in the join order once a row of this name came
    bool colliding = false;    // different names met on these 7 characters
  };

  NameIndex(const SampleList& list, const SampleNames* names) {
    if (names && names->size() != list.count) names = nullptr;
    index_.reserve(list.count);
    std::size_t i = 0;
    for (SampleNode* n = list.head; n; n = n->next, ++i) {
      const Member m{n, names ? &(*names)[i] : nullptr};
      // The key views the name where the list keeps it, which outlives the index.
      auto [it, added] = index_.try_emplace(n->row.fields[1].view(), m);
      if (!added) {
        Group& g = it->second;
        if (g.more < 0) {
          g.more = static_cast<std::int64_t>(repeats_.size());
          repeats_.push_back({g.first});
        }
        repeats_[static_cast<std::size_t>(g.more)].push_back(m);
      }
    }
  }

  Group* Find(std::string_view name) {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &it->second;
  }

  // f (Member) for every sample of the group, in list order.
  template <typename F>
  void ForEach(const Group& g, F&& f) const {
    if (g.more < 0) {
      f(g.first);
      return;
    }
    for (const Member& m : repeats_[static_cast<std::size_t>(g.more)]) f(m);
  }

 private:
  std::unordered_map<std::string_view, Group> index_;
  std::vector<std::vector<Member>> repeats_;
};

// The different names that met on the same 7 characters, each counted once.
class NameCollisions {
 public:
  void Add(std::string_view name) {
    if (names_.emplace(name).second && examples_.size() < JoinOutcome::kExamples)
      examples_.emplace_back(name);
  }
  void Into(JoinOutcome& outcome) const {
    outcome.collidingNames = names_.size();
    outcome.collidingExamples = examples_;
  }

 private:
  std::unordered_set<std::string> names_;
  std::vector<std::string> examples_;
};

struct Pair {
  int p;  // element column of the first file
  int k;  // element column of the second file
};

void AppendCell5(std::string& line, float v) {
  AppendGeneral5(line, static_cast<double>(v));
  line += kTab;
}

class JoinReports {
 public:
  JoinReports(const std::string& dataFolder, const Forme& forme1, const Forme& forme2,
              std::vector<Pair> pairs, const CensoredCells& censored)
      : forme1_(forme1), pairs_(std::move(pairs)), censored_(censored) {
    mrg_.Replace(JoinPath(dataFolder, "MRG.TXT"));
    cmp_.Replace(JoinPath(dataFolder, "CMP.TXT"));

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

  void WriteSample(const SampleNode& node, ValueSpan second) {
    WriteFieldValues(mrg_, forme1_, node.row);
    std::string line, x, y, z;
    const std::string name = std::string(node.row.fields[1].view()) + kTab;
    x = "X\t" + name;
    y = "Y\t" + name;
    z = "Z\t" + name;
    for (const Pair& m : pairs_) {
      const float xv = node.row.values[m.p];
      const float yv = second[m.k];
      if (forme1_.whole) {
        // A missing value is an empty cell, a cell below detection as it was read; their
        // ratio is none.
        const std::string xc = WholeValueText(xv, &censored_) + kTab, yc = WholeValueText(yv, &censored_) + kTab;
        line += xc + yc;
        x += xc;
        y += yc;
        if (!IsNoValue(xv) && !IsNoValue(yv))
          z += FormatGeneral5(static_cast<double>(yv > 0.00001L ? 100.0L * xv / yv : 0.0L));
        z += kTab;
        continue;
      }
      AppendCell5(line, xv);
      AppendCell5(line, yv);
      AppendCell5(x, xv);
      AppendCell5(y, yv);
      const long double ratio = yv > 0.00001L ? 100.0L * xv / yv : 0.0L;
      AppendGeneral5(z, static_cast<double>(ratio));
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
  const CensoredCells& censored_;
  TextWriter mrg_;
  TextWriter cmp_;
};

}  // namespace

void FreeSampleList(SampleList& list) { list.Clear(); }

void LoadSampleList(bool listFile, LineReader& file, const Forme& forme, SampleList& list,
                    PresentFlags& flags, FieldValueLists& fieldValueLists, bool zeroOk,
                    SampleNames* names, Progress& progress) {
  flags.fill(false);
  const int fieldCount = static_cast<int>(forme.fieldCount);
  const int elementCount = static_cast<int>(forme.elementCount);
  for (int i = 1; i <= fieldCount; ++i) fieldValueLists[i].Reset(forme.whole);
  list.Clear();
  if (names) names->clear();

  // The rows are not counted before they are read: the way done is the text read.
  ProgressTicker ticker(progress, "Loading", file.Size() - file.Offset());
  std::size_t read = file.Offset();
  std::uint32_t counter = 0;
  SampleRow row;
  std::string_view name;
  // The whole-data reading fills a FIELD's list of values when the FIELD is first chosen
  // (FillFieldValueList): a million samples of a dozen FIELDS then cost nothing here.
  const bool valueLists = !forme.whole;
  for (;;) {
    bool end = false;
    ReadRow(file, forme, row, counter, end, zeroOk, names ? &name : nullptr, &list.censored);
    ticker.Advance(file.Offset() - read);
    read = file.Offset();
    if (end) break;
    if (names) names->emplace_back(name);
    if (valueLists)
      for (int i = 1; i <= fieldCount; ++i)
        if (fieldValueLists[i].size() < kFullValueList) fieldValueLists[i].Add(row.fields[i].view());
    if (!listFile) {
      flags.Reserve(static_cast<std::size_t>(elementCount) + 1);
      const float* v = row.values.data();
      bool* present = flags.data();
      // Without a branch: half the cells of a download are empty, at random.
      for (int k = 1; k <= elementCount; ++k) present[k] = present[k] | (v[k] > 0.0f);
    }
    // The classic reading's rows hold the 10 FIELDS of its capacity ("z" past the
    // header's); the whole-data reading's rows exactly the header's.
    list.Append(forme.whole ? FieldSpan::Texts(row.fields.data(), static_cast<std::size_t>(forme.fieldCount))
                            : RowView(row).fields,
                ValueSpan(row.values.data(), static_cast<std::size_t>(forme.elementCount) + 1));
  }
  ticker.Finish();
}

bool FillFieldValueList(const SampleList& list, int f, SlotList& values) {
  values.Reset(true);
  for (std::size_t i = 0; i < list.count; ++i) {
    if (values.Full()) return false;
    values.Add(list.NodeAt(i)->row.fields[static_cast<std::size_t>(f)].view());
  }
  return true;
}

JoinOutcome MergeSecondFile(bool writeReports, LineReader& file, const Forme& forme1,
                            const Forme& forme2, PresentFlags& flags2, SampleList& list,
                            const std::string& dataFolder, bool zeroOk,
                            const SampleNames* firstNames, Progress& progress) {
  JoinOutcome outcome;
  flags2.fill(false);
  const int elementCount2 = static_cast<int>(forme2.elementCount);
  const std::size_t secondSize = static_cast<std::size_t>(forme2.elementCount) + 1;
  NameIndex index(list, firstNames);
  NameCollisions collisions;
  // The groups in the order the second file first names them. A row gives its values to
  // the first sample of its name at once; the other samples of the name take them once
  // every row is read, so that many rows of one name cost no more than many names.
  std::vector<NameIndex::Group*> joined;
  // The first spelling of each joined name in the second file, kept only when the first
  // file's spellings are not known.
  std::vector<std::string> secondNames;

  ProgressTicker ticker(progress, "Joining", file.Size() - file.Offset());
  std::size_t read = file.Offset();
  std::uint32_t counter = 0;
  SampleRow row;
  std::string_view name;
  for (;;) {
    bool end = false;
    ReadRow(file, forme2, row, counter, end, zeroOk, &name, &list.censored);
    ticker.Advance(file.Offset() - read);
    read = file.Offset();
    if (end) break;
    NameIndex::Group* g = index.Find(row.fields[1].view());
    if (!g) continue;  // a row that matches no sample is dropped
    for (int k = 1; k <= elementCount2; ++k)
      if (row.values[k] > 0.0f) flags2[k] = true;

    // Names that meet on the same 7 characters: the first file's spelling of the group
    // (or the second file's first one) stands for the name; any other spelling met there,
    // in either file, makes the group ambiguous.
    const bool firstRow = g->joined < 0;
    if (firstRow) {
      g->joined = static_cast<std::int64_t>(joined.size());
      joined.push_back(g);
      list.AddSecondValues(*g->first.node, secondSize);
      if (!g->first.name) secondNames.emplace_back(name);
    }
    std::copy_n(row.values.data(), secondSize, g->first.node->secondValues.data());
    const std::string_view spelled = g->first.name ? std::string_view(*g->first.name)
                                                   : secondNames[static_cast<std::size_t>(g->joined)];
    if (!g->colliding) {
      bool differs = name != spelled;
      if (firstRow && g->first.name && !differs)
        index.ForEach(*g, [&](const NameIndex::Member& m) { differs = differs || *m.name != spelled; });
      if (differs) {
        g->colliding = true;
        if (g->first.name)
          index.ForEach(*g, [&](const NameIndex::Member& m) { collisions.Add(*m.name); });
        else
          collisions.Add(spelled);
      }
    }
    if (g->colliding) collisions.Add(name);
  }
  for (const NameIndex::Group* g : joined) {
    const ValueSpan values = g->first.node->secondValues;
    index.ForEach(*g, [&](const NameIndex::Member& m) {
      if (m.node != g->first.node) list.SetSecondValues(*m.node, values);
    });
  }
  collisions.Into(outcome);
  ticker.Finish();

  if (writeReports) {
    // Pairs in the second file's column order; a code repeated in the first file pairs
    // with its first column.
    Rec_Atom a1, a2;
    BuildAtomRecord(forme1, a1);
    BuildAtomRecord(forme2, a2);
    std::vector<Pair> pairs;
    for (int k = 1; k <= a2.elementCount; ++k) {
      const int p = FindSlot(2, a2.elementCode[k], a1.codes);
      if (p > 0 && p <= a1.elementCount) pairs.push_back({p, k});
    }
    if (!pairs.empty()) {
      try {
        JoinReports reports(dataFolder, forme1, forme2, std::move(pairs), list.censored);
        for (const NameIndex::Group* g : joined)
          index.ForEach(*g, [&](const NameIndex::Member& m) {
            reports.WriteSample(*m.node, m.node->secondValues);
          });
        reports.Close();
      } catch (const IoError& e) {
        outcome.reportError = e.what();
      }
    }
  }
  return outcome;
}

std::string NameCollisionMessage(const JoinOutcome& outcome) {
  if (outcome.collidingNames == 0) return {};
  // A name may be a cell of any length; the message shows enough of each to know it.
  constexpr std::size_t kShown = 24;
  std::string text = std::to_string(outcome.collidingNames) +
                     " sample names share their first 7 characters with another, and the join"
                     " matches those 7 only: ";
  for (std::size_t i = 0; i < outcome.collidingExamples.size(); ++i) {
    const std::string& n = outcome.collidingExamples[i];
    if (i > 0) text += ", ";
    text += n.size() > kShown ? n.substr(0, kShown) + "..." : n;
  }
  if (outcome.collidingNames > outcome.collidingExamples.size()) text += ", ...";
  return text;
}

}  // namespace geo
