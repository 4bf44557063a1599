#pragma once
// The parental gate's question: a sum written out in Persian words (a grown-up reads it, a small child
// cannot), answered by picking its value among numbered choices.
#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/PersianDigits.h"

namespace engine {
class RandomSource;
}

namespace platform {

struct GateChallenge {
  static constexpr int kChoices = 4;
  int first = 0;
  int second = 0;
  std::array<int, kChoices> choices{};  // distinct, the sum among them
  int rightChoice = 0;                  // index of the sum in `choices`
  std::string question;                 // Persian: "<first> به علاوه <second> چند می‌شود؟"

  int sum() const { return first + second; }
  // Draws the terms and the wrong choices from `random` (the gate's own source).
  static GateChallenge Draw(engine::RandomSource& random);
};

// The Persian word of a whole number from 0 to 99; digits for anything else.
std::string PersianNumberWord(int n);
// The number written in Persian digits ("۱۲").
using engine::PersianDigits;

}  // namespace platform
