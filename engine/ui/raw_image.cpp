/*
 * Registers the shown texture, its uvRect part and the inherited color and raycastTarget as named
 * fields.
 */
#include "engine/ui/raw_image.h"

namespace engine {

void RawImage::describe(TypeBuilder<RawImage>& type) {
    type.field("texture", &RawImage::texture)
        .field<Color>("color", &RawImage::color)
        .field<bool>("raycastTarget", &RawImage::raycastTarget)
        .field("uvRect", &RawImage::uvRect);
}

}  // namespace engine
