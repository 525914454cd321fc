/*
 * Folds rows into their samples as they arrive. Add finds the sample by its trimmed key, spreads
 * that sample's linked list of cells over the per-column table where_, and settles each non-empty
 * value against the cell held there. It then clears the entries it used, so a row costs its width
 * plus its sample's cells, with no search per column. Store copies the texts, so the caller's
 * views need to live only during Add. Cells walks the same list to lay a sample out as a full row.
 */
#include "import/merge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "base/text_utils.h"
#include "import/analysis.h"
#include "import/cells.h"
#include "import/column_names.h"

namespace geo {

namespace {

constexpr std::size_t kBlock = 4u << 20;
constexpr std::size_t kExamples = 5;
// The cells of a table are counted in 32 bits: four thousand million of them.
constexpr std::size_t kMaxCells = 0xFFFFFFF0u;

}  // namespace

bool JoinsWhenMerged(std::string_view header) {
  std::string k;
  // Blanks in front are dropped and inner runs shrink to one: "_Analyzed__material" becomes
  // "ANALYZED MATERIAL".
  for (char c : header) {
    if (c == ' ' || c == '_') {
      if (!k.empty() && k.back() != ' ') k += ' ';
    } else {
      k += UpperAZ(c);
    }
  }
  while (!k.empty() && k.back() == ' ') k.pop_back();
  return k == "METHOD" || k == "ANALYZED MATERIAL" || k == "ANALYSED MATERIAL";
}

RowMerger::RowMerger(std::size_t columns, std::vector<bool> joined, bool decimalComma)
    : columns_(columns), joined_(std::move(joined)), decimalComma_(decimalComma),
      where_(columns, kNone), conflicts_(columns) {
  // A short list is padded with false, so that joined_[j] can be read for every column.
  joined_.resize(columns, false);
}

std::string_view RowMerger::Store(std::string_view text) {
  // An empty key can come before any block exists; 0 + 0 > 0 is false, and blocks_.back() would
  // then read an empty vector.
  if (text.empty()) return {};
  if (used_ + text.size() > capacity_) {
    // A text longer than kBlock gets a block of its own size; what was left of the previous block
    // stays unused.
    const std::size_t size = std::max(kBlock, text.size());
    blocks_.push_back(std::make_unique<char[]>(size));
    used_ = 0;
    capacity_ = size;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  return {at, text.size()};
}

bool RowMerger::Same(std::string_view a, std::string_view b) const {
  if (a == b) return true;
  if (!IsNumberText(a, decimalComma_) || !IsNumberText(b, decimalComma_)) return false;
  const double x = ParseNumber(a), y = ParseNumber(b);
  // The tolerance is relative: 1000 and 1000.0000001 are the same (1e-7 against 1e-6), while 0
  // equals only another zero.
  return std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y));
}

void RowMerger::Add(const std::vector<std::string_view>& cells, std::string_view key, std::size_t position) {
  ++rows_;
  key = TrimCell(key);
  std::uint32_t sample;
  if (const auto it = index_.find(key); it != index_.end()) {
    sample = it->second;
  } else {
    sample = static_cast<std::uint32_t>(heads_.size());
    // The index holds views, so the key must be the stored copy, not the caller's bytes.
    index_.emplace(Store(key), sample);
    heads_.push_back(kNone);
    positions_.push_back(position);
  }
  // The cells the sample has so far, by column.
  std::uint32_t last = kNone;
  for (std::uint32_t c = heads_[sample]; c != kNone; c = cells_[c].next) {
    where_[cells_[c].column] = c;
    last = c;
  }
  // Cells beyond the table's width are ignored; a short row just adds nothing to the later
  // columns.
  const std::size_t n = std::min(cells.size(), columns_);
  for (std::size_t j = 0; j < n; ++j) {
    const std::string_view v = TrimCell(cells[j]);
    if (v.empty()) continue;
    const std::uint32_t at = where_[j];
    if (at == kNone) {
      // The limit lies below kNone, so no cell's index can be taken for the end of a list.
      if (cells_.size() >= kMaxCells) throw std::length_error("too many cells to merge");
      const std::string_view text = Store(v);
      cells_.push_back({text.data(), static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(j), kNone, false});
      const auto added = static_cast<std::uint32_t>(cells_.size() - 1);
      if (last == kNone) {
        heads_[sample] = added;
      } else {
        cells_[last].next = added;
      }
      last = added;
      where_[j] = added;
      continue;
    }
    Cell& cell = cells_[at];
    const std::string_view held(cell.text, cell.length);
    if (Same(held, v)) continue;
    if (joined_[j]) {
      // A text already joined in is not added twice ("XRF / ICPMS", then XRF again).
      bool met = false;
      // Whole parts are compared, so "ICP" is not found in "ICPMS". At the last part stop is the
      // text's length, and start + 3 past it ends the loop.
      for (std::size_t start = 0; start <= held.size();) {
        std::size_t stop = held.find(" / ", start);
        if (stop == std::string_view::npos) stop = held.size();
        if (held.substr(start, stop - start) == v) met = true;
        start = stop + 3;
      }
      if (met) continue;
      joinedText_.assign(held);
      joinedText_ += " / ";
      joinedText_ += v;
      const std::string_view text = Store(joinedText_);
      cell.text = text.data();
      cell.length = static_cast<std::uint32_t>(text.size());
      continue;
    }
    // Differing values: the first stays; the column counts the sample once.
    if (!cell.differs) {
      // The flag stays with the cell: values 5, 6 and 7 in three rows count one sample, not two.
      cell.differs = true;
      Conflict& k = conflicts_[j];
      ++k.samples;
      if (k.examples.size() < kExamples) k.examples.emplace_back(key);
    }
  }
  // where_ must be all kNone again before the next sample, or its values would be settled against
  // this one's cells.
  for (std::uint32_t c = heads_[sample]; c != kNone; c = cells_[c].next) where_[cells_[c].column] = kNone;
}

void RowMerger::Cells(std::size_t i, std::vector<std::string_view>& cells) const {
  cells.assign(columns_, std::string_view());
  for (std::uint32_t c = heads_[i]; c != kNone; c = cells_[c].next) cells[cells_[c].column] = {cells_[c].text, cells_[c].length};
}

}  // namespace geo
