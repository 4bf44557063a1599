#pragma once
#include <filesystem>

namespace engine {

class Application {
 public:
  // The app's persistent data folder.
  static const std::filesystem::path& persistentDataPath();
  // Asks the main loop to end after this frame.
  static void Quit();
};

}  // namespace engine
