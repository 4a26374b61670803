// Feeds arbitrary bytes to the scene loader: it must report errors, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/content_library.h"
#include "engine/scene/engine.h"

namespace {

// Builds a scene from the fuzzer's bytes, with a probe behaviour registered so that they can reach
// readers for many kinds of field. The types are registered once per process, while each input
// gets its own engine, library and scene.
enum class FuzzKind { A, B };

struct FuzzRecord {
    int32_t n = 0;
    engine::Ref<engine::SceneObject> at;
    static void describe(engine::TypeBuilder<FuzzRecord>& t) {
        t.field("n", &FuzzRecord::n).field("at", &FuzzRecord::at);
    }
};

// Covers numbers, text, an enumeration, records, lists, references and the math types. A peer is
// itself a FuzzProbe, so an input can make probes refer to each other.
struct FuzzProbe : engine::Behaviour {
    int32_t count = 0;
    float speed = 0;
    std::string label;
    FuzzKind kind = FuzzKind::A;
    std::vector<FuzzRecord> records;
    engine::Ref<FuzzProbe> peer;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    engine::Vec3 offset;
    engine::Quat turn;
    engine::Color tint;
    static void describe(engine::TypeBuilder<FuzzProbe>& t) {
        t.field("count", &FuzzProbe::count)
            .field("speed", &FuzzProbe::speed)
            .field("label", &FuzzProbe::label)
            .field("kind", &FuzzProbe::kind)
            .field("records", &FuzzProbe::records)
            .field("peer", &FuzzProbe::peer)
            .field("targets", &FuzzProbe::targets)
            .field("offset", &FuzzProbe::offset)
            .field("turn", &FuzzProbe::turn)
            .field("tint", &FuzzProbe::tint);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = [] {
        auto& r = engine::Registry::global();
        r.enumeration<FuzzKind>("FuzzKind").value("A", FuzzKind::A).value("B", FuzzKind::B);
        r.record<FuzzRecord>("FuzzRecord");
        r.add<FuzzProbe>("FuzzProbe");
        engine::log::setLevel("off");
        return true;
    }();
    (void)registered;
    engine::Engine engine;
    engine::ContentLibrary content(engine, "/nonexistent-fuzz-content");
    engine::Scene scene(engine, "Fuzz", -1);
    // The size is passed along because the bytes may contain zeros and have no terminator. The
    // result is ignored, as a refused scene is as good an outcome as a built one.
    content.buildFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", scene);
    return 0;
}
