// Shared helpers for the UI tests: registered receivers of bound calls that journal what reached them, and a
// fixture with an engine and a known screen size. Helper type names carry a UiTest prefix (one registry per process).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_call.h"

namespace uitest {

/// "object:Method(argument)" for every bound call that arrived, in order.
inline std::vector<std::string>& heard() {
    static std::vector<std::string> lines;
    return lines;
}

class UiTestReceiver : public engine::Behaviour {
public:
    void Ping() { note("Ping", ""); }
    void Amount(float v) { note("Amount", std::to_string(v).substr(0, 4)); }
    void Count(int32_t v) { note("Count", std::to_string(v)); }
    void Toggle(bool on) { note("Toggle", on ? "true" : "false"); }
    void Say(std::string text) { note("Say", text); }
    void Take(engine::Ref<engine::SceneObject> o) { note("Take", o ? o->name() : std::string("(empty)")); }
    engine::Routine Later(float seconds) {
        note("Later", "start");
        co_await engine::wait(seconds);
        note("Later", "end");
    }
    static void describe(engine::TypeBuilder<UiTestReceiver>& t) {
        t.method("Ping", &UiTestReceiver::Ping)
            .method("Amount", &UiTestReceiver::Amount)
            .method("Count", &UiTestReceiver::Count)
            .method("Toggle", &UiTestReceiver::Toggle)
            .method("Say", &UiTestReceiver::Say)
            .method("Take", &UiTestReceiver::Take)
            .method("Later", &UiTestReceiver::Later);
    }

protected:
    void note(const char* method, const std::string& arg) {
        heard().push_back(object().name() + ":" + method + "(" + arg + ")");
    }
};

/// A second registered type with a Ping of its own, to tell component filters apart.
class UiTestOtherReceiver : public UiTestReceiver {
public:
    static void describe(engine::TypeBuilder<UiTestOtherReceiver>& t) {
        t.method("Ping", &UiTestOtherReceiver::OtherPing);
    }
    void OtherPing() { note("OtherPing", ""); }
};

/// A binding to METHOD on TARGET (every behaviour with it when COMPONENT is empty).
inline engine::UiCall bind(engine::SceneObject& target, std::string method, std::string component = {}) {
    engine::UiCall c;
    c.target = &target;
    c.method = std::move(method);
    c.component = std::move(component);
    return c;
}

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        auto& r = engine::Registry::global();
        engine::registerUiTypes(r);
        r.add<UiTestReceiver>("UiTestReceiver");
        r.add<UiTestOtherReceiver>("UiTestOtherReceiver");
        heard().clear();
        engine::Screen::setSize(1280, 720);
    }
    ~UiTest() override { engine::Screen::setSize(1280, 720); }

    engine::Engine engine;
    engine::Scene& scene = engine.activeScene();
};

}  // namespace uitest
