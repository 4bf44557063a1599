#pragma once
// One promotion of the menu's ads list: the banner the web-game runner shows around each page. The record is
// the advertising subsystem's own, shared with its cross-promotion list.
#include "ads/AdsRecords.h"
