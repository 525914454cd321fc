#pragma once
// The rows of one sample merged into one: a long table, such as an EarthChem portal
// download, gives a row for each sample and analytical method, most rows holding a few
// values. Each sample becomes one row, in the order the samples first appear:
// - a value found in one row only is taken;
// - equal values (numbers equal as numbers) count once;
// - of values that differ, the first is taken, and each column counts the samples where
//   its values differed, naming the first few;
// - in the columns that say how a row was analysed (METHOD, ANALYZED MATERIAL) the
//   different texts are joined, " / " between them.
// The cells are kept in one arena with a list of cells a sample, so that the memory is
// that of the values themselves and the work is linear in the rows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace geo {

// True for the columns whose texts are joined when rows merge: METHOD, ANALYZED
// MATERIAL (by their whole name, blanks and "_" alike, any letter case).
bool JoinsWhenMerged(std::string_view header);

class RowMerger {
 public:
  // columns: the table's width; joined: the columns whose texts are joined.
  RowMerger(std::size_t columns, std::vector<bool> joined, bool decimalComma);

  // The cells of one row (trimmed or not) of the sample named `key`, read at `position`.
  void Add(const std::vector<std::string_view>& cells, std::string_view key, std::size_t position);

  std::size_t Samples() const { return heads_.size(); }
  std::size_t Rows() const { return rows_; }
  // The cells of sample i, empty for the columns it lacks; valid until the next Add.
  void Cells(std::size_t i, std::vector<std::string_view>& cells) const;
  // Where sample i was first met.
  std::size_t Position(std::size_t i) const { return positions_[i]; }

  struct Conflict {
    std::size_t samples = 0;            // samples whose rows gave this column different values
    std::vector<std::string> examples;  // the first few of them
  };
  // One a column.
  const std::vector<Conflict>& Conflicts() const { return conflicts_; }

 private:
  struct Cell {
    const char* text;
    std::uint32_t length;
    std::uint32_t column;
    std::uint32_t next;  // the sample's next cell, kNone at its last
    bool differs;        // other rows of the sample gave another value
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  std::string_view Store(std::string_view text);
  bool Same(std::string_view a, std::string_view b) const;

  std::size_t columns_;
  std::vector<bool> joined_;
  bool decimalComma_;
  std::size_t rows_ = 0;
  // The texts, in blocks that never move, so that the keys of the index stay valid.
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = 0, capacity_ = 0;
  std::unordered_map<std::string_view, std::uint32_t> index_;  // sample name -> sample
  std::vector<std::uint32_t> heads_;
  std::vector<std::size_t> positions_;
  std::vector<Cell> cells_;
  std::vector<std::uint32_t> where_;  // per column, the cell of the sample being merged
  std::string joinedText_;
  std::vector<Conflict> conflicts_;
};

}  // namespace geo
