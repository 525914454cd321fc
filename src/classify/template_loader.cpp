/*
 * Builds the catalogue in two passes: the first lists and sorts the names of the folder's template
 * files, the second takes each file through a row of tests and then parses it with
 * ReadClassTemplate. The first test a file fails adds one message and moves on to the next file,
 * so a faulty template does not cost the user the others.
 */
#include "classify/template_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/io.h"
#include "base/text_utils.h"
#include "classify/template_reader.h"

namespace geo {

namespace fs = std::filesystem;

std::string ClassificationFolder(const std::string& programFolder) {
  if (programFolder.empty() || programFolder.back() == '/') return programFolder + kClassificationFolderName;
  return programFolder + "/" + kClassificationFolderName;
}

TemplateCatalogue LoadClassTemplates(const std::string& folder) {
  TemplateCatalogue catalogue;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return catalogue;

  std::vector<std::string> names;
  // The error_code forms report a folder that cannot be listed through ec instead of throwing; the
  // loop then ends and the names found so far are used.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && EqualsIgnoreCaseAZ(std::string_view(name).substr(name.size() - 4), ".txt") &&
        !it->is_directory(ec))
      names.push_back(name);
  }
  // A directory is listed in no set order, and the order decides which of two files with the same
  // code is kept.
  std::sort(names.begin(), names.end());

  // Messages name the file as the user finds it: inside the classification folder.
  const std::string shown = fs::path(folder).filename().empty() ? fs::path(folder).parent_path().filename().string()
                                                                 : fs::path(folder).filename().string();
  for (const std::string& name : names) {
    const std::string display = shown + "/" + name;
    const fs::path path = fs::path(folder) / name;
    if (const std::string why = NotAFileReason(path.string()); !why.empty()) {
      catalogue.messages.push_back(display + " is not read: " + why);
      continue;
    }
    const auto size = fs::file_size(path, ec);
    // A file whose size cannot be told goes on from here; ReadClassTemplate tests the length of
    // the text again.
    if (!ec && size > kMaxTemplateFileSize) {
      catalogue.messages.push_back(display + ", line 1: the file is larger than 1 MB; a template is a page of text");
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer iterators leave the stream's state alone, so a failed open still shows here.
    if (!in && !in.eof()) {
      catalogue.messages.push_back(display + ": the file cannot be read");
      continue;
    }
    TemplateReadResult r = ReadClassTemplate(text, display);
    if (!r.ok) {
      catalogue.messages.push_back(r.message);
      continue;
    }
    const auto same = std::find_if(catalogue.templates.begin(), catalogue.templates.end(),
                                   [&](const ClassTemplate& t) { return EqualsIgnoreCaseAZ(t.code, r.tpl.code); });
    if (same != catalogue.templates.end()) {
      catalogue.messages.push_back(display + ", line " + std::to_string(r.tpl.codeLine) + ": the template code " +
                                   r.tpl.code + " is already used by " +
                                   same->fileName);
      continue;
    }
    catalogue.templates.push_back(std::move(r.tpl));
  }
  return catalogue;
}

}  // namespace geo
