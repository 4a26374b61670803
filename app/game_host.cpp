/*
 * Wires one run of the game together and takes it apart in a fixed order. The constructor sets up
 * services, stores, game types and content sources but starts no scene; start() does that and logs
 * the problems gathered on the way. During the run Saver calls saveNow() at the end of each frame.
 * The destructor saves once more, then withdraws what the engine and the global progress pointer
 * were given while the objects behind them still exist.
 */
#include "app/game_host.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/platform/progress.h"
#include "engine/render/material_files.h"
#include "game/register_game_types.h"

namespace app {

// Coalesces a frame's store and settings writes into one atomic save each at the end of the frame.
class GameHost::Saver : public engine::FrameService {
public:
    explicit Saver(GameHost& host) : host_(host) {}
    void endFrame(engine::Engine&) override { host_.saveNow(); }

private:
    GameHost& host_;
};

// Tests for the build list, not just the folder. The error_code form makes a failed lookup count
// as absent instead of throwing.
std::filesystem::path findContentRoot() {
    std::error_code ec;
    if (std::filesystem::is_regular_file("content/build.json", ec)) return "content";
    return FP_SOURCE_CONTENT_DIR;
}

GameHost::GameHost(const HostOptions& options)
    : services_(std::make_unique<engine::EngineServices>(engine_)),
      content_(engine_, options.contentRoot.empty() ? findContentRoot() : options.contentRoot) {
    // A policy or platform name that cannot be parsed is ignored, leaving the service's own
    // setting.
    if (auto policy = engine::parseAdPolicy(options.ads)) services_->setAdPolicy(*policy);
    if (auto id = engine::parsePlatformId(options.platform)) services_->platform().setId(*id);
    if (!options.memoryStore) {
        std::string dataDir =
            engine::parentDirectory(options.savePath.empty() ? engine::defaultProgressPath() : options.savePath);
        services_->analytics().setEventsPath(engine::AnalyticsSdk::defaultEventsPath(dataDir));
    }
    engine::random().seed(options.seed);
    engine_.setProfiling(options.profile);
    if (options.memoryStore) {
        store_ = std::make_unique<engine::ProgressStore>("memory/progress.json",
                                                         options.memoryFs ? *options.memoryFs : memoryFs_);
    } else {
        store_ = std::make_unique<engine::ProgressStore>(options.savePath.empty() ? engine::defaultProgressPath()
                                                                                  : options.savePath);
    }
    if (!options.memoryStore) store_->load();
    store_->setCoalescing(true);
    engine::setProgress(store_.get());
    if (options.memoryStore) {
        settings_ = std::make_unique<engine::SettingsStore>("memory/settings.json",
                                                            options.memoryFs ? *options.memoryFs : memoryFs_);
    } else {
        // Derived from the progress file's path, so a custom savePath moves the settings along
        // with it.
        settings_ = std::make_unique<engine::SettingsStore>(engine::settingsPathBeside(store_->path()));
        settings_->setSaving(store_->saving());
        settings_->load();
    }
    engine_.provide<engine::SettingsStore>(settings_.get());
    saver_ = std::make_unique<Saver>(*this);
    engine_.addFrameService(*saver_);

    game::registerGameTypes(engine_.registry());
    if (!options.overlayRoot.empty()) {
        overlay_ = std::make_unique<engine::ContentLibrary>(engine_, options.overlayRoot);
        // Added before the main content, which is what puts the overlay's scenes first.
        engine_.scenes().addSource(*overlay_);
    }
    engine_.scenes().addSource(content_);

    engine::RenderModel& render = services_->render();
    materialErrors_ = engine::loadMaterialFolder(content_.root() / "materials", render.materials(), render.textures());
    for (engine::ContentError& e : render.sprites().loadFolder(content_.root() / "sprites"))
        materialErrors_.push_back(std::move(e));
    // Answers with an empty text when the asset exists and with the complaint otherwise. The
    // captured render model belongs to services_.
    content_.setAssetCheck([&render](engine::AssetKind kind, const std::string& name) -> std::string {
        if (kind == engine::AssetKind::Material)
            return render.materials().contains(name) ? "" : "material " + name + " is not defined";
        if (kind == engine::AssetKind::Sprite)
            return render.sprites().contains(name) ? "" : "sprite " + name + " is not defined";
        return render.textures().contains(name) ? "" : "texture " + name + " is not defined";
    });
}

GameHost::~GameHost() {
    saveNow();
    engine_.provide<engine::SettingsStore>(nullptr);
    engine_.removeFrameService(*saver_);
    engine::setProgress(nullptr);
    services_.reset();  // services leave the engine before it goes
}

bool GameHost::saveNow() {
    // Flushed into a variable first so that a failed progress save does not keep the settings from
    // being written.
    const bool progress = store_->flush();
    return settings_->flush() && progress;
}

bool GameHost::start() {
    for (const engine::ContentError& e : materialErrors_) engine::log::error("{}", e.text());
    std::error_code ec;
    // A missing build list is not an error, but one that exists and cannot be read is; a scene is
    // started even then.
    if (std::filesystem::exists(content_.root() / "build.json", ec) && !content_.loadBuildList()) {
        for (auto& e : content_.errors()) engine::log::error("{}", e.text());
        engine_.startFirstScene();
        return false;
    }
    engine_.startFirstScene();
    const std::string first = engine_.scenes().nameAt(0);
    // A differing name means the first listed scene did not become active. With no list there is
    // nothing to compare, and the start counts as good.
    return first.empty() || engine_.activeScene().name() == first;
}

}  // namespace app
