/*
 * Builds a class code from field and rule, and tells by linear search whether a rule covers a
 * field.
 */
#include "classify/template.h"

#include <algorithm>

namespace geo {

std::string ClassCode(const TemplateField& field, const TemplateRule& rule) { return field.code + "-" + rule.code; }

bool RuleApplies(const TemplateRule& rule, int f) {
  return rule.allFields || std::find(rule.fields.begin(), rule.fields.end(), f) != rule.fields.end();
}

}  // namespace geo
