#pragma once
// When the scene-change counters fire the automatic video and full-screen interstitials.
namespace advertising {

// count: scene changes so far, this one included; n: the video period (0 or less: never). With alternation
// the video comes at n, 3n, 5n, ...
bool VideoInterstitialDue(int count, int n, bool oneAfterAnother);
// The full-screen period is 2n with alternation (so it falls between the videos), else rate; 0 or less never
// fires.
bool FullScreenInterstitialDue(int count, int n, int rate, bool oneAfterAnother);

}  // namespace advertising
