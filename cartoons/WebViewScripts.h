#pragma once
// The two scripts the cartoon web view evaluates in the maker's player page, word for word: the page's
// own markup (the big play button's class, the "tamselStatus" element) is what they read. A result counts
// as yes only when its text is exactly "ok".
#include <string_view>

namespace cartoon_scripts {

// "ok" once the page shows its player.
inline constexpr std::string_view kPageCheck =
    "function IsPageLoad(){if(document.getElementsByClassName('player_big_play__WtrJP').length==1  || ( document.getElementById('tamselStatus') != undefined ) ){ return 'ok';}} IsPageLoad();";

// "ok" while the player plays.
inline constexpr std::string_view kPlaybackCheck =
    "function CheckIsPlaying(){if(document.getElementsByClassName('player_big_play__WtrJP').length==0   && document.getElementById('tamselStatus').innerHTML =='TamselIsPlaying:true'){ return 'ok';}} CheckIsPlaying();";

inline constexpr std::string_view kYes = "ok";

}  // namespace cartoon_scripts
