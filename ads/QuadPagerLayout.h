#pragma once
// The quad pager's arithmetic: pages for N records (the first holds 6 icons, every further one 9), the
// total index of an icon, and the number of icon places.
#include <cstdint>

namespace advertising::quad_layout {

inline constexpr float kPageWidth = 900.0f;
inline constexpr int32_t kFirstPageIcons = 6;
inline constexpr int32_t kPageIcons = 9;

// 1 when n < 7, else 1 + ceil((n - 6) / 9).
int32_t PageCount(int32_t n);
// Page 1: index 0 to 5; page p >= 2: index + 9p - 12.
int32_t TotalIndex(int32_t page, int32_t index);
// n when there is one page, else 9p - 3.
int32_t ItemPlaces(int32_t n, int32_t pages);
// The page (from 1) of a total index.
int32_t PageOfTotal(int32_t total);

}  // namespace advertising::quad_layout
