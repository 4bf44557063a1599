#pragma once
// Values the operations read from the shared app state and the platform, each when its request is built.
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::shared_values {

std::string AppId();           // ValuesPasser's appID; empty without one
bool CheatMode();              // the signed-in user's cheat flag; false without a ValuesPasser
std::string StoredUserId();    // the persisted app user id; empty when none
std::string DeviceId();
std::string PackageId();
std::string AccessToken();
// What the shared state holds as secrets now: the stored access token and the user's password field.
std::vector<std::string> StoredSecrets();

}  // namespace velmora::shared_values
