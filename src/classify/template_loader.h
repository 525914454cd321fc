#pragma once
// The classification templates the program offers: every template file of the
// "classification" folder beside the program, the shipped ones and the user's own.
#include <string>
#include <vector>

#include "classify/template.h"

namespace geo {

// The folder of the templates, inside the program folder.
inline constexpr const char* kClassificationFolderName = "classification";

struct TemplateCatalogue {
  std::vector<ClassTemplate> templates;  // in file-name order
  std::vector<std::string> messages;     // one for each file left out, naming file, line and fault
};

// programFolder + "/classification".
std::string ClassificationFolder(const std::string& programFolder);

// Reads every file ending in ".txt" (any letter case) of folder, in file-name order. A
// file that cannot be read or holds a fault is left out with a message; so is a template
// whose code an earlier file already uses, as both would write CLASS_<code>.TXT. A folder
// that does not exist gives an empty catalogue and no message.
TemplateCatalogue LoadClassTemplates(const std::string& folder);

}  // namespace geo
