// Images and raw images: the fill amount's bounds and the alpha cross-fade in scaled and unscaled time.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/field_json.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "ui_test_support.h"

namespace {

using namespace engine;

using GraphicTest = uitest::UiTest;

TEST_F(GraphicTest, FillAmountIsAlwaysWithinZeroAndOne) {
    auto& image = scene.createObject("Bar").addComponent<Image>();
    // Pairs of the value written and the value read back: outside the range it is the nearer
    // bound, inside it is unchanged.
    const std::pair<float, float> cases[] = {{-1.f, 0.f}, {2.f, 1.f}, {0.25f, 0.25f}, {0.f, 0.f}, {1.f, 1.f}};
    for (auto [written, read] : cases) {
        image.setFillAmount(written);
        EXPECT_EQ(image.fillAmount(), read) << "written " << written;
    }
    log::Capture capture;
    // NaN compares false with both bounds, so a plain range check would let it through. The amount
    // still reads 1, which is also what the last case left, and a line names the object.
    image.setFillAmount(std::nanf(""));
    EXPECT_EQ(image.fillAmount(), 1.f);
    EXPECT_EQ(capture.count("Bar: fill amount"), 1);
}

TEST_F(GraphicTest, FillAmountWrittenAsDataIsReadWithinBounds) {
    // Scenarios and copies write the registered field directly, past the setter.
    const TypeInfo* type = Registry::global().find("Image");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->field("fillAmount");
    ASSERT_NE(field, nullptr);
    SceneObject& o = scene.createObject("Ring");
    // Kept inactive so that the field can be written before activation, which is tested at the
    // end.
    o.setActive(false);
    auto& image = o.addComponent<Image>();
    for (auto [written, read] : {std::pair{-1.0, 0.f}, std::pair{2.0, 1.f}, std::pair{0.5, 0.5f}}) {
        ReadContext ctx;
        // Finds the field's storage through the type information and writes to it as a loader
        // would; the limit must then come from the getter.
        ASSERT_TRUE(fieldFromJson(*field->ops, field->access(type->self(&image)), Json(written), ctx));
        EXPECT_EQ(image.fillAmount(), read) << "data " << written;
    }
    ReadContext ctx;
    // The stored value is now 7. Activating the object brings the field down to 1, which the read
    // through the registry confirms without using the getter.
    fieldFromJson(*field->ops, field->access(type->self(&image)), Json(7), ctx);
    o.setActive(true);
    EXPECT_EQ(fieldToJson(*field->ops, field->access(type->self(&image))), Json(1.f)) << "the field itself is limited";
}

class CrossFadeTest : public uitest::UiTest {
protected:
    RawImage& scaled = scene.createObject("Pain").addComponent<RawImage>();
    RawImage& unscaled = scene.createObject("Flash").addComponent<RawImage>();
};

TEST_F(CrossFadeTest, AlphaReachesItsTargetAfterItsDurationInEitherClock) {
    scaled.crossFadeAlpha(0.f, 0.5f, false);
    unscaled.crossFadeAlpha(0.f, 0.5f, true);
    EXPECT_EQ(scaled.currentAlpha(), 1.f);
    // Two frames of 0.125 s are 0.25 s, half of the fade. The step is exact in binary, so after
    // four frames the alpha can be compared with 0 exactly.
    engine.runFrames(2, 0.125f);
    EXPECT_NEAR(scaled.currentAlpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(unscaled.currentAlpha(), 0.5f, 1e-4f);
    EXPECT_TRUE(scaled.isFading());
    engine.runFrames(2, 0.125f);
    EXPECT_EQ(scaled.currentAlpha(), 0.f);
    EXPECT_EQ(unscaled.currentAlpha(), 0.f);
    EXPECT_FALSE(scaled.isFading());
    engine.frame(0.125f);
    EXPECT_EQ(scaled.currentAlpha(), 0.f) << "it stays at its target";
}

TEST_F(CrossFadeTest, AtTimeScaleZeroOnlyTheUnscaledFadeMoves) {
    engine.time().setTimeScale(0.f);
    engine.frame(0.1f);  // the scale applies from this frame on
    scaled.crossFadeAlpha(0.f, 1.f, false);
    unscaled.crossFadeAlpha(0.f, 1.f, true);
    // Ten frames are a full second of unscaled time and none of scaled time.
    engine.runFrames(10, 0.1f);
    EXPECT_EQ(scaled.currentAlpha(), 1.f);
    EXPECT_NEAR(unscaled.currentAlpha(), 0.f, 1e-4f);
    engine.time().setTimeScale(0.5f);
    // At half scale ten frames give 0.5 s of scaled time, so the waiting fade is halfway through
    // its second.
    engine.runFrames(10, 0.1f);
    EXPECT_NEAR(scaled.currentAlpha(), 0.5f, 1e-4f);
}

TEST_F(CrossFadeTest, ZeroDurationSetsAtOnceAndANewFadeStartsFromTheCurrentAlpha) {
    scaled.color = Color{1, 0, 0, 0.8f};
    // A zero duration takes effect without a frame, and the drawn alpha follows at once.
    scaled.crossFadeAlpha(0.f, 0.f, true);
    EXPECT_EQ(scaled.currentAlpha(), 0.f);
    EXPECT_EQ(scaled.drawnColor().a, 0.f);
    scaled.crossFadeAlpha(1.f, 1.f, false);
    engine.runFrames(5, 0.1f);
    // Interrupts the rise at 0.5. The new fade takes its whole second from there, so half a second
    // later the alpha is 0.25.
    scaled.crossFadeAlpha(0.f, 1.f, false);
    EXPECT_NEAR(scaled.currentAlpha(), 0.5f, 1e-4f);
    engine.runFrames(5, 0.1f);
    EXPECT_NEAR(scaled.currentAlpha(), 0.25f, 1e-4f);
    // The drawn alpha is the colour's own times the fade's: 0.8 x 0.25 = 0.2.
    EXPECT_NEAR(scaled.drawnColor().a, 0.2f, 1e-4f);
    scaled.crossFadeAlpha(3.f, 0.f, false);
    EXPECT_EQ(scaled.currentAlpha(), 1.f) << "alpha is limited to 0..1";
}

}  // namespace
