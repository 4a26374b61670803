// Material files (content/materials/*.json): each holds a "materials" list and, when it needs any, a "textures"
// list of procedural recipes. Every file's textures are made before any material, so a material may name a
// texture of another file.
#pragma once
#include <filesystem>
#include <vector>

#include "engine/scene/content_library.h"

namespace engine {

class MaterialLibrary;
class TextureLibrary;

/// Defines the materials and textures of every *.json file of DIR (a missing folder has none); the problems found.
std::vector<ContentError> loadMaterialFolder(const std::filesystem::path& dir, MaterialLibrary& materials,
                                             TextureLibrary& textures);

}  // namespace engine
