#include "app/game_host.h"

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/platform/progress.h"
#include "engine/render/material_files.h"
#include "game/register_game_types.h"

namespace app {

// Coalesces a frame's store writes into one atomic save at the end of the frame.
class GameHost::Saver : public engine::FrameService {
public:
    explicit Saver(engine::ProgressStore& store) : store_(store) {}
    void endFrame(engine::Engine&) override { store_.flush(); }

private:
    engine::ProgressStore& store_;
};

std::filesystem::path findContentRoot() {
    std::error_code ec;
    if (std::filesystem::is_regular_file("content/build.json", ec)) return "content";
    return FP_SOURCE_CONTENT_DIR;
}

GameHost::GameHost(const HostOptions& options)
    : services_(std::make_unique<engine::EngineServices>(engine_)),
      content_(engine_, options.contentRoot.empty() ? findContentRoot() : options.contentRoot) {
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
    saver_ = std::make_unique<Saver>(*store_);
    engine_.addFrameService(*saver_);

    game::registerGameTypes(engine_.registry());
    if (!options.overlayRoot.empty()) {
        overlay_ = std::make_unique<engine::ContentLibrary>(engine_, options.overlayRoot);
        engine_.scenes().addSource(*overlay_);
    }
    engine_.scenes().addSource(content_);

    engine::RenderModel& render = services_->render();
    materialErrors_ = engine::loadMaterialFolder(content_.root() / "materials", render.materials(), render.textures());
    content_.setAssetCheck([&render](engine::AssetKind kind, const std::string& name) -> std::string {
        if (kind == engine::AssetKind::Material)
            return render.materials().contains(name) ? "" : "material " + name + " is not defined";
        return render.textures().contains(name) ? "" : "texture " + name + " is not defined";
    });
}

GameHost::~GameHost() {
    store_->flush();
    engine_.removeFrameService(*saver_);
    engine::setProgress(nullptr);
    services_.reset();  // services leave the engine before it goes
}

bool GameHost::start() {
    for (const engine::ContentError& e : materialErrors_) engine::log::error("{}", e.text());
    std::error_code ec;
    if (std::filesystem::exists(content_.root() / "build.json", ec) && !content_.loadBuildList()) {
        for (auto& e : content_.errors()) engine::log::error("{}", e.text());
        engine_.startFirstScene();
        return false;
    }
    engine_.startFirstScene();
    const std::string first = engine_.scenes().nameAt(0);
    return first.empty() || engine_.activeScene().name() == first;
}

}  // namespace app
