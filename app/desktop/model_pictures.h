// Photographs of the content's models for the sprites that ask for one (the weapon pictures, say): each model is
// set up alone in a small studio of its own, lit, framed to fill the picture and drawn offscreen once.
#pragma once
#include <filesystem>

#include "engine/gfx/shader_program.h"
#include "engine/render/sprite_library.h"

namespace app {

/// Takes every picture SPRITES still waits for, drawing the prefabs of CONTENTROOT in the current GL context (in
/// DIALECT) with a drawing of their own; a prefab that cannot be loaded is logged and its sprite stays clear. The
/// pictures taken.
int takeModelPictures(engine::SpriteLibrary& sprites, const std::filesystem::path& contentRoot,
                      engine::gfx::GlslDialect dialect);

}  // namespace app
