// The Classify menu in the real windows: named after the templates (an "&" in a name
// shown as itself), hidden until a data set is open, and a choice draws the diagram with
// its fields in the diagram window and its key in the legend window.
#include <QImage>

#include "app/u_image.h"
#include "qt_app_fixture.h"

namespace geo::testing {
namespace {

int GreyPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(0x90, 0x90, 0x90);
  return n;
}

TEST(QtClassify, TheMenuNamesTheTemplatesAndAChoiceDrawsItsDiagram) {
  AppFixture f({"_colsym.sav", "_xy.sav", "_spiders.txt", "_korvel.ps", "_korvelgrey.ps",
                "classification/01_tas.txt", "classification/04_afm.txt"});
  EXPECT_FALSE(f.Action("mnClassify")->isVisible());
  f.Choose("mnTest");
  ASSERT_TRUE(f.Action("mnClassify")->isVisible());
  EXPECT_EQ(f.Action("mnClassify")->text(), "&Classify");
  EXPECT_EQ(f.Action("mnClassify1")->text(), "TAS (Le Bas et al. 1986)");
  EXPECT_EQ(f.Action("mnClassify2")->text(), "AFM (Irvine && Baragar 1971)");
  EXPECT_TRUE(f.Action("mnClassify2")->isVisible());
  EXPECT_FALSE(f.Action("mnClassify3")->isVisible());

  f.Choose("mnClassify1");
  EXPECT_TRUE(f.windows().Image().isVisible());
  EXPECT_GT(GreyPixels(f.frontEnd().Diagram().image()), 1500);
  EXPECT_TRUE(f.windows().SymCol().isVisible());
  EXPECT_TRUE(f.Control(ControlId::ListBoxX)->isHidden());
  EXPECT_EQ(static_cast<QLineEdit*>(f.Control(ControlId::edXHih))->text(), "80");
  EXPECT_FALSE(f.Control(ControlId::btnDraw)->isHidden());
  ASSERT_FALSE(f.messages.isEmpty());
  EXPECT_TRUE(f.messages.back().startsWith("TAS (Le Bas et al. 1986): 45 samples\n")) << f.messages.back().toStdString();

  f.Choose("mnClassify2");
  EXPECT_GT(GreyPixels(f.frontEnd().Diagram().image()), 500);
  EXPECT_FALSE(f.Control(ControlId::cbTrgDown)->isHidden());
  EXPECT_TRUE(f.messages.back().startsWith("AFM (Irvine & Baragar 1971): 45 samples\n"));
}

}  // namespace
}  // namespace geo::testing
