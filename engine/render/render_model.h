// The whole rendering model in one: the material, texture and mesh libraries, the environment and the cameras, each
// provided as its own service. The app and tests make one right after the engine.
#pragma once
#include "engine/render/cameras.h"
#include "engine/render/environment.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_library.h"
#include "engine/render/sprite_library.h"
#include "engine/render/texture_library.h"

namespace engine {

class RenderModel {
public:
    /// Provides every rendering service to ENGINE; it must not outlive ENGINE.
    explicit RenderModel(Engine& engine)
        : materials_(engine),
          textures_(engine),
          meshes_(engine),
          sprites_(engine),
          environment_(engine),
          cameras_(engine) {}

    /// The shared materials.
    MaterialLibrary& materials() { return materials_; }
    /// The textures by name.
    TextureLibrary& textures() { return textures_; }
    /// The meshes by name.
    MeshLibrary& meshes() { return meshes_; }
    /// The user interface's pictures by name.
    SpriteLibrary& sprites() { return sprites_; }
    /// Sky, ambient light and fog.
    Environment& environment() { return environment_; }
    /// The view and the screen size.
    Cameras& cameras() { return cameras_; }

private:
    MaterialLibrary materials_;
    TextureLibrary textures_;
    MeshLibrary meshes_;
    SpriteLibrary sprites_;
    Environment environment_;
    Cameras cameras_;
};

}  // namespace engine
