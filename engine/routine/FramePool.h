#pragma once
// Coroutine frames of routines come from per-thread free lists by size class: a page's props start a new
// leg routine every few seconds each, and a steady frame should not reach the heap for them. Under
// AddressSanitizer frames come from the heap, so a use after free is still reported.
#include <cstddef>

namespace engine::detail {

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail
