#pragma once
// Values the operations read from the shared app state and the platform, each when its request is built.
#include <cstdint>
#include <string>

namespace velmora::shared_values {

std::string AppId();           // ValuesPasser's appID; empty without one
bool CheatMode();              // the signed-in user's cheat flag; false without a ValuesPasser
std::string StoredUserId();    // the persisted app user id; empty when none
std::string DeviceId();
std::string PackageId();
std::string AccessToken();

}  // namespace velmora::shared_values
