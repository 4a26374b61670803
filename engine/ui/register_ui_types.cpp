/*
 * Gives the registry the names of the interface's enums, of the UiCall record and of its component
 * types. Enums go in first, then the record, then the components whose fields use both: Slider,
 * for one, has a SliderDirection and a list of UiCall. The strings are spelled out by hand, so a
 * renamed enumerator keeps its old registered name until its string is changed too.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/notice.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/show_hide.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_call.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void registerUiTypes(Registry& registry) {
    registry.enumeration<TextAlignment>("TextAlignment")
        .value("UpperLeft", TextAlignment::UpperLeft)
        .value("UpperCenter", TextAlignment::UpperCenter)
        .value("UpperRight", TextAlignment::UpperRight)
        .value("MiddleLeft", TextAlignment::MiddleLeft)
        .value("MiddleCenter", TextAlignment::MiddleCenter)
        .value("MiddleRight", TextAlignment::MiddleRight)
        .value("LowerLeft", TextAlignment::LowerLeft)
        .value("LowerCenter", TextAlignment::LowerCenter)
        .value("LowerRight", TextAlignment::LowerRight);
    // Bold and italic together are a value of their own here, so one name states the whole style.
    registry.enumeration<FontStyle>("FontStyle")
        .value("Normal", FontStyle::Normal)
        .value("Bold", FontStyle::Bold)
        .value("Italic", FontStyle::Italic)
        .value("BoldAndItalic", FontStyle::BoldAndItalic);
    registry.enumeration<HorizontalWrap>("HorizontalWrap")
        .value("Wrap", HorizontalWrap::Wrap)
        .value("Overflow", HorizontalWrap::Overflow);
    registry.enumeration<ImageType>("ImageType")
        .value("Simple", ImageType::Simple)
        .value("Sliced", ImageType::Sliced)
        .value("Tiled", ImageType::Tiled)
        .value("Filled", ImageType::Filled);
    registry.enumeration<FillMethod>("FillMethod")
        .value("Horizontal", FillMethod::Horizontal)
        .value("Vertical", FillMethod::Vertical)
        .value("Radial90", FillMethod::Radial90)
        .value("Radial180", FillMethod::Radial180)
        .value("Radial360", FillMethod::Radial360);
    // The name gives the start first: with RightToLeft the low end of the range sits at the right
    // edge.
    registry.enumeration<SliderDirection>("SliderDirection")
        .value("LeftToRight", SliderDirection::LeftToRight)
        .value("RightToLeft", SliderDirection::RightToLeft)
        .value("BottomToTop", SliderDirection::BottomToTop)
        .value("TopToBottom", SliderDirection::TopToBottom);
    // The choice decides which field of a UiCall is passed; None lets the event's own value
    // through instead.
    registry.enumeration<UiArgument>("UiArgument")
        .value("None", UiArgument::None)
        .value("Bool", UiArgument::Bool)
        .value("Int", UiArgument::Int)
        .value("Float", UiArgument::Float)
        .value("String", UiArgument::String)
        .value("Object", UiArgument::Object);
    registry.record<UiCall>("UiCall");
    // A binding's component is looked up in the global registry by these strings, so renaming one
    // breaks the bindings that spell it.
    registry.add<UiRect>("UiRect");
    registry.add<Text>("Text");
    registry.add<Image>("Image");
    registry.add<RawImage>("RawImage");
    registry.add<Slider>("Slider");
    registry.add<Button>("Button");
    registry.add<Notice>("Notice");
    registry.add<ShowHide>("ShowHide");
}

}  // namespace engine
