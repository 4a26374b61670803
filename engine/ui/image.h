// An image showing a sprite, optionally only partly (a fill bar or a countdown ring).
#pragma once
#include "engine/scene/asset.h"
#include "engine/ui/graphic.h"

namespace engine {

/// How the sprite covers the rectangle; Filled shows the fill amount.
enum class ImageType : int32_t { Simple, Sliced, Tiled, Filled };
/// Which part a Filled image shows as the fill amount grows.
enum class FillMethod : int32_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    // Scene data
    SpriteAsset sprite;
    ImageType imageType = ImageType::Simple;  // not "type": scene files use that key for the component type
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;  // the edge or corner the fill starts from, counted as the drawing side lists them
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// The shown fraction, always within 0..1 (a value from data outside it is read as the nearest bound).
    float fillAmount() const;
    /// Sets the shown fraction, limited to 0..1; a value that is not a number is logged and ignored.
    void setFillAmount(float amount);

    static void describe(TypeBuilder<Image>& type);

private:
    void onCreate() override;

    float fillAmount_ = 1.f;
};

}  // namespace engine
