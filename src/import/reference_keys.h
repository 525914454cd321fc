#pragma once
// GEOROC marks the cells of its downloads with the keys of the references they come
// from: "BASALT [2105]", "WR [2105] / GL [2124] ", "s_DSD-2A [2105]", "720000000 [20128]".
// A cell of keys only ("[2105][2124]", the CITATIONS column) is a sample's list of
// references and stays as it is. Sample names carry the mark "s_" in front.
#include <string>
#include <string_view>

namespace geo {

// True when the cell holds a key "[digits]" somewhere.
bool HasReferenceKeys(std::string_view cell);

// True when the cell holds keys, and blanks between them, only.
bool HoldsKeysOnly(std::string_view cell);

// Appends the cell without its keys: the blanks a key stood between count once, and the
// blanks at the ends go ("WR [2105] / GL [2124] " gives "WR / GL"). A cell of keys only
// is appended as it is.
void AppendWithoutKeys(std::string& out, std::string_view cell);

// Appends the keys of a cell as they are written, one after the other ("[2105][2124]").
void AppendKeys(std::string& out, std::string_view cell);

// True when a sample name carries GEOROC's "s_" in front of the name itself.
inline bool HasSampleMark(std::string_view cell) { return cell.size() > 2 && cell[0] == 's' && cell[1] == '_'; }

}  // namespace geo
