#pragma once
// Reads a classification template file (docs/classification_templates.md). A template
// with a fault is refused whole, with one message that names its file, the line and the
// fault, so that the menu never shows a diagram that would classify wrongly.
#include <string>
#include <string_view>

#include "classify/template.h"

namespace geo {

// Files larger than this are refused unread: a template is a page of text.
inline constexpr std::size_t kMaxTemplateFileSize = 1 << 20;

struct TemplateReadResult {
  bool ok = false;
  ClassTemplate tpl;    // when ok
  std::string message;  // when not ok: "<file name>, line <n>: <fault>"
};

// Reads the text of one template; fileName is kept in the template and names it in the
// message.
TemplateReadResult ReadClassTemplate(std::string_view text, const std::string& fileName);

}  // namespace geo
