#pragma once
// UTF-16LE (no byte-order mark) to and from UTF-8, in pieces, with the kernel chosen at run time: AVX2 where
// the processor has it, else a portable one (SSE2 on x86-64, plain C++ elsewhere). Every kernel gives the
// same result as the one-unit-at-a-time scalar kernel on every input; the scalar kernel is kept as that
// reference. Decoding is strict (an unpaired surrogate is invalid); encoding turns every invalid UTF-8
// sequence into U+FFFD.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

enum class Utf16Kernel { Scalar, Portable, Avx2 };

// The fastest kernel this processor runs.
Utf16Kernel BestUtf16Kernel();
// These two and the *With forms below are for the kernel tests and benchmarks; the player takes the best.
bool Utf16KernelRuns(Utf16Kernel kernel);
const char* Utf16KernelName(Utf16Kernel kernel);

// Bytes past the written text that a kernel may scribble on (whole-vector stores).
inline constexpr size_t kUtf16Slack = 64;
// The most UTF-8 bytes `bytes` of UTF-16 decode to, and the most UTF-16 bytes `bytes` of UTF-8 encode to.
inline constexpr size_t MaxUtf8Of(size_t bytes) { return bytes / 2 * 3; }
inline constexpr size_t MaxUtf16Of(size_t bytes) { return bytes * 2; }

struct Utf16Step {
  size_t consumed = 0;  // input bytes taken
  size_t written = 0;   // output bytes written
  bool valid = true;    // false: an unpaired surrogate in what was consumed
};

// Decodes the whole units of `bytes` into `out`, which holds MaxUtf8Of(size) + kUtf16Slack bytes. A final
// odd byte, and a final high surrogate whose low half is not there yet, are left unconsumed (at most three
// bytes): the next piece starts with them.
Utf16Step DecodeUtf16LePiece(Utf16Kernel kernel, const unsigned char* bytes, size_t size, char* out);
// Encodes `utf8` into `out`, which holds MaxUtf16Of(size) + kUtf16Slack bytes. A final sequence cut short is
// left unconsumed (at most three bytes) unless `last`, where it becomes U+FFFD like any invalid sequence.
Utf16Step EncodeUtf16LePiece(Utf16Kernel kernel, const char* utf8, size_t size, bool last, char* out);

// Appends decoded pieces to a text, keeping their leftover bytes between pieces.
class Utf16LeDecoder {
 public:
  explicit Utf16LeDecoder(std::string& out, Utf16Kernel kernel = BestUtf16Kernel()) : out_(out), kernel_(kernel) {}
  // False once the input so far holds an unpaired surrogate.
  bool Feed(const unsigned char* bytes, size_t size);
  // False when the input ended inside a unit or after a high surrogate, or was invalid.
  bool Finish() const { return valid_ && carried_ == 0; }

 private:
  std::string& out_;
  Utf16Kernel kernel_;
  unsigned char carry_[4] = {};
  size_t carried_ = 0;
  bool valid_ = true;
};

// Whole-text forms on a given kernel; the text has `padding` bytes of spare capacity past its end.
std::optional<std::string> DecodeUtf16LeWith(Utf16Kernel kernel, std::string_view bytes, size_t padding = 0);
std::string EncodeUtf16LeWith(Utf16Kernel kernel, std::string_view utf8);

}  // namespace velmora
