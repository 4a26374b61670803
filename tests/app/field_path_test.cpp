// Scenario targets: taken apart before a run, looked up during it, each mistake a reason that names it.
#include "app/field_path.h"

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "engine/core/log.h"

namespace app {
namespace {

// Checks scenario targets in the two stages they pass through: parseTarget takes the text apart
// without a game, then resolveTarget and readTarget look it up in a running scene. The first test
// compares the parsed parts, or the reason for a refusal. The second builds a small scene from
// JSON text and reads members from it. In both, a failure has to come back as text in the error
// string, so the tables can hold wanted reasons beside wanted values.
TEST(FieldPath, TargetsAreTakenApartOrRefusedWithAReason) {
    struct Case {
        const char* text;
        TargetText::Kind kind;
        const char* path;
        const char* type;
        const char* member;  // empty: refused, and ERROR holds the text below
        const char* error = "";
    };
    using K = TargetText::Kind;
    // Rows two to four of the PATH forms show the rules for the leading @: with a #Type behind the
    // path it changes nothing, without one it makes the target the object itself. A dot before the
    // last slash stays in the path, so @Level1.5/Arm.position[1] gives the path Level1.5/Arm and
    // the member position[1].
    const Case cases[] = {
        {"Slider.value", K::Type, "", "Slider", "value"},
        {"GamePlay._levelstats[2].levelTime", K::Type, "", "GamePlay", "_levelstats[2].levelTime"},
        {"Canvas/Label#Text.text", K::PathAndType, "Canvas/Label", "Text", "text"},
        {"@Canvas/Label#Text.text", K::PathAndType, "Canvas/Label", "Text", "text"},
        {"@Base/Arm.position", K::Object, "Base/Arm", "", "position"},
        {"@Level1.5/Arm.position[1]", K::Object, "Level1.5/Arm", "", "position[1]"},
        {"Soldier#Animator.bool(Head Shot)", K::PathAndType, "Soldier", "Animator", "bool(Head Shot)"},
        {"Sea#MeshRenderer.material(1).colors._WaterColor", K::PathAndType, "Sea", "MeshRenderer",
         "material(1).colors._WaterColor"},
        {"Slider", K::Type, "", "", "", "expected TARGET.member"},
        {".value", K::Type, "", "", "", "expected Type.member"},
        {"#Text.text", K::Type, "", "", "", "expected PATH#Type.member"},
        {"@.position", K::Type, "", "", "", "expected @PATH.member"},
        {"Slider.value[99999999999999999999]", K::Type, "", "", "", "index [99999999999999999999] is not a number"},
        {"Slider.value[-1]", K::Type, "", "", "", "index [-1] is not a number"},
        {"Slider.value[2", K::Type, "", "", "", "unclosed ["},
        {"Slider.value..x", K::Type, "", "", "", "empty member name"},
        {"Animator.bool(Sit", K::Type, "", "", "", "unclosed ("},
        {"Animator.bool()", K::Type, "", "", "", "empty ()"},
        {"Slider.value]", K::Type, "", "", "", "unexpected ']'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto t = parseTarget(c.text, error);
        // An empty member marks a row that must be refused. The continue matters, because the
        // checks below dereference t, which holds nothing here.
        if (*c.member == '\0') {
            EXPECT_FALSE(t);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->kind, c.kind);
        EXPECT_EQ(t->path, c.path);
        EXPECT_EQ(t->type, c.type);
        EXPECT_EQ(t->member, c.member);
    }
}

// The scene has just enough in it for each reason to be reached: Base has only a position, Sea has
// one material and no Animator, and Soldier has the parameters Sit and Speed, where Speed is a
// float.
TEST(FieldPath, ReadingAMemberThatIsNotThereSaysWhatIsMissing) {
    HostOptions options;
    options.memoryStore = true;
    GameHost host(options);
    engine::log::Capture quiet;
    host.engine().loadScene("Reads", [&](engine::Scene& scene) {
        return host.content().buildFromText(R"({"name": "Reads", "objects": [
            {"name": "Base", "position": [1, 2, 3]},
            {"name": "Sea", "components": [{"type": "MeshRenderer", "materials": ["Ocean"]}]},
            {"name": "Soldier", "components": [{"type": "Animator", "parameters": [
                {"name": "Sit"}, {"name": "Speed", "type": "Float"}]}]}]})",
                                            "reads.json", scene);
    });
    host.engine().runFrames(2, 0.02f);
    // Without this check a scene that failed to build would show up as a row of misleading
    // "nothing at" reasons.
    ASSERT_EQ(host.engine().activeScene().name(), "Reads");

    struct Case {
        const char* text;
        const char* found;  // a value as JSON, or the start of the reason
    };
    // Indexes count from 0: Base stands at [1, 2, 3], so position[2] is 3.0 and position[3] is
    // already outside the list.
    const Case cases[] = {
        {"@Base.position", "[1.0,2.0,3.0]"},
        {"@Base.position[2]", "3.0"},
        {"Soldier#Animator.bool(Sit)", "false"},
        {"Soldier#Animator.float(Speed)", "0.0"},
        {"Sea#MeshRenderer.material.name", "\"Ocean\""},
        {"@Nobody.position", "nothing at Nobody"},
        {"@Base.velocity", "Base has no velocity"},
        {"@Base.position[3]", "index [3] is outside the list"},
        {"Soldier#Animator.float(Sit)", "parameter Sit is not a float"},
        {"Soldier#Animator.bool(Run)", "the Animator has no parameter Run"},
        {"Soldier#Animator.speed(Sit)", "speed is a field, not a call"},
        {"Sea#MeshRenderer.material(5).color", "no material in slot 5 (1 slots)"},
        {"Sea#MeshRenderer.material(x).color", "material(x): expected a slot number"},
        {"Sea#MeshRenderer.material.shine", "no member shine"},
        {"Sea#Animator.bool(Sit)", "reference @Sea#Animator: Sea has no Animator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto text = parseTarget(c.text, error);
        ASSERT_TRUE(text) << error;
        FieldTarget target = resolveTarget(host.engine(), *text, error);
        // readTarget is called only if the lookup found a behaviour or an object. Otherwise error
        // still holds the reason from resolveTarget, so one string serves the failures of both
        // stages.
        auto value = target.behaviour || target.object ? readTarget(target, error) : std::nullopt;
        const std::string found = value ? value->dump() : error;
        // rfind from position 0 is a starts-with test, which lets a row give only the beginning of
        // a longer reason.
        EXPECT_EQ(found.rfind(c.found, 0), 0u) << found;
    }
}

}  // namespace
}  // namespace app
