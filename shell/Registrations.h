#pragma once
// The scene-file registrations of the app shell's components; each is defined in its component's own file.
namespace engine::scenefile {
class Registry;
}

namespace shell {

void RegisterAnalyticsManager(engine::scenefile::Registry& r);
void RegisterAnalyticsSendEvent(engine::scenefile::Registry& r);
void RegisterGameAnalayticsController(engine::scenefile::Registry& r);
void RegisterSplash(engine::scenefile::Registry& r);
void RegisterSplashController(engine::scenefile::Registry& r);
void Registerscenemanage(engine::scenefile::Registry& r);
void RegisterLoading(engine::scenefile::Registry& r);
void RegisterLoadingUIController(engine::scenefile::Registry& r);
void RegisterPageScaler(engine::scenefile::Registry& r);
void RegisterObjectScaler(engine::scenefile::Registry& r);
void RegisterBtnClick(engine::scenefile::Registry& r);
void RegisterScrollButtonController(engine::scenefile::Registry& r);

// Every one of the above.
void RegisterShellComponents(engine::scenefile::Registry& r);

}  // namespace shell
