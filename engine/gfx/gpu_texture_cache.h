// GPU copies of textures, made the first time a material draws with one. A name no texture answers to is
// logged once and drawn untextured.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/render/texture_library.h"

namespace engine::gfx {

class GpuTextureCache {
public:
    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    /// The GL texture for NAME from LIBRARY (uploaded now when new), or 0 when there is no such texture.
    uint32_t get(const TextureLibrary* library, const TextureAsset& name);
    /// The GL texture of TEXTURE (uploaded now when new or changed); REPEAT tiles it, else its edges stretch.
    uint32_t get(const std::shared_ptr<const Texture>& texture, bool repeat = true);
    /// Frees the copies of textures that no longer exist.
    void sweep();

private:
    struct Entry {
        std::weak_ptr<const Texture> source;
        uint32_t id = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine::gfx
