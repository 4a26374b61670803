// Everything one run of the game needs, wired together: the engine, its services, the content folder and
// the progress store. The headless runner, the scenario runner and the desktop each make one.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/file_system.h"
#include "engine/platform/progress_store.h"
#include "engine/platform/settings_store.h"
#include "engine/runtime/engine_services.h"
#include "engine/scene/content_library.h"
#include "engine/scene/engine.h"

namespace app {

struct HostOptions {
    std::filesystem::path contentRoot;             // empty: findContentRoot()
    std::filesystem::path overlayRoot;             // a content folder whose scenes come before contentRoot's
    std::string savePath;                          // empty: the user's data directory
    bool memoryStore = false;                      // keep progress in memory only (scenarios, tests)
    engine::MemoryFileSystem* memoryFs = nullptr;  // with memoryStore: where it lives, to outlive the host
    uint32_t seed = 1;
    std::string ads = "ready";         // the advert simulation's policy
    std::string platform = "desktop";  // the platform the game believes it runs on
    bool profile = false;              // time the behaviours' hooks and log the slowest each second
};

/// The content folder: next to the working directory, else the source tree this binary was built from.
std::filesystem::path findContentRoot();

class GameHost {
public:
    explicit GameHost(const HostOptions& options);
    ~GameHost();

    engine::Engine& engine() { return engine_; }
    engine::ContentLibrary& content() { return content_; }
    /// The overlay's content library, or null when there is none.
    engine::ContentLibrary* overlay() { return overlay_.get(); }
    engine::ProgressStore& store() { return *store_; }
    /// The player's settings, beside the progress file (also the engine's SettingsStore service).
    engine::SettingsStore& settings() { return *settings_; }
    /// Writes the progress and the settings now (the app going to the background); false when either failed.
    bool saveNow();
    engine::EngineServices& services() { return *services_; }

    /// Reads the build list and starts its first scene (an empty scene when there is no content yet), logging the
    /// material files' problems; false (logged) when the build list or that scene could not be read.
    bool start();
    /// The problems found in the material and sprite files (start() logs them).
    const std::vector<engine::ContentError>& materialErrors() const { return materialErrors_; }

private:
    class Saver;
    engine::Engine engine_;
    std::unique_ptr<engine::EngineServices> services_;
    engine::ContentLibrary content_;
    std::unique_ptr<engine::ContentLibrary> overlay_;
    engine::MemoryFileSystem memoryFs_;
    std::unique_ptr<engine::ProgressStore> store_;
    std::unique_ptr<engine::SettingsStore> settings_;
    std::unique_ptr<Saver> saver_;
    std::vector<engine::ContentError> materialErrors_;
};

}  // namespace app
