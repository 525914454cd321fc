#include "minerals/lib_stc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/text_utils.h"
#include "chem/elements.h"
#include "data/writers.h"
#include "minerals/lib_stc_families.h"

namespace geo {

namespace {

// Family of each code number 0 to 35 (0: a name that is not in the table).
constexpr std::array<StcFile, kMineralCodeCount + 1> kFamilies = {
    StcFile::others,                                                       // unknown
    StcFile::others,    StcFile::mica,      StcFile::mica,     StcFile::mica,  // WHOLE..CHLOR
    StcFile::amphibole, StcFile::amphibole, StcFile::amphibole,               // AMPHI..HORNB
    StcFile::others,                                                       // CORDI
    StcFile::feldspar,  StcFile::feldspar,  StcFile::feldspar, StcFile::feldspar,  // FELSP..KFELS
    StcFile::pyroxene,  StcFile::pyroxene,  StcFile::pyroxene, StcFile::pyroxene,  // PXN..PYROX
    StcFile::others,                                                       // OLIVI
    StcFile::garnet,    StcFile::garnet,                                   // GARNE GRENA
    StcFile::others,    StcFile::apatite,   StcFile::others,               // SPHEN APATI EPIDO
    StcFile::others,    StcFile::others,                                   // SILLI ANDAL
    StcFile::spinel,    StcFile::spinel,                                   // SPINE MAGNE
    StcFile::pyroxene,  StcFile::others,    StcFile::others,               // AEGIR HUMIT PEROV
    StcFile::pyrochlore, StcFile::mica,     StcFile::pyroxene, StcFile::pyroxene,  // PYROC..AUGIT
    StcFile::others,    StcFile::amphibole};                               // TITAN RICHT

// Oxygen basis of each code number 0 to 35.
constexpr std::array<int, kMineralCodeCount + 1> kBases = {
    kDefaultOxygenBasis,
    0,  11, 11, 11, 23, 23, 23, 18, 8,  8,  8,  8, 6, 6, 6, 6, 4, 12,
    12, 5,  26, 25, 5,  5,  4,  4,  6,  5,  3,  kDefaultOxygenBasis, 11, 6, 6, 5, 23};

// Site columns of the family files after the element codes (or in their place).
constexpr std::array<std::string_view, 9> kMicaColumns = {
    "K+Na", "Octa", "Al_Oc", "Al_Tt", "Fe_Tt", "Fe3_Oc", "Fe2_Oc", "Mg_Rt", "Charge"};
constexpr std::array<std::string_view, 6> kAmphiboleColumns = {"A",     "Octa", "Al_Oc",
                                                               "Al_Tt", "Si",   "Mg_Rt"};
constexpr std::array<std::string_view, 6> kPyroxeneColumns = {"Octa", "Al_Oc", "Al_Tt",
                                                              "Fe_2", "Fe_3",  "Mg_Rt"};
constexpr std::array<std::string_view, 11> kSpinelColumns = {
    "Mg", "Fe_2", "Mn", "Ni", "Ca", "Ti", "Al", "Fe_3", "Cr", "V.", "Mg_Rt"};
constexpr std::array<std::string_view, 22> kPyrochloreColumns = {
    "Nb", "Ta", "Zr", "Ti", "Fe", "Si", "Al", "P.", "B_Sit", "Na", "K.",
    "Ca", "Mg", "Mn", "Sr", "Ba", "La", "Ce", "Y.", "Th", "U.", "A_Sit"};

template <std::size_t N>
void WriteColumns(TextWriter& out, const std::array<std::string_view, N>& columns) {
  for (std::string_view c : columns) {
    out.Write(c);
    out.Write("\t");
  }
}

// 1-based position of needle in hay, 0 when absent (or when needle is empty).
std::size_t Pos(std::string_view needle, std::string_view hay) {
  // Searching for an empty string would succeed at the first position, so it is ruled out here.
  if (needle.empty()) return 0;
  std::size_t p = hay.find(needle);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& ch : r)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return r;
}

}  // namespace

// A number outside the table falls back to entry 0, which means OTHERS and the default basis.
MineralCode MineralCodeByNumber(int number) {
  if (number < 0 || number > kMineralCodeCount) number = 0;
  return {number, kBases[number], kFamilies[number]};
}

// The slot number indexes kBases and kFamilies directly, so both tables must keep the order of
// kMineralCodes.
MineralCode LookUpMineralCode(std::string_view fieldText) {
  return MineralCodeByNumber(FindSlot(5, fieldText, kMineralCodes));
}

// Also puts mineralField back to 2. StartStructuralFormulas calls this, so a caller wanting
// another field must set it after the start.
void StcState::Reset() {
  for (auto& f : files) f.reset();
  created.fill(false);
  for (auto& f : failures) f.clear();
  stcFolder.clear();
  work = Forme{};
  positionMap.fill(0);
  atoms = Rec_Atom{};
  stcPresentFlags.fill(false);
  mineralField = 2;
}

// The first pass turns values into formula units and adds up their oxygen; the second scales that
// sum to the basis and multiplies by the cations per formula. With formula masses of 60 for SiO2
// and 40 for MgO, values 30 and 40 give 0.5 and 1 units holding 2 oxygens; basis 4 doubles them to
// 1 Si and 2 Mg.
CationValues ComputeCations(const Rec_Atom& atoms, const CationValues& analysis, int basis) {
  CationValues v{};
  double oxygenSum = 0.0;
  for (int k = 1; k <= kStcElementCount; ++k) {
    const double c = atoms.cations[k];
    const double o = atoms.oxygens[k];
    const double mass = c * static_cast<double>(atoms.weight[k]) + o * 16.0;
    // A column whose formula has neither cation nor oxygen has no molar mass: it counts
    // as absent rather than filling the sample with infinities.
    if (analysis[k] > 0.0f && mass > 0.0)
      v[k] = static_cast<float>(static_cast<double>(analysis[k]) / mass);
    oxygenSum += o * static_cast<double>(v[k]);
  }
  // The scale needs the complete oxygen sum, hence a second loop. A sum of zero gives zeros
  // instead of a division by zero, and so does a basis of 0.
  for (int k = 1; k <= kStcElementCount; ++k) {
    if (oxygenSum != 0.0)
      v[k] = static_cast<float>(static_cast<double>(basis) / oxygenSum *
                                static_cast<double>(v[k]) * atoms.cations[k]);
    else
      v[k] = 0.0f;
  }
  return v;
}

char* WriteCationCell(char* out, float value) {
  char t[kCationCellCapacity];
  char* end = t;
  if (!std::isfinite(value)) {
    const char* word = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    while (*word) *end++ = *word++;
  } else {
    // A float times 1000 is exact in double (24 + 10 bits), so std::round decides a
    // half on the stored value itself and rounds it away from zero.
    const double thousandths = std::round(std::fabs(static_cast<double>(value)) * 1000.0);
    // Room in front for the zeros that give at least one digit before the point.
    char digits[kCationCellCapacity];
    char* first = digits + 3;
    // Below 2^64 the whole number converts as an integer, faster than as a double.
    char* last = thousandths < 18446744073709551616.0
                     ? std::to_chars(first, digits + sizeof digits, static_cast<std::uint64_t>(thousandths)).ptr
                     : std::to_chars(first, digits + sizeof digits, thousandths, std::chars_format::fixed, 0).ptr;
    while (last - first < 4) *--first = '0';
    if (value < 0 && thousandths != 0.0) *end++ = '-';
    end = std::copy(first, last - 3, end);
    *end++ = '.';
    end = std::copy(last - 3, last, end);
  }
  const auto size = static_cast<std::size_t>(end - t);
  if (size < 8) out = std::fill_n(out, 8 - size, ' ');
  return std::copy(t, end, out);
}

std::string FormatCationCell(float value) {
  char cell[kCationCellCapacity];
  return std::string(cell, WriteCationCell(cell, value));
}

void WriteCationCells(TextWriter& out, const StcState& state, const CationValues& v) {
  for (int k = 1; k <= kStcElementCount; ++k) {
    if (!state.stcPresentFlags[k]) continue;
    char cell[kCationCellCapacity + 1];
    char* end = WriteCationCell(cell, v[k]);
    *end++ = '\t';
    out.Write({cell, end});
  }
}

// Closes a writer already held for this file, then builds the new one in a local pointer. It
// reaches the state only after its header is written, so a failed creation leaves the slot empty
// and created false. Only the first failure message is kept.
bool OpenStcFile(StcState& state, StcFile which) {
  const int index = static_cast<int>(which);
  state.files[index].reset();
  state.created[index] = false;
  const std::string name(kStcFileNames[index].substr(0, 7));
  auto out = std::make_unique<TextWriter>();
  try {
    out->Replace(JoinPath(state.stcFolder, name + ".txt"));
  } catch (const IoError& e) {
    // Skipped for now; a family file is tried again at its next sample, and the run
    // tells which files it could not make once it is over.
    if (state.failures[index].empty()) state.failures[index] = e.what();
    return false;
  }
  out->WriteLine("_" + name);
  WriteFieldHeader(*out, state.work);

  auto writeCodes = [&] {
    for (int k = 1; k <= kStcElementCount; ++k) {
      if (!state.stcPresentFlags[k]) continue;
      out->Write(state.work.elementNames[k].view());
      out->Write("\t");
    }
  };
  // This column holds the oxygen basis, which WriteBasisLine puts between FIELDS and the cations.
  if (Pos(Upper(name), ".OTHERS.ALL") > 0) out->Write("OXY\t");
  const std::string key = "." + name.substr(0, 3);
  // Entries are four characters long, so the position tells the family: 17 is .SPI and 21 is .PIR.
  // These two have fixed element lists of their own; the others get the codes of the elements
  // present.
  switch (Pos(key, ".MIC.AMP.PYR.GAR.SPI.PIR")) {
    case 17: WriteColumns(*out, kSpinelColumns); break;
    case 21: WriteColumns(*out, kPyrochloreColumns); break;
    default: writeCodes(); break;
  }
  // Adds site columns after the elements. Garnet, at 13, shares those of pyroxene; spinel, at 17,
  // gets none because its own list already ends with Mg_Rt. The second .PYR is never reached, as
  // the search stops at position 9.
  switch (Pos(key, ".MIC.AMP.PYR.GAR.SPI.PYR")) {
    case 1: WriteColumns(*out, kMicaColumns); break;
    case 5: WriteColumns(*out, kAmphiboleColumns); break;
    case 9:
    case 13: WriteColumns(*out, kPyroxeneColumns); break;
    default: break;
  }
  out->WriteLine("");
  state.files[index] = std::move(out);
  state.created[index] = true;
  return true;
}

void StartStructuralFormulas(StcState& state, const Forme& dataSet,
                             const std::string& stcFolder) {
  state.Reset();
  state.stcFolder = stcFolder;
  std::string order(kStcElementList);
  Rec_Atom workAtomRecord;
  SelectElements(dataSet, state.work, order, state.positionMap, workAtomRecord);
  // The flags and the element names below must be set before OpenStcFile runs, since its header is
  // made from them.
  for (int k = 1; k <= kStcElementCount; ++k) state.stcPresentFlags[k] = state.positionMap[k] != 0;
  BuildAtomRecord(state.work, state.atoms);
  for (int k = 1; k <= kStcElementCount; ++k) state.work.elementNames[k] = state.atoms.elementCode[k];
  state.mineralField = 2;
  // Without ALL and OTHERS the run has nothing to show: a folder that cannot be written
  // stops it here, as it stops the norms.
  for (StcFile first : {StcFile::all, StcFile::others}) {
    if (!OpenStcFile(state, first)) {
      // Copied first, because Reset clears the failure messages.
      const std::string failure = state.failures[static_cast<int>(first)];
      state.Reset();
      throw IoError(failure);
    }
  }
  for (int i = static_cast<int>(StcFile::mica); i < kStcFileCount; ++i) state.created[i] = false;
}

namespace {

// The line of ALL and of OTHERS: FIELDS, the oxygen basis, the cation numbers.
void WriteBasisLine(StcState& state, StcFile which, RowView row, int basis) {
  const int index = static_cast<int>(which);
  if (!state.created[index]) return;
  TextWriter& out = *state.files[index];
  WriteFieldValues(out, state.work, row);
  out.Write(std::to_string(basis));
  out.Write("\t");
  WriteCationCells(out, state, row.values);
  out.WriteLine("");
}

}  // namespace

void StructuralFormulaSample(StcState& state, RowView row) {
  const int field = std::max(state.mineralField, 0);
  const MineralCode code = LookUpMineralCode(row.fields[field].view());

  Values analysis = row.values;
  ReorderValues(state.positionMap, analysis);
  for (std::size_t k = kStcElementCount + 1; k < analysis.size(); ++k) analysis[k] = 0.0f;
  // A cell that is no number (whole-data reading: missing, below detection) counts as
  // an oxide the analysis lacks.
  for (float& v : analysis)
    if (IsNoValue(v)) v = 0.0f;

  const Values cationValues = ComputeCations(state.atoms, analysis, code.oxygenBasis);
  const RowView cations{row.fields, cationValues};

  WriteBasisLine(state, StcFile::all, cations, code.oxygenBasis);
  switch (code.family) {
    case StcFile::mica: MicaFormula(state, cations); break;
    case StcFile::amphibole: AmphiboleFormula(state, cations); break;
    case StcFile::pyroxene: PyroxeneFormula(state, cations); break;
    case StcFile::garnet: GarnetFormula(state, cations); break;
    case StcFile::feldspar: FeldsparFormula(state, cations); break;
    case StcFile::apatite: ApatiteFormula(state, cations); break;
    case StcFile::spinel: SpinelFormula(state, cations); break;
    case StcFile::pyrochlore: PyrochloreFormula(state, cations); break;
    default: WriteBasisLine(state, StcFile::others, cations, code.oxygenBasis); break;
  }
}

// Ends each open file with a blank line. A second call finds no writers and does nothing. created
// stays true although the writers are gone, so a new start must come before the next sample.
void FinishStructuralFormulas(StcState& state) {
  for (int i = 0; i < kStcFileCount; ++i) {
    if (!state.created[i] || !state.files[i]) continue;
    state.files[i]->WriteLine("");
    state.files[i]->Close();
    state.files[i].reset();
  }
}

}  // namespace geo
