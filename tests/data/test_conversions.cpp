#include "data/conversions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "chem/elements.h"
#include "data/chem_test_support.h"
#include "data/loading.h"
#include "support/write_failures.h"

namespace geo {
namespace {

using testing_support::Fixture;
using testing_support::ReadFile;
using testing_support::TempFolder;

// A data set opened as the X axis: header, atom record, samples.
struct DataSet {
  Forme header;
  Rec_Atom atoms;
  SampleList samples;
  Rec_Atom work;

  explicit DataSet(const std::string& text) {
    LineReader reader;
    reader.OpenText(text);
    EXPECT_TRUE(ReadHeader(reader, header, false));
    PresentFlags flags{};
    FieldValueLists lists{};
    LoadSampleList(false, reader, header, samples, flags, lists, true);
    BuildAtomRecord(header, atoms);
  }
  void Convert(const std::string& folder, const std::string& name, int mode) {
    ConvertDataSet(folder, name, static_cast<ConversionMode>(mode), header, atoms, samples,
                   work);
  }
};

TEST(ConvertDataSet, FourModesWriteTheExpectedFiles) {
  TempFolder dir;
  DataSet data(ReadFile(Fixture("conv_input.txt")));
  struct Case { const char* name; int mode; };
  for (const Case& c : {Case{"OXY", 0}, Case{"PPM", 1}, Case{"ATM", 2}, Case{"PRM", 3}}) {
    SCOPED_TRACE(c.name);
    data.Convert(dir.path(), c.name, c.mode);
    EXPECT_EQ(ReadFile(dir.File(std::string(c.name) + ".txt")),
              ReadFile(Fixture(std::string("conv_") + c.name + "_expected.txt")));
  }
  // The samples keep their own values: a conversion works on copies.
  EXPECT_FLOAT_EQ(data.samples.head->row.values[6], 10.0f);
}

TEST(ConvertDataSet, ResultsOpenAgainWithEveryRow) {
  TempFolder dir;
  DataSet data(ReadFile(Fixture("conv_input.txt")));
  data.Convert(dir.path() + "/", "OXY", 0);  // a folder given with its separator
  DataSet back(ReadFile(dir.File("OXY.txt")));
  EXPECT_EQ(back.samples.count, 2u);
  EXPECT_EQ(back.header.elementNames[1].view(), "BaO");
  EXPECT_FLOAT_EQ(back.samples.tail->row.values[10 - 2], 3.0f);
}

TEST(ConvertDataSet, PermutationKeepsOnlyCodesOfTheOrder) {
  struct Case {
    const char* header;      // element columns of the data set
    const char* written;     // element names of the PRM header line
  };
  const Case cases[] = {
      {"Ba\tSiO2\tLOI\tH2O\tAl2O3", "SiO2\tAl2O3\tLoI\tBa\t"},
      {"FeO\tFe2O3\tMgO", "FeO\tMgO\t"},              // the first of a repeated code
      {"H2O-\tS\tAg\tBi\tU\tPF", "Hum\tLoI\tU.\t"},   // Hu and Lo are in the order
      {"So3\tCO2\tK2O\tY", "K2O\tCo2\tY.\t"},
      // The atom codes decide: KO reads as Ko (no element) and *. as "..", although the
      // header codes the latter "*.".
      {"Ko\tK2O\t*.", "K2O\t"},
      {"H2O\tAg", ""},                                // nothing of the order
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    DataSet data(std::string(".NAME\t") + c.header + "\r\ns1\t1\t2\t3\t4\t5\t6\r\n\xA7\r\n");
    data.Convert(dir.path(), "PRM", 3);
    const std::string text = ReadFile(dir.File("PRM.txt"));
    const std::string header = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(header, std::string(".NAME\t") + c.written);
  }
}

TEST(ConvertDataSet, FilesThatCannotBeWrittenAreErrors) {
  TempFolder dir;
  DataSet data(ReadFile(Fixture("conv_input.txt")));
  EXPECT_THROW(data.Convert(dir.File("missing"), "OXY", 0), IoError);
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));

  // A write cut short keeps the file of the run before, whole, and leaves no temporary.
  data.Convert(dir.path(), "PPM", 1);
  const std::string before = ReadFile(dir.File("PPM.txt"));
  data.Convert(dir.path(), "OXY", 0);
  {
    test::FileSizeLimit full(64);
    EXPECT_THROW(data.Convert(dir.path(), "PPM", 1), IoError);
  }
  EXPECT_EQ(ReadFile(dir.File("PPM.txt")), before);
  EXPECT_EQ(test::EntriesOf(dir.path()), (std::vector<std::string>{"OXY.txt", "PPM.txt"}));
}

}  // namespace
}  // namespace geo
