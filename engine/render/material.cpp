/*
 * Stores a material's properties in separate lists for vectors, floats, colours and textures, each
 * searched by name. Setters overwrite or append; getters return a default for a missing name, and
 * the has methods tell a missing property from one stored with that same value. Because the lists
 * are separate, one name can exist as both a vector and a colour without clashing.
 */
#include "engine/render/material.h"

namespace engine {
namespace {

// Materials hold a handful of properties each, so a linear scan beats a map and never allocates.
template <typename T>
const T* findValue(const std::vector<MaterialProperty<T>>& list, std::string_view name) {
    // The pointer leads into the list itself, so it must be used before anything is appended,
    // which may move the elements.
    for (const auto& p : list)
        if (p.name == name) return &p.value;
    return nullptr;
}

template <typename T>
void storeValue(std::vector<MaterialProperty<T>>& list, std::string_view name, T value) {
    for (auto& p : list)
        if (p.name == name) {
            // Replacing in place keeps each name at most once per list, so the first match in
            // findValue() is the only one.
            p.value = std::move(value);
            return;
        }
    list.push_back({std::string(name), std::move(value)});
}

}  // namespace

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}

Vec4 Material::getVector(std::string_view name) const {
    const Vec4* v = findValue(vectors_, name);
    return v ? *v : Vec4{};
}
void Material::setVector(std::string_view name, Vec4 value) {
    storeValue(vectors_, name, value);
}
bool Material::hasVector(std::string_view name) const {
    return findValue(vectors_, name) != nullptr;
}

float Material::getFloat(std::string_view name) const {
    const float* v = findValue(floats_, name);
    return v ? *v : 0.f;
}
void Material::setFloat(std::string_view name, float value) {
    storeValue(floats_, name, value);
}
bool Material::hasFloat(std::string_view name) const {
    return findValue(floats_, name) != nullptr;
}

Color Material::getColor(std::string_view name) const {
    const Color* v = findValue(colors_, name);
    return v ? *v : Color::clear();
}
void Material::setColor(std::string_view name, Color value) {
    storeValue(colors_, name, value);
}
bool Material::hasColor(std::string_view name) const {
    return findValue(colors_, name) != nullptr;
}

TextureAsset Material::getTexture(std::string_view name) const {
    const TextureAsset* v = findValue(textures_, name);
    return v ? *v : TextureAsset{};
}
void Material::setTexture(std::string_view name, TextureAsset texture) {
    storeValue(textures_, name, std::move(texture));
}
bool Material::hasTexture(std::string_view name) const {
    return findValue(textures_, name) != nullptr;
}

Color Material::color() const {
    const Color* v = findValue(colors_, kMainColor);
    // A missing main colour counts as white, unlike getColor(), which would answer clear for the
    // same name.
    return v ? *v : Color::white();
}

Color Material::emission() const {
    const Color* v = findValue(colors_, kEmissionColor);
    // Black as the default means a material without the property gives off no light.
    return v ? *v : Color::black();
}

Vec4 Material::mainTextureTransform() const {
    const Vec4* v = findValue(vectors_, kMainTextureTransform);
    // Without the property the texture is used unchanged: scale 1, 1 in x, y and offset 0, 0 in z,
    // w.
    return v ? *v : Vec4{1.f, 1.f, 0.f, 0.f};
}

Vec2 Material::mainTextureOffset() const {
    const Vec4 st = mainTextureTransform();
    return {st.z, st.w};
}

void Material::setMainTextureOffset(Vec2 offset) {
    const Vec4 st = mainTextureTransform();
    // The scale shares this vector, so it is read first and written back. On a material without
    // the property, this call creates it with scale 1, 1.
    setVector(kMainTextureTransform, {st.x, st.y, offset.x, offset.y});
}

std::shared_ptr<Material> Material::clone(std::string name) const {
    // The copy takes along the shader and property lists, and later sets on either material do not
    // reach the other.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = std::move(name);
    return copy;
}

}  // namespace engine
