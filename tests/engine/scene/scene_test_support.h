// Shared helpers for the scene tests: a journal of hooks, a behaviour and a frame service that write to it,
// and vector comparison. Helper type names carry a SceneTest prefix: they register in a process-wide registry.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "tests/support/printers.h"

namespace scenetest {

/// Every hook the journalling helpers saw, in order ("A.onFrame"); each test clears it first.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

/// Notes every hook under its label; optional actions let a test act from inside a hook.
class SceneTestJournalBehaviour : public engine::Behaviour {
public:
    SceneTestJournalBehaviour() = default;
    explicit SceneTestJournalBehaviour(std::string l) : label(std::move(l)) {}

    std::string label = "?";
    std::function<void(SceneTestJournalBehaviour&)> frameAction, guiAction;

    void onCreate() override { note("onCreate"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void onStart() override { note("onStart"); }
    void onFrame() override {
        note("onFrame");
        if (frameAction) frameAction(*this);
    }
    void onPhysicsStep() override { note("onPhysicsStep"); }
    void onGui() override {
        note("onGui");
        if (guiAction) guiAction(*this);
    }
    void onDestroy() override { note("onDestroy"); }
    void Ping() { note("Ping"); }

    static void describe(engine::TypeBuilder<SceneTestJournalBehaviour>& t) {
        t.field("label", &SceneTestJournalBehaviour::label).method("Ping", &SceneTestJournalBehaviour::Ping);
    }

private:
    void note(const char* hook) { journal().push_back(label + "." + hook); }
};

/// Notes the frame-service steps of each frame.
class SceneTestJournalService : public engine::FrameService {
public:
    void beginFrame(engine::Engine&) override { journal().push_back("beginFrame"); }
    void physicsStep(engine::Engine&, float) override { journal().push_back("physicsStep"); }
    void physicsEvents(engine::Engine&) override { journal().push_back("physicsEvents"); }
    void endFrame(engine::Engine&) override { journal().push_back("endFrame"); }
    void present(engine::Engine&) override { journal().push_back("present"); }
    void sceneChanged(engine::Engine&) override { journal().push_back("sceneChanged"); }
};

inline void registerJournalTypes() {
    engine::Registry::global().add<SceneTestJournalBehaviour>("SceneTestJournalBehaviour");
}

/// Takes the journal's lines so far and empties it.
inline std::vector<std::string> takeJournal() {
    std::vector<std::string> out;
    out.swap(journal());
    return out;
}

using testsupport::near;

}  // namespace scenetest
