/*
 * Turns a data set into a table of CIPW norms and writes it as a tab-separated file with a
 * description of its own. RunCipw finds the oxide columns once, then walks the sample list and
 * stores one result per sample, with or without a norm. WriteCipwFile walks the same list again
 * and pairs samples with results purely by position, so the list must not change between the two
 * calls. CipwSummary needs only the finished run. The column table, ColumnValues and ResultForme
 * share one column order, and a change to one has to be made in the others.
 */
#include "norms/cipw_file.h"

#include <map>

#include "base/io.h"
#include "base/text_utils.h"
#include "data/writers.h"

namespace geo {

// ColumnValues fills its cells in exactly this order, and nothing but position ties a name to its
// value. A swapped pair here would still compile and put values under the wrong heading.
const std::array<CipwColumn, kCipwMineralColumnCount> kCipwMineralColumns = {{
    {"Q", "quartz, SiO2"},
    {"Cnd", "corundum, Al2O3 (C)"},
    {"Or", "orthoclase, KAlSi3O8"},
    {"Ab", "albite, NaAlSi3O8"},
    {"An", "anorthite, CaAl2Si2O8"},
    {"Lc", "leucite, KAlSi2O6"},
    {"Nph", "nepheline, NaAlSiO4 (Ne)"},
    {"Kp", "kaliophilite, KAlSiO4"},
    {"Aeg", "acmite (aegirine), NaFeSi2O6 (Ac)"},
    {"Ns", "sodium metasilicate, Na2SiO3"},
    {"Ks", "potassium metasilicate, K2SiO3"},
    {"Wl", "wollastonite, CaSiO3 (Wo)"},
    {"Lrn", "dicalcium silicate (larnite), Ca2SiO4 (Cs)"},
    {"DiMg", "diopside, Mg end-member CaMgSi2O6"},
    {"DiFe", "diopside, Fe end-member Ca(Fe,Mn)Si2O6"},
    {"Di", "diopside, DiMg + DiFe"},
    {"HyMg", "hypersthene, Mg end-member MgSiO3"},
    {"HyFe", "hypersthene, Fe end-member (Fe,Mn)SiO3"},
    {"Hy", "hypersthene, HyMg + HyFe"},
    {"Fo", "olivine, forsterite Mg2SiO4"},
    {"Fa", "olivine, fayalite (Fe,Mn)2SiO4"},
    {"Ol", "olivine, Fo + Fa"},
    {"Mt", "magnetite, (Fe,Mn)Fe2O4"},
    {"Hm", "hematite, Fe2O3"},
    {"Il", "ilmenite, (Fe,Mn)TiO3"},
    {"Tn", "titanite (sphene), CaTiSiO5"},
    {"Pv", "perovskite, CaTiO3 (Pf)"},
    {"Rt", "rutile, TiO2 (Ru)"},
    {"Ap", "apatite, 3.33CaO.P2O5"},
    {"DifInd", "differentiation index Q + Or + Ab + Ne + Lc + Kp (DI)"},
    {"Sum", "sum of the minerals"},
    {"DefSiO2", "silica deficit left by the norm, wt % SiO2"},
}};

namespace {

constexpr char kTab = '\t';
constexpr std::string_view kLineEnd = "\r\n";

constexpr int kColumnCount = kMajorCount + kCipwMineralColumnCount;

// The value cells of one sample in column order.
std::array<double, kColumnCount> ColumnValues(const CipwNorm& n) {
  using M = CipwMineral;
  // One running index fills the row: first the oxides in Major order, as ResultForme names them,
  // then the 32 mineral columns: 15 + 1 + 2 + 1 + 2 + 1 + 7 minerals and totals, then 3 closing
  // figures.
  std::array<double, kColumnCount> v{};
  std::size_t i = 0;
  for (double x : n.oxides) v[i++] = x;
  for (M m : {M::Q, M::C, M::Or, M::Ab, M::An, M::Lc, M::Ne, M::Kp, M::Ac, M::Ns, M::Ks,
              M::Wo, M::Cs, M::DiMg, M::DiFe})
    v[i++] = n.Wt(m);
  // Di, like Hy and Ol below, repeats the two end-member cells just before it, so adding up a
  // whole row would count these minerals twice.
  v[i++] = n.Di();
  v[i++] = n.Wt(M::HyMg);
  v[i++] = n.Wt(M::HyFe);
  v[i++] = n.Hy();
  v[i++] = n.Wt(M::Fo);
  v[i++] = n.Wt(M::Fa);
  v[i++] = n.Ol();
  for (M m : {M::Mt, M::Hm, M::Il, M::Tn, M::Pf, M::Ru, M::Ap}) v[i++] = n.Wt(m);
  v[i++] = n.differentiationIndex;
  v[i++] = n.sum;
  v[i++] = n.silicaDeficit;
  return v;
}

std::string_view AdjustmentWords(IronAdjustment a) {
  switch (a) {
    case IronAdjustment::AsAnalysed:
      return "as analysed";
    case IronAdjustment::LeMaitreVolcanic:
      return "Le Maitre (1976) volcanic";
    case IronAdjustment::LeMaitrePlutonic:
      return "Le Maitre (1976) plutonic";
    case IronAdjustment::MiddlemostTas:
      return "Middlemost (1989) by TAS field";
    case IronAdjustment::FixedRatio:
      return "Fe2O3/FeO";
  }
  // Reached only by a value outside the enumerators; the title then simply has no words for the
  // adjustment.
  return {};
}

// The result file's own description: the data set's first FIELD, NOTE, and the columns.
Forme ResultForme(const Forme& dataSet, const CipwOptions& options) {
  Forme f;
  f.whole = dataSet.whole;
  f.title = CipwTitle(dataSet, options);
  f.fieldCount = 2;
  f.fieldNames[1] = dataSet.fieldNames[1];
  f.fieldNames[2] = "NOTE";
  // The count is raised before it is used as an index, so slot 0 is skipped, in line with the
  // loops from 1 to elementCount in WriteCipwFile.
  for (int m = 0; m < kMajorCount; ++m)
    f.elementNames[static_cast<std::size_t>(++f.elementCount)] = MajorName(static_cast<Major>(m));
  for (const CipwColumn& c : kCipwMineralColumns)
    f.elementNames[static_cast<std::size_t>(++f.elementCount)] = c.name;
  return f;
}

// A stream keeps its failed state, so one call after a group of writes catches a failure in any of
// them.
void Check(const std::ostream& out) {
  if (!out) throw IoError("The CIPW norm could not be written.");
}

}  // namespace

// Read back, the TAB after the last header cell adds one more column: all of them must
// fit in a data set.
static_assert(kColumnCount + 1 <= kMaxElements, "the result file must open again whole");

CipwRun RunCipw(const Forme& dataSet, const SampleList& samples, const CipwOptions& options) {
  NoProgress silent;
  return RunCipw(dataSet, samples, options, silent);
}

CipwRun RunCipw(const Forme& dataSet, const SampleList& samples, const CipwOptions& options,
                Progress& progress) {
  ProgressTicker ticker(progress, "CIPW norm", samples.count);
  CipwRun run;
  run.options = options;
  run.columns = FindMajorColumns(dataSet);
  run.missingColumns = MissingMajorColumns(run.columns);
  run.norms.reserve(samples.count);
  for (const SampleNode* node = samples.head; node; node = node->next) {
    // A sample without a norm is stored too; leaving it out would shift every later result onto
    // the wrong sample when the file is written.
    run.norms.push_back(ComputeCipwNorm(ReadMajorOxides(run.columns, node->row.values), options));
    const CipwNorm& n = run.norms.back();
    if (n.Computed()) {
      ++run.computed;
      // Only computed norms count as touched, so touched can never exceed computed, and a sample
      // without a norm shows up in Missing() alone.
      if (n.notes != kNoteNone) ++run.touched;
    }
    ticker.Step();
  }
  ticker.Finish();
  return run;
}

std::string CipwTitle(const Forme& dataSet, const CipwOptions& options) {
  std::string t = "_CIPW norm";
  std::string_view source = dataSet.title;
  if (!source.empty() && source.front() == '_') source.remove_prefix(1);
  // Tested again after the underscore is dropped: a title "_Lavas" gives "_CIPW norm of Lavas",
  // while a title of just "_" adds no " of ".
  if (!source.empty()) {
    t += " of ";
    t += source;
  }
  t += options.recalculate ? ": recalculated to 100 % without volatiles" : ": not recalculated";
  t += "; iron ";
  t += AdjustmentWords(options.ironAdjustment);
  if (options.ironAdjustment == IronAdjustment::FixedRatio) {
    const std::string ratio = FormatGeneral5(options.fixedRatio);
    // A ratio text that starts with the point gets a zero in front, so ".2" is shown as "Fe2O3/FeO
    // 0.2".
    t += ratio.front() == '.' ? " 0" : " ";
    t += ratio;
  }
  if (options.ironAdjustment != IronAdjustment::AsAnalysed)
    t += options.ironScope == IronScope::EverySample ? ", every sample"
                                                     : ", samples with one iron oxide";
  t += options.mnoWithFeO ? "; MnO with FeO" : "; MnO left out";
  return t;
}

void WriteCipwFile(std::ostream& out, const Forme& dataSet, const SampleList& samples,
                   const CipwRun& run) {
  NoProgress silent;
  WriteCipwFile(out, dataSet, samples, run, silent);
}

void WriteCipwFile(std::ostream& out, const Forme& dataSet, const SampleList& samples,
                   const CipwRun& run, Progress& progress) {
  ProgressTicker ticker(progress, "Writing CIPW.TXT", run.norms.size());
  // The description is built from the options stored in the run, so the title tells how these
  // norms were really computed.
  const Forme f = ResultForme(dataSet, run.options);
  std::string line = f.title;
  line += kLineEnd;
  line += FieldHeaderText(f);
  for (int k = 1; k <= f.elementCount; ++k) {
    line += f.elementNames[static_cast<std::size_t>(k)].view();
    line += kTab;
  }
  line += kLineEnd;
  out << line;
  Check(out);

  std::size_t i = 0;
  // Stops at the end of the shorter of the two, so a run over fewer samples is never read past its
  // end.
  for (const SampleNode* node = samples.head; node && i < run.norms.size(); node = node->next, ++i) {
    const CipwNorm& n = run.norms[i];
    SampleRow r;
    r.fields[1] = node->row.fields[1];  // FieldValuesText guards a name that would not read back
    r.fields[2] = CipwNoteCode(n, f.whole);
    line = FieldValuesText(f, r);
    // Both branches write f.elementCount cells, so each row keeps the width of the header.
    if (n.Computed()) {
      for (double v : ColumnValues(n)) {
        AppendGeneral5(line, v);
        line += kTab;
      }
    } else {
      // No norm: cells that read back as missing ("_" in the classic reading, empty in
      // the whole-data reading, which writes a missing value so).
      for (int k = 1; k <= f.elementCount; ++k) line += f.whole ? "\t" : "_\t";
    }
    line += kLineEnd;
    out << line;
    Check(out);
    ticker.Step();
  }
  // Without the end line a reader would take the last row for the end of the data.
  out << "\xA7" << kLineEnd;
  // Flushing before the last check brings out a failure that buffered output would otherwise hide
  // until after this function has returned.
  out.flush();
  Check(out);
  ticker.Finish();
}

std::string CipwSummary(const CipwRun& run) {
  std::string s = "CIPW norm of " + std::to_string(run.norms.size()) + " samples: " +
                  std::to_string(run.computed) + " computed";
  if (run.Missing() > 0) s += ", " + std::to_string(run.Missing()) + " without a norm";
  s += ".";
  if (!run.missingColumns.empty()) {
    s += "\r\nNo column for";
    for (std::size_t i = 0; i < run.missingColumns.size(); ++i)
      s += (i == 0 ? " " : ", ") + run.missingColumns[i];
    s += ": counted as 0.";
  }
  // One line per reason or note, in the order they first occur.
  std::vector<std::string> order;
  // The map sorts by text, so it only counts; the vector keeps the order. A text is added to it
  // when its count was still 0, hence once.
  std::map<std::string, std::size_t> count;
  for (const CipwNorm& n : run.norms) {
    if (n.Computed()) {
      // A sample with two notes is counted under both, so the counts below can add up to more than
      // run.touched.
      for (std::uint8_t bit : {kNoteOxideSum, kNoteApatiteShortOfCaO, kNoteSilicaDeficit, kNoteOutsideTas,
                               kNoteIronAboveTotal, kNoteBelowDetection}) {
        if (!(n.notes & bit)) continue;
        // A fresh norm has the status Computed and no notes; with a single bit set, its text
        // stands for that note alone, and samples sharing the note fall under one key whatever
        // else they carry.
        CipwNorm one;
        one.notes = bit;
        const std::string text = CipwNoteText(one);
        if (count[text]++ == 0) order.push_back(text);
      }
    } else {
      const std::string text = CipwNoteText(n);
      if (count[text]++ == 0) order.push_back(text);
    }
  }
  for (const std::string& text : order) {
    const std::size_t c = count[text];
    s += "\r\n" + text + ": " + std::to_string(c) + (c == 1 ? " sample." : " samples.");
  }
  return s;
}

}  // namespace geo
