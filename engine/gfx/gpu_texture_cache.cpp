/*
 * Uploads textures on first use and hands back their GL names. Lookup by name goes through the
 * library and then the pointer overload, which keys entries by address and tells a live texture
 * from a dead one's successor by ownership. Entries do not keep textures alive, so sweep deletes
 * the GL copies of expired ones.
 */
#include "engine/gfx/gpu_texture_cache.h"

#include "engine/core/log.h"
#include "engine/gfx/gl.h"

namespace engine::gfx {

GpuTextureCache::~GpuTextureCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
}

uint32_t GpuTextureCache::get(const TextureLibrary* library, const TextureAsset& name) {
    if (name.empty()) return 0;
    std::shared_ptr<const Texture> texture = library ? library->find(name.name) : nullptr;
    if (!texture) {
        // The insertion succeeds just the first time a name is missing, which limits the log to
        // one line per name.
        if (reported_.insert(name.name).second)
            log::error("drawing: texture {} is not defined; drawn without it", name.name);
        return 0;
    }
    return get(texture);
}

uint32_t GpuTextureCache::get(const std::shared_ptr<const Texture>& texture, bool repeat) {
    if (!texture) return 0;
    auto it = entries_.find(texture.get());
    if (it != entries_.end() && !it->second.source.owner_before(texture) && !texture.owner_before(it->second.source))
        return it->second.id;
    if (it == entries_.end()) it = entries_.emplace(texture.get(), Entry{}).first;
    Entry& e = it->second;
    // A new texture at a dead one's address takes over the GL name, and its image replaces the old
    // one.
    if (!e.id) glGenTextures(1, &e.id);
    e.source = texture;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The bytes stay sRGB-encoded: the surface shader multiplies them with colours already in display space.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
    // The minifying filter reads mipmaps, so without them the texture would be incomplete and
    // could not be sampled.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return e.id;
}

void GpuTextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gfx
