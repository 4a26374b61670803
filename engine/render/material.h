// Materials: a shader name and named properties (textures, vectors, numbers, colours) handed to that shader.
// Renderers and the sky share instances through std::shared_ptr, so a change is seen by every user at once.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/scene/asset.h"

namespace engine {

/// One named property value of a material.
template <typename T>
struct MaterialProperty {
    std::string name;
    T value{};
};

/// How a material's colour meets what is already drawn: replaces it, blends by alpha, or adds to it.
enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    /// An empty material NAME drawn with SHADER.
    explicit Material(std::string name, std::string shader = "Lit");

    /// The material's name.
    const std::string& name() const { return name_; }
    /// Renames the material.
    void setName(std::string name) { name_ = std::move(name); }
    /// The shader it is drawn with.
    const std::string& shader() const { return shader_; }
    /// Changes the shader.
    void setShader(std::string shader) { shader_ = std::move(shader); }

    /// Vector property NAME, or zero when the material has none (reads never allocate).
    Vec4 getVector(std::string_view name) const;
    /// Sets vector property NAME, adding it when new.
    void setVector(std::string_view name, Vec4 value);
    /// True when vector property NAME is set.
    bool hasVector(std::string_view name) const;

    /// Number property NAME, or 0 when the material has none.
    float getFloat(std::string_view name) const;
    /// Sets number property NAME, adding it when new.
    void setFloat(std::string_view name, float value);
    /// True when number property NAME is set.
    bool hasFloat(std::string_view name) const;

    /// Colour property NAME, or transparent black when the material has none.
    Color getColor(std::string_view name) const;
    /// Sets colour property NAME, adding it when new.
    void setColor(std::string_view name, Color value);
    /// True when colour property NAME is set.
    bool hasColor(std::string_view name) const;

    /// Texture property NAME, or an empty name when the material has none.
    TextureAsset getTexture(std::string_view name) const;
    /// Sets texture property NAME, adding it when new.
    void setTexture(std::string_view name, TextureAsset texture);
    /// True when texture property NAME is set.
    bool hasTexture(std::string_view name) const;

    /// The main colour ("_Color"); white when it is not set.
    Color color() const;
    /// Sets the main colour ("_Color").
    void setColor(Color value) { setColor(kMainColor, value); }
    /// The main texture ("_MainTex").
    TextureAsset mainTexture() const { return getTexture(kMainTexture); }
    /// Sets the main texture ("_MainTex").
    void setMainTexture(TextureAsset texture) { setTexture(kMainTexture, std::move(texture)); }

    /// The light it gives off by itself ("_EmissionColor"); black when it is not set.
    Color emission() const;
    /// Sets the emission colour ("_EmissionColor").
    void setEmission(Color value) { setColor(kEmissionColor, value); }
    /// The main texture's tiling (x, y) and offset (z, w) ("_MainTex_ST"); (1, 1, 0, 0) when it is not set.
    Vec4 mainTextureTransform() const;
    /// The main texture's offset ("_MainTex_ST" z, w).
    Vec2 mainTextureOffset() const;
    /// Moves the main texture by OFFSET, keeping its tiling.
    void setMainTextureOffset(Vec2 offset);

    /// How it blends with what is behind it.
    BlendMode blend() const { return blend_; }
    /// Sets how it blends; anything but Opaque is drawn after the opaque objects, farthest first.
    void setBlend(BlendMode mode) { blend_ = mode; }
    /// True when both sides of its faces are drawn.
    bool doubleSided() const { return doubleSided_; }
    /// Draws both sides of its faces (leaves, flags, quads) or only the front.
    void setDoubleSided(bool on) { doubleSided_ = on; }

    /// A new material with this one's shader, properties and blending, named NAME.
    std::shared_ptr<Material> clone(std::string name) const;

    /// Every vector property, in the order first set (the desktop uploads them).
    const std::vector<MaterialProperty<Vec4>>& vectors() const { return vectors_; }
    /// Every number property.
    const std::vector<MaterialProperty<float>>& floats() const { return floats_; }
    /// Every colour property.
    const std::vector<MaterialProperty<Color>>& colors() const { return colors_; }
    /// Every texture property.
    const std::vector<MaterialProperty<TextureAsset>>& textures() const { return textures_; }

    static constexpr std::string_view kMainColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";
    static constexpr std::string_view kMainTextureTransform = "_MainTex_ST";

private:
    std::string name_;
    std::string shader_;
    std::vector<MaterialProperty<Vec4>> vectors_;
    std::vector<MaterialProperty<float>> floats_;
    std::vector<MaterialProperty<Color>> colors_;
    std::vector<MaterialProperty<TextureAsset>> textures_;
    BlendMode blend_ = BlendMode::Opaque;
    bool doubleSided_ = false;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
