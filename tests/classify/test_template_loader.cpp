// The templates the program offers: the shipped ones and the user's own from the
// classification folder, with a message for each file left out.
#include "classify/template_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "classify/classify_test_support.h"
#include "data/chem_test_support.h"

namespace geo {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

const char* kUserTemplate =
    "template Mine\n"
    "name My diagram\n"
    "source Me (2025)\n"
    "kind xy\n"
    "x SiO2\n"
    "y MgO\n"
    "xrange 40 80\n"
    "yrange 0 20\n"
    "field lo\n"
    "name low MgO\n"
    "points 40 0; 80 0; 80 5; 40 5\n"
    "field hi\n"
    "name high MgO\n"
    "points 40 5; 80 5; 80 20; 40 20\n";

TEST(TemplateLoader, ListsTheShippedTemplatesAndTheUsersOwnAndLeavesOutFaultyOnes) {
  TempFolder program;
  const std::string folder = ClassificationFolder(program.path());
  EXPECT_EQ(folder, program.path() + "/classification");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::string(GEODRAW_RESOURCE_DIR) + "/classification/01_tas.txt", folder + "/01_tas.txt");
  WriteFile(folder + "/my_diagram.TXT", kUserTemplate);
  WriteFile(folder + "/broken.txt", std::string(kUserTemplate) + "feild x\n");
  std::string copy(kUserTemplate);
  copy.replace(copy.find("template Mine"), 13, "template TAS");
  WriteFile(folder + "/same_code.txt", copy);
  WriteFile(folder + "/notes.md", "not a template");
  std::filesystem::create_directories(folder + "/old.txt");
  // Neither a pipe (which would hold the start-up until something writes to it) nor a
  // device (read until the memory runs out) is opened.
  ASSERT_EQ(::mkfifo((folder + "/pipe.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder + "/zero.txt");

  const TemplateCatalogue c = LoadClassTemplates(folder);
  ASSERT_EQ(c.templates.size(), 2u);
  EXPECT_EQ(c.templates[0].code, "TAS");
  EXPECT_EQ(c.templates[1].code, "Mine");
  EXPECT_EQ(c.templates[1].fileName, "classification/my_diagram.TXT");
  EXPECT_EQ(c.messages, (std::vector<std::string>{
                            "classification/broken.txt, line 15: unknown keyword 'feild' in a field (it takes name, "
                            "points and label)",
                            "classification/pipe.txt is not read: it is a pipe, not a regular file",
                            "classification/same_code.txt, line 1: the template code TAS is already used by "
                            "classification/01_tas.txt",
                            "classification/zero.txt is not read: it is a device, not a regular file"}));

  // The user's template classifies like the shipped ones.
  const ClassResult r = test::ClassifyOne(c.templates[1], test::NamedSample({{"SiO2", 50}, {"MgO", 8}}));
  EXPECT_EQ(r.classCode.str(), "hi");
  EXPECT_EQ(test::FieldCode(c.templates[1], r.next), "lo");
  EXPECT_NEAR(r.margin, 3 / 20.0, 1e-12);

  EXPECT_TRUE(LoadClassTemplates(program.path() + "/nowhere").templates.empty());
  EXPECT_TRUE(LoadClassTemplates(program.path() + "/nowhere").messages.empty());
}

}  // namespace
}  // namespace geo
