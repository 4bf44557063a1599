// Taking the game data (from the cache file or the hub host), reading it, and showing the catalogue's top:
// the cartoon asked for by another scene, the category page, or the category the catalogue selects.
#include <boost/json/value.hpp>

#include "appstate/GameDataFile.h"
#include "appstate/PrefsKeys.h"
#include "appstate/ValuesPasser.h"
#include "backend/PendingReply.h"
#include "backend/ServerConnectionController.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/routine/Routine.h"
#include "hub/CategoryItem.h"
#include "hub/GameDataDownload.h"
#include "hub/GameDataReader.h"
#include "hub/GameDataTextReader.h"
#include "hub/GameplayController.h"
#include "hub/MainMenuController.h"
#include "hub/Manager.h"
#include "platform/Services.h"

namespace velmora {
namespace {

// The cache read answers after this pause, as the backend client's cache read does.
constexpr float kCacheReadPauseSeconds = 0.1f;

std::string AppId(const ValuesPasser* values) { return values ? values->appID : std::string(); }

int32_t WantedVersion(const ValuesPasser* values) { return values ? values->GameDataJsonVersion : 0; }

bool StoredVersionIs(int32_t wanted) { return engine::Prefs::GetInt(prefs_keys::kGameDataJsonVersion, 0) == wanted; }

// The cache as a worker leaves it: its text, and the document read from it when it was going to be used.
struct CachedGameData {
  SharedText text;
  bool read = false;
  std::optional<GameDataDocument> document;
};

// Replaced records are freed on a worker: at 10,000 items that is some 100,000 blocks.
void FreeInBackground(std::vector<AnimationData> records) {
  if (records.empty()) return;
  auto held = std::make_shared<std::vector<AnimationData>>(std::move(records));
  engine::RunInBackgroundUnowned([held] { std::vector<AnimationData>().swap(*held); }, [] {});
}

// Makes the cache text of the downloaded (unescaped) text and writes it on a job bound to no screen: it may
// end after the menu is gone, and then stores the version alone. The version is stored only once the file is
// written and flushed.
void CacheInBackground(std::string text, std::shared_ptr<const std::string> body, engine::Ref<MainMenuController> menu,
                       int32_t version) {
  engine::RunInBackgroundUnowned(
      [text = std::move(text), body = std::move(body), file = GameDataCacheFile()]() mutable {
        body.reset();  // the body and the text are freed here, not in a frame
        CacheWriteResult write = CacheDownloadedText(text, file);
        std::string().swap(text);
        return write;
      },
      [menu, version](CacheWriteResult write) {
        if (!write.cached) return;  // the old version stays with the old copy: another download next time
        engine::Prefs::SetInt(prefs_keys::kGameDataJsonVersion, version);
        engine::Prefs::Save();
        if (MainMenuController* m = menu.get()) m->jsondatastr = std::move(write.printed);
      });
}

// What the worker makes of the downloaded body: its records and unescaped text, or (when the records cannot
// be read) the last good copy's text and records.
struct BodyRead {
  DownloadedRecords download;
  std::shared_ptr<const std::string> body;  // as received
  bool fresh = false;  // the records are the download's, and its text goes to the cache
  std::string printed;
};

}  // namespace

void MainMenuController::LoadCategoriesNew() { StartRoutine(TakeGameData()); }

engine::Routine MainMenuController::TakeGameData() {
  ShowLoadingForPending();
  co_await engine::Seconds{0.1};
  RemoveEntries(categoryObjectParent.get());
  // The file is read, decoded and (when it is going to be used) read into records on a worker during the
  // pause, so this frame only takes the result.
  const bool useCache = StoredVersionIs(WantedVersion(values()));
  auto cacheRead = engine::Background([file = GameDataCacheFile(), useCache] {
    CachedGameData cache;
    cache.text = ReadGameDataCache(file).value_or(std::string());
    cache.read = useCache && !cache.text.empty();
    if (cache.read) cache.document = GameDataTextReader().Read(cache.text);
    return cache;
  });
  co_await engine::Seconds{kCacheReadPauseSeconds};
  CachedGameData cache = co_await cacheRead;
  jsondatastr = std::move(cache.text);

  if (StoredVersionIs(WantedVersion(values())) && !jsondatastr.empty()) {
    // The versions changed during the pause (a download finished meanwhile): read it here.
    if (!cache.read) cache.document = GameDataTextReader().Read(jsondatastr);
    if (std::optional<GameDataDocument>& document = cache.document) {
      co_await ReadGameData(std::make_shared<GameDataDocument>(std::move(*document)));
      co_return;
    }
    // A damaged copy is no copy: the hub host has the document.
    engine::Debug::LogWarning("Menu: the cached game data cannot be read; it is downloaded again");
  }

  SendMenuEvent("GetJsonData_start");
  ServerConnectionController* server = ServerConnectionController::Instance.get().get();
  if (!server) {
    engine::Debug::LogError("Menu: no backend client to download the game data");
    SendMenuEvent("GetJsonData_fail");
    FailedToConnect();
    co_return;
  }
  const engine::Ref<MainMenuController> self(this);
  // The body itself, not a tree: it is unescaped and read on a worker.
  server->GetJsonDataText(AppId(values()), [self](const ServerResponse& response) {
    if (MainMenuController* menu = self.get()) menu->OnGameDataDownloaded(response);
  });
}

void MainMenuController::OnGameDataDownloaded(const ServerResponse& response) {
  auto fail = [this](const std::string& why) {
    engine::Debug::LogWarning("Menu: the game-data download failed: " + why);
    SendMenuEvent("GetJsonData_fail");
    FailedToConnect();
  };
  if (!response.Success || !response.DataText) {
    fail(response.Success ? std::string("the answer is not JSON") : response.Message);
    return;
  }
  // The body is unescaped and its records read on a worker, and shown as soon as they are; the cache text
  // (the compact copy when it is the printer's, else printed), its encoding and the write follow on a job of
  // their own, and only once the file is flushed is the new version stored, so a crash before that leaves the
  // old version with the old cache.
  const int32_t version = WantedVersion(values());
  engine::RunInBackground(
      *this,
      [body = response.DataText, file = GameDataCacheFile()]() mutable {
        BodyRead read;
        read.download = ReadDownloadedBody(*body);
        read.body = std::move(body);  // freed by the cache job, off the way to the records
        read.fresh = read.download.document.has_value();
        if (!read.fresh) {
          read.body.reset();
          std::string().swap(read.download.text);
          if (!read.download.json) return read;
          // The last good copy (and its stored version) stays; its catalogue is shown meanwhile.
          engine::Debug::LogWarning("Menu: the downloaded game data cannot be read; the cached catalogue stays");
          std::optional<std::string> old = ReadGameDataCache(file);
          read.printed = old.value_or(std::string());
          if (old && !old->empty()) read.download.document = GameDataTextReader().Read(*old);
        }
        return read;
      },
      [this, version, fail](BodyRead read) {
        if (!read.download.json) {
          fail("the answer is not JSON");
          return;
        }
        if (read.fresh) {
          // Begun in the next frame, once this one has shown the records: on a busy core the cache job would
          // otherwise take its time from the showing frame.
          RunInLaterFrame([text = std::move(read.download.text), body = std::move(read.body),
                           menu = engine::Ref<MainMenuController>(this), version]() mutable {
            CacheInBackground(std::move(text), std::move(body), menu, version);
          });
        }
        OnGameDataCached(std::move(read.printed), std::move(read.download.document));
      });
}

void MainMenuController::OnGameDataCached(std::string printed, std::optional<GameDataDocument> document) {
  // The version is stored by the cache write, once its file is flushed (CacheInBackground).
  jsondatastr = std::move(printed);
  if (!document) {
    engine::Debug::LogWarning("Menu: no readable game data, downloaded or cached");
    FailedToConnect();
    return;
  }
  StartRoutine(ReadGameData(std::make_shared<GameDataDocument>(std::move(*document))));
}

engine::Routine MainMenuController::ReadGameData(std::shared_ptr<GameDataDocument> document) {
  co_await engine::EndOfFrame{};
  const std::string campaign = CampaignSuffix(document->campain, platform::Services::system().VersionName());
  if (ValuesPasser* v = values()) {
    v->Campain = campaign;
    v->SelectedCategory = document->selected_category;
  }
  PickItemList();
  JsonData.campain = document->campain;
  JsonData.selected_category = document->selected_category;
  FreeInBackground(std::exchange(JsonData.Animations, std::move(document->animations)));
  ++catalogueGeneration_;
  SendMenuEvent("GetJsonData_success");
  ShowCatalogueTop(*document);
}

void MainMenuController::ShowCatalogueTop(const GameDataDocument& document) {
  const std::string campaign = values() ? values()->Campain : std::string();
  if (!ValuesPasser::instanceUrl->empty()) {
    SetLoadingOverlay(false);
    SetLoader(true);
    if (GameplayController* runner = Manager::Runner()) runner->OpenHtmlGame(ValuesPasser::instanceUrl.get() + campaign);
    else engine::Debug::LogError("Menu: no web-game runner to open the pending cartoon");
    return;
  }
  JsonData.categories = document.categories;
  if (document.selected_category == 0) BuildCategoryEntries(document.categories);
  SetLoadingOverlay(false);
  SetLoader(false);
  if (document.selected_category != 0) {
    SetLoadingOverlay(true);
    OnClickCategory(document.selected_category);
  }
  if (ratingPending_) {
    ratingPending_ = false;
    ratingVisit_ = true;
    ShowStarRate();
  }
}

void MainMenuController::BuildCategoryEntries(const std::vector<CategoryData>& categories) {
  engine::Transform* container = categoryObjectParent.get();
  if (!container || !categoryItemTemplate) {
    if (!categories.empty()) engine::Debug::LogError("Menu: no category container or entry template");
    return;
  }
  for (size_t i = 0; i < categories.size(); ++i) {
    engine::GameObject* entry = categoryItemTemplate(*container);
    if (!entry) continue;
    entry->SetName(std::to_string(categories[i].id));
    if (CategoryItem* item = entry->GetComponent<CategoryItem>()) item->init(categories[i]);
    PopIn(*entry, static_cast<int>(i));
  }
}

void MainMenuController::LoadCategories() {
  ShowLoadingForPending();
  RemoveEntries(categoryObjectParent.get());
  ServerConnectionController* server = ServerConnectionController::Instance.get().get();
  if (!server) {
    engine::Debug::LogError("Menu: no backend client to ask for the categories");
    FailedToConnect();
    return;
  }
  const engine::Ref<MainMenuController> self(this);
  server->GetAppCategory(AppId(values()), [self](const ServerResponse& response) {
    MainMenuController* menu = self.get();
    if (!menu) return;
    std::optional<GameDataDocument> page;
    if (response.Success && response.DataJson) page = ReadCategoryPage(*response.DataJson);
    if (!page) {
      if (!response.Success) engine::Debug::LogWarning("Menu: the category call failed: " + response.Message);
      menu->FailedToConnect();
      return;
    }
    if (ValuesPasser* v = menu->values()) {
      v->Campain = CampaignSuffix(page->campain, platform::Services::system().VersionName());
      v->SelectedCategory = page->selected_category;
    }
    menu->PickItemList();
    menu->ShowCatalogueTop(*page);
  });
}

}  // namespace velmora
