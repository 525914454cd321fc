#pragma once
// A list indexed from 1 by column or FIELD number, with room for any number of entries.
// Reading past its end gives the empty entry (0, false, the empty text), as the fixed
// arrays of the classic capacities gave for the columns a file did not have; writing past
// its end makes room. It starts with the entries of the classic capacity, so a record made
// for a classic data set needs no growing.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>

namespace geo {

template <typename T, std::size_t kStart>
class Indexed {
 public:
  Indexed() : Indexed(kStart) {}
  explicit Indexed(std::size_t n) : data_(n ? std::make_unique<T[]>(n) : nullptr), size_(n) {}
  Indexed(std::initializer_list<T> items) : Indexed(std::max(kStart, items.size())) {
    std::copy(items.begin(), items.end(), data_.get());
  }
  Indexed(const Indexed& o) : Indexed(o.size_) { std::copy_n(o.data_.get(), size_, data_.get()); }
  Indexed(Indexed&& o) noexcept : data_(std::move(o.data_)), size_(o.size_) { o.size_ = 0; }
  Indexed& operator=(const Indexed& o) {
    if (this == &o) return *this;
    if (size_ != o.size_) {
      data_ = o.size_ ? std::make_unique<T[]>(o.size_) : nullptr;
      size_ = o.size_;
    }
    std::copy_n(o.data_.get(), size_, data_.get());
    return *this;
  }
  Indexed& operator=(Indexed&& o) noexcept {
    data_ = std::move(o.data_);
    size_ = o.size_;
    o.size_ = 0;
    return *this;
  }

  const T& operator[](std::size_t i) const { return i < size_ ? data_[i] : Empty(); }
  T& operator[](std::size_t i) {
    if (i >= size_) Resize(std::max(i + 1, size_ * 2));
    return data_[i];
  }

  std::size_t size() const { return size_; }
  // Makes room for entries 0 to n - 1 at least; the new ones are empty.
  void Reserve(std::size_t n) {
    if (n > size_) Resize(n);
  }
  // Exactly entries 0 to n - 1; those past n are dropped.
  void Resize(std::size_t n) {
    auto grown = n ? std::make_unique<T[]>(n) : nullptr;
    std::move(data_.get(), data_.get() + std::min(n, size_), grown.get());
    data_ = std::move(grown);
    size_ = n;
  }
  void fill(const T& v) { std::fill_n(data_.get(), size_, v); }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T* begin() { return data_.get(); }
  T* end() { return data_.get() + size_; }
  const T* begin() const { return data_.get(); }
  const T* end() const { return data_.get() + size_; }

  // Equal when every entry is, the entries past the shorter one's end read as empty.
  friend bool operator==(const Indexed& a, const Indexed& b) {
    const std::size_t n = std::max(a.size_, b.size_);
    for (std::size_t i = 0; i < n; ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }

 private:
  static const T& Empty() {
    static const T empty{};
    return empty;
  }
  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
};

}  // namespace geo
