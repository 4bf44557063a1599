/*
 * Draws one sum question with its numbered answers, and spells the terms in Persian words. Draw
 * picks the terms, the place of the right answer and then the wrong answers, all from the caller's
 * random source, so the order of the draws decides which question a given seed yields.
 */
#include "platform/gate/GateChallenge.h"

#include <algorithm>

#include "engine/core/RandomSource.h"

namespace platform {
namespace {

constexpr const char* kOnes[] = {"صفر",  "یک",    "دو",    "سه",    "چهار",   "پنج",    "شش",
                                 "هفت",  "هشت",   "نه",    "ده",    "یازده",  "دوازده", "سیزده",
                                 "چهارده", "پانزده", "شانزده", "هفده", "هجده",  "نوزده"};
constexpr const char* kTens[] = {"", "", "بیست", "سی", "چهل", "پنجاه", "شصت", "هفتاد", "هشتاد", "نود"};

}  // namespace

std::string PersianNumberWord(int n) {
  if (n < 0 || n > 99) return std::to_string(n);
  if (n < 20) return kOnes[n];
  // For 47 this takes the tens word at 4 and joins the ones word at 7 with "و"; 40 stays a single
  // word.
  std::string word = kTens[n / 10];
  if (n % 10 != 0) word += std::string(" و ") + kOnes[n % 10];
  return word;
}


GateChallenge GateChallenge::Draw(engine::RandomSource& random) {
  GateChallenge c;
  // Two-digit sums: past what a small child adds in its head, easy for a grown-up.
  c.first = random.Range(6, 20);
  c.second = random.Range(6, 20);
  const int sum = c.sum();
  c.rightChoice = random.Range(0, kChoices);
  // Wrong choices close to the sum, so none stands out.
  int filled = 0;
  // Only the first `filled` entries are real, so the duplicate search stops there. The offset is
  // never zero, so no wrong choice equals the sum.
  std::array<int, kChoices - 1> wrong{};
  while (filled < kChoices - 1) {
    const int offset = random.Range(1, 6) * (random.Range(0, 2) == 0 ? -1 : 1);
    const int candidate = sum + offset;
    if (candidate < 1 || std::find(wrong.begin(), wrong.begin() + filled, candidate) != wrong.begin() + filled)
      continue;
    wrong[static_cast<size_t>(filled++)] = candidate;
  }
  // `w` advances only on wrong slots: a sum of 20 at index 2 with wrong answers 17, 21, 24 gives
  // 17, 21, 20, 24.
  for (int i = 0, w = 0; i < kChoices; ++i)
    c.choices[static_cast<size_t>(i)] = i == c.rightChoice ? sum : wrong[static_cast<size_t>(w++)];
  c.question = PersianNumberWord(c.first) + " به علاوه " + PersianNumberWord(c.second) + " چند می‌شود؟";
  return c;
}

}  // namespace platform
