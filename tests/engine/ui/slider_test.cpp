// Sliders: the value kept inside the range, whole numbers, and the value-changed bindings.
#include "engine/ui/slider.h"

#include <nlohmann/json.hpp>

#include "engine/scene/field_json.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "ui_test_support.h"

namespace {

using namespace engine;
using uitest::heard;

// Exercises a slider from 10 to 60 that starts at 45. A written value is limited to the range,
// rounded if whole numbers are on, and passed to the onValueChanged bindings only when it differs
// from the one held; the receiver journals those calls in heard(). The constructor attaches the
// binding last, so setting up the range and the first value leaves no line in the journal.
class SliderTest : public uitest::UiTest {
protected:
    SceneObject& listener = scene.createObject("Zoom");
    Slider& slider = scene.createObject("ZoomSlider").addComponent<Slider>();

    SliderTest() {
        listener.addComponent<uitest::UiTestReceiver>();
        slider.setMinValue(10.f);
        slider.setMaxValue(60.f);
        slider.setValueWithoutNotify(45.f);
        slider.onValueChanged = {uitest::bind(listener, "Amount")};
    }
};

TEST_F(SliderTest, ValueIsKeptInsideTheRangeAndRoundedForWholeNumbers) {
    struct Case {
        bool whole;
        float written, read;
    };
    // Halves round to the even neighbour: 22.5 becomes 22 while 23.5 becomes 24. The limits hold
    // with whole numbers too, so 70 reads as 60.
    const Case cases[] = {{false, 5.f, 10.f},  {false, 99.f, 60.f}, {false, 22.5f, 22.5f}, {true, 22.4f, 22.f},
                          {true, 22.6f, 23.f}, {true, 22.5f, 22.f}, {true, 23.5f, 24.f},   {true, 70.f, 60.f}};
    for (const Case& c : cases) {
        slider.setWholeNumbers(c.whole);
        slider.setValue(c.written);
        EXPECT_EQ(slider.value(), c.read) << (c.whole ? "whole " : "") << c.written;
    }
}

TEST_F(SliderTest, EachChangeCallsTheBindingsOnceWithTheNewValue) {
    slider.setValue(30.f);
    slider.setValue(30.f);  // the same value: nothing
    slider.setValue(100.f);
    slider.setValue(70.f);  // limited to 60 again: no change
    // Leaves no line in the journal, yet 20 is now the value that the lower maximum of 15 has to
    // push down.
    slider.setValueWithoutNotify(20.f);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Zoom:Amount(30.0)", "Zoom:Amount(60.0)"}));
    heard().clear();
    slider.setMaxValue(15.f);  // the value no longer fits: it moves, and says so
    slider.setMaxValue(16.f);  // still fits: nothing
    EXPECT_EQ(slider.value(), 15.f);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Zoom:Amount(15.0)"}));
}

TEST_F(SliderTest, AFixedArgumentWinsOverTheValueAndArgumentlessMethodsAreCalledToo) {
    UiCall fixed = uitest::bind(listener, "Amount");
    fixed.argument = UiArgument::Float;
    fixed.floatArgument = 2.f;
    // The slider offers its float to each binding: Ping drops it, fixed passes its own 2 instead,
    // and Count receives it converted to the integer 12.
    slider.onValueChanged = {uitest::bind(listener, "Ping"), fixed, uitest::bind(listener, "Count")};
    slider.setValue(12.f);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Zoom:Ping()", "Zoom:Amount(2.00)", "Zoom:Count(12)"}));
}

TEST_F(SliderTest, ABindingThatSetsTheSliderAgainDoesNotLoop) {
    // The receiver writes the slider from inside its own change notification.
    class Echo : public Behaviour {
    public:
        Slider* slider = nullptr;
        void Back(float v) {
            ++calls;
            // Writes from inside the notification for 20. The 21 is kept but doesn't call the
            // bindings again; otherwise each nested call would add one more until the maximum of
            // 60 stopped it.
            slider->setValue(v + 1.f);
        }
        int calls = 0;
        static void describe(TypeBuilder<Echo>& t) { t.method("Back", &Echo::Back); }
    };
    // The binding names Back as text, so the type has to be registered for the method to be found.
    Registry::global().add<Echo>("UiTestSliderEcho");
    auto& echo = listener.addComponent<Echo>();
    echo.slider = &slider;
    slider.onValueChanged = {uitest::bind(listener, "Back")};
    slider.setValue(20.f);
    EXPECT_EQ(echo.calls, 1);
    EXPECT_EQ(slider.value(), 21.f);
}

TEST_F(SliderTest, ValueWrittenAsDataIsReadInsideTheRange) {
    const TypeInfo* type = Registry::global().find("Slider");
    const FieldInfo* field = type->field("value");
    ASSERT_NE(field, nullptr);
    ReadContext ctx;
    // Writes through the registered field, as loading does, not through setValue: 500 is still
    // limited to 60, but no binding is called.
    fieldFromJson(*field->ops, field->access(type->self(&slider)), Json(500), ctx);
    EXPECT_EQ(slider.value(), 60.f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.f);
    EXPECT_TRUE(heard().empty());
}

}  // namespace

namespace {

TEST_F(SliderTest, TheFillStretchesToTheValueAndTakesItsColourAlongIt) {
    SceneObject& fill = scene.createObject("Fill", &slider.object());
    fill.addComponent<UiRect>();
    auto& image = fill.addComponent<Image>();
    slider.fillRect = &fill;
    slider.fillColours = {Color::red(), Color::yellow(), Color::green()};
    // The reach is (value - 10) / 50, and the three colours sit at 0, 0.5 and 1. So 22.5 reaches
    // 0.25, halfway from red to yellow, which gives (1, 0.5, 0).
    const struct {
        float value, reach;
        Color colour;
    } cases[] = {{60.f, 1.f, Color::green()},
                 {35.f, 0.5f, Color::yellow()},
                 {10.f, 0.f, Color::red()},
                 {22.5f, 0.25f, Color{1.f, 0.5f, 0.f, 1.f}}};
    for (const auto& c : cases) {
        slider.setValueWithoutNotify(c.value);
        EXPECT_FLOAT_EQ(fill.getComponent<UiRect>()->anchorMax.x, c.reach) << c.value;
        EXPECT_EQ(image.color, c.colour) << c.value;
    }
}

}  // namespace
