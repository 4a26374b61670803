// An image showing a whole texture (a full-screen overlay, say); its alpha can cross-fade.
#pragma once
#include "engine/scene/asset.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    // Scene data
    TextureAsset texture;
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};  // the part of the texture shown: x, y, width, height in texture fractions

    static void describe(TypeBuilder<RawImage>& type);
};

}  // namespace engine
