// Asset names: meshes, materials, sprites, clips and textures are referred to by name in scene data.
#pragma once
#include <string>

namespace engine {

enum class AssetKind { Mesh, Material, Sprite, Clip, Texture };

template <AssetKind K>
struct AssetName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AssetName&) const = default;
};

using MeshAsset = AssetName<AssetKind::Mesh>;
using MaterialAsset = AssetName<AssetKind::Material>;
using SpriteAsset = AssetName<AssetKind::Sprite>;
using ClipAsset = AssetName<AssetKind::Clip>;
using TextureAsset = AssetName<AssetKind::Texture>;

}  // namespace engine
