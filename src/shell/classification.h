#pragma once
// The classification diagrams of a run: the templates of the Classify menu, the one whose
// diagram is drawn, and where it places each sample of the data set.
#include <array>
#include <vector>

#include "base/forme.h"
#include "classify/template_loader.h"

namespace geo {

struct ClassificationState {
  TemplateCatalogue catalogue;  // read at start-up, the menu's items in its order
  int chosen = -1;              // the template of the diagram drawn, -1 for none
  // The header whose FIELDS the samples carry: the list file's in a list, the data
  // file's (or the X file's) otherwise. The result files name the FIELDS from it.
  Forme fieldsHeader{};
  // Where the chosen template places each sample, in list order: the X and Y values of an
  // X-Y diagram or the X and Y percentages of a triangle; NAN when it has no place.
  std::vector<std::array<float, 2>> plotted;
};

}  // namespace geo
