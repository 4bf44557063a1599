/*
 * Nothing is cached here: each call looks the value up again, so a change of user or token shows
 * in the next request built.
 */
#include "backend/SharedValues.h"

#include "appstate/PrefsKeys.h"
#include "appstate/ValuesPasser.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/Services.h"

namespace velmora::shared_values {

std::string AppId() {
  const ValuesPasser* values = ValuesPasser::Instance.get().get();
  return values ? values->appID : std::string();
}

bool CheatMode() {
  const ValuesPasser* values = ValuesPasser::Instance.get().get();
  return values && values->user.CheatMode;
}

std::string StoredUserId() { return engine::Prefs::GetString(prefs_keys::kUserId); }
std::string DeviceId() { return ValuesPasser::GetUniqueDeviceID(); }
std::string PackageId() { return platform::Services::system().PackageId(); }
std::string AccessToken() { return ValuesPasser::GetJWTToken(); }

std::vector<std::string> StoredSecrets() {
  // The token goes in without a check for empty text, so the list holds one entry, or two with a
  // password.
  std::vector<std::string> secrets{AccessToken()};
  const ValuesPasser* values = ValuesPasser::Instance.get().get();
  // Pass may be unset, so it is tested before it is dereferenced; the list gets its own copy.
  if (values && values->user.Pass) secrets.push_back(*values->user.Pass);
  return secrets;
}

}  // namespace velmora::shared_values
