#include "import/whole_plan.h"

#include <algorithm>
#include <tuple>

#include "base/text_utils.h"

namespace geo {

namespace {

std::string Describe(const ColumnInfo& c) { return "column " + std::to_string(c.index + 1) + " (" + c.header + ")"; }

std::string Clean(std::string_view text) {
  std::string s;
  for (char c : text) s += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
  std::size_t first = 0;
  while (first < s.size() && (s[first] == '.' || s[first] == '_' || s[first] == ' ')) ++first;
  s.erase(0, first);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool Chemical(const ColumnReading& r) {
  return r.kind == ColumnKind::oxide || r.kind == ColumnKind::element || r.kind == ColumnKind::volatiles;
}

// The element symbol as the multi-element order writes its codes: upper case, no ".".
std::string OrderKey(std::string_view code) {
  std::string k;
  for (char c : code)
    if (c != '.') k += UpperAZ(c);
  return k;
}

}  // namespace

std::string WholeColumnName(const ColumnInfo& c) {
  const ColumnReading& r = c.reading;
  if (r.kind == ColumnKind::plain || (Chemical(r) && r.toUsualUnit == 0)) {
    std::string name = Clean(c.header);
    return name.empty() ? c.split.base : name;
  }
  return Clean(r.name);
}

std::string WholeFieldName(const ColumnInfo& c) {
  std::string name = Clean(c.header);
  return name.empty() ? (c.split.base.empty() ? std::string("F") : c.split.base) : name;
}

void ProposeWhole(TableAnalysis& a) {
  const bool keysOff = a.choices.keysOff;
  // Repeats with the same values and columns without any value are left out; a repeat
  // with other values is a column of its own.
  for (ColumnInfo& c : a.columns) {
    if (c.repeatOf >= 0 && c.repeatSameValues) {
      c.reason = "repeats " + Describe(a.columns[static_cast<std::size_t>(c.repeatOf)]) + " with the same values: counted once";
    } else if (c.numbers == 0 && c.texts == c.markers && c.keysOnly == 0) {
      c.reason = c.texts == 0 ? "empty in every row" : "no value in any row";
    }
  }
  auto open = [](const ColumnInfo& c) { return c.reason.empty(); };

  std::vector<std::size_t> fields;
  if (a.sampleColumn >= 0 && open(a.columns[static_cast<std::size_t>(a.sampleColumn)])) {
    ColumnInfo& c = a.columns[static_cast<std::size_t>(a.sampleColumn)];
    c.reason = "sample name";
    if (keysOff && c.marked > 0) c.reason += "; the s_ in front taken off";
    if (keysOff && c.keyed > 0) c.reason += "; its reference keys go to the FIELD REFS";
    fields.push_back(c.index);
  }
  for (ColumnInfo& c : a.columns) {
    if (!open(c) || c.NumericAs(keysOff)) continue;
    if (c.keysOnly > 0 && c.keyed == 0) {
      c.reason = "text column of reference keys, kept as they are";
    } else {
      c.reason = "text column";
      if (keysOff && c.keyed > 0) c.reason += "; reference keys taken off";
    }
    fields.push_back(c.index);
  }

  // Columns of numbers: the analyses (majors, traces in the multi-element order, the
  // other elements by atomic number, the isotopes), then the plain columns in file order.
  std::vector<std::string> order;
  for (const std::string& code : a.traceOrder) order.push_back(OrderKey(code));
  std::vector<std::tuple<int, long, std::size_t>> numeric;  // group, rank, index
  for (ColumnInfo& c : a.columns) {
    if (!open(c)) continue;
    const ColumnReading& r = c.reading;
    int group = 5;
    long rank = 0;
    if (Chemical(r) && r.toUsualUnit > 0) {
      const int major = MajorRank(r.name);
      long trace = -1;
      if (r.element) {
        const auto it = std::find(order.begin(), order.end(), OrderKey(r.element->symbol));
        if (it != order.end()) trace = it - order.begin();
      }
      group = major >= 0 ? 0 : trace >= 0 ? 1 : 2;
      rank = major >= 0 ? major : trace >= 0 ? trace : (r.element ? r.element->number : 200);
    } else if (r.kind == ColumnKind::isotopeRatio || r.kind == ColumnKind::isotopeNotation) {
      group = 3;
    } else {
      group = 4;
    }
    numeric.emplace_back(group, rank, c.index);
  }
  std::stable_sort(numeric.begin(), numeric.end());

  std::vector<std::string> fieldNames;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    ColumnInfo& c = a.columns[fields[i]];
    c.role = ColumnRole::field;
    c.position = static_cast<int>(i);
    c.name = UniqueName(WholeFieldName(c), false, fieldNames);
    fieldNames.push_back(c.name);
    // The FIELD REFS comes after the sample name: its name is kept free.
    if (i == 0 && keysOff && static_cast<long>(c.index) == a.sampleColumn && c.keyed > 0) fieldNames.push_back("REFS");
  }
  std::vector<std::string> names;
  std::size_t kept = 0;
  for (const auto& [group, rank, index] : numeric) {
    ColumnInfo& c = a.columns[index];
    const ColumnReading& r = c.reading;
    if (!c.NumericAs(keysOff)) continue;  // a text column, a FIELD above
    c.role = ColumnRole::element;
    c.position = static_cast<int>(kept++);
    std::string name = WholeColumnName(c);
    // Two analyses of one element (Yb by ICP-MS and by INAA) are told apart by their
    // method, which reads again as the same element.
    // A repeat without a method is "Rb [repeat 2]": a number alone in brackets would look
    // like a GEOROC reference key.
    const auto same = std::count_if(names.begin(), names.end(), [&](const std::string& t) {
      return EqualsIgnoreCaseAZ(t, name) || (t.size() > name.size() + 2 && EqualsIgnoreCaseAZ(t.substr(0, name.size() + 2), name + " ["));
    });
    if (Chemical(r) && r.toUsualUnit > 0 && same > 0)
      name += " [" + (r.method.empty() ? "repeat " + std::to_string(same + 1) : r.method) + "]";
    c.name = UniqueName(name, false, names);
    names.push_back(c.name);
    const char* what = group == 0   ? "major oxide or volatile"
                       : group == 1 ? "trace element, in the multi-element order"
                       : group == 2 ? "element, by atomic number"
                       : group == 3 ? "isotope"
                                    : "column of numbers";
    c.reason = std::string(what) + ": " + r.why;
    if (Chemical(r) && r.toUsualUnit == 0)
      c.reason = "column of numbers, kept with its unit in its name: " + r.why;
    if (keysOff && c.keyNumbers > 0) c.reason += "; reference keys taken off the numbers";
    if (c.repeatOf >= 0) c.reason += "; repeats " + Describe(a.columns[static_cast<std::size_t>(c.repeatOf)]) + " with other values";
  }
  // The rest keeps a name for the chooser, as it would be written if ticked.
  for (ColumnInfo& c : a.columns) {
    if (c.role != ColumnRole::skipped) continue;
    c.name = c.NumericAs(keysOff) ? WholeColumnName(c) : WholeFieldName(c);
  }
}

}  // namespace geo
