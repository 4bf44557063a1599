#pragma once
// The weighted pick every promotion display uses: one record, or several without repetition. Records with a
// weight of 0 or less never enter the pool. Each record holds the slice [start_weight, end_weight) of the
// cumulative weight line; a draw r in [0, W) picks the record whose slice holds r, and a picked record
// leaves the pool, moving the slices after it down by its weight.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/RandomSource.h"

namespace advertising::pick {

// Uniform in [0, bound) from the seedable source; bound > 0. Unbiased for every bound.
uint64_t DrawBelow(engine::RandomSource& random, uint64_t bound);
// The running engine's source.
engine::RandomSource& EngineRandom();

// Sums run in 64 bits (a list of many large weights exceeds 32); the record's own fields saturate.
inline int32_t Saturate(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

template <class Record>
class WeightedPool {
 public:
  WeightedPool() = default;
  // The records of `list` with a positive weight, in list order, with their slices.
  explicit WeightedPool(const std::vector<Record>& list) {
    for (const Record& r : list)
      if (r.weight > 0) records_.push_back(r);
    Reslice();
  }

  bool empty() const { return records_.empty(); }
  size_t size() const { return records_.size(); }
  int64_t totalWeight() const { return total_; }
  const std::vector<Record>& records() const { return records_; }
  void Clear() {
    records_.clear();
    total_ = 0;
  }

  // Draws one record and removes it from the pool; none when the pool is empty.
  std::optional<Record> PickAndRemove(engine::RandomSource& random) {
    if (records_.empty() || total_ <= 0) return std::nullopt;
    return PickAt(static_cast<int64_t>(DrawBelow(random, static_cast<uint64_t>(total_))));
  }

  // The record whose slice holds r (0 <= r < totalWeight()), removed from the pool; none for any other r.
  std::optional<Record> PickAt(int64_t r) {
    if (r < 0 || r >= total_) return std::nullopt;
    size_t found = records_.size() - 1;
    int64_t start = 0;
    for (size_t i = 0; i < records_.size(); ++i) {
      if (r < start + records_[i].weight) {
        found = i;
        break;
      }
      start += records_[i].weight;
    }
    Record picked = records_[found];
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(found));
    Reslice();
    return picked;
  }

 private:
  void Reslice() {
    int64_t sum = 0;
    for (Record& r : records_) {
      r.start_weight = Saturate(sum);
      sum += r.weight;
      r.end_weight = Saturate(sum);
    }
    total_ = sum;
  }

  std::vector<Record> records_;
  int64_t total_ = 0;
};

// One record by weight from `list`; none when no record has a positive weight.
template <class Record>
std::optional<Record> PickOne(const std::vector<Record>& list, engine::RandomSource& random) {
  WeightedPool<Record> pool(list);
  return pool.PickAndRemove(random);
}

// Up to `count` records without repetition; fewer when the pool runs out.
template <class Record>
std::vector<Record> PickSeveral(const std::vector<Record>& list, size_t count, engine::RandomSource& random) {
  WeightedPool<Record> pool(list);
  std::vector<Record> out;
  while (out.size() < count) {
    std::optional<Record> r = pool.PickAndRemove(random);
    if (!r) break;
    out.push_back(std::move(*r));
  }
  return out;
}

}  // namespace advertising::pick
