// A chapter's levels kept as a compact table (content/levels/<chapter>.json: each level's numbers, texts and
// groups of units on named paths) and expanded into the mode scene that holds them, built from prefab
// instances. Level selection's per-level texts come from the same table. The expanded files are committed;
// `firingpoint make-levels` writes them and `make-levels --check` (and check-content) tells when they are stale.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// One file the tables make: where it goes and what it holds.
struct GeneratedFile {
    std::filesystem::path path;
    std::string text;
};

/// Expands every table of CONTENT/levels; the files they make, and in ERRORS every problem ("file: place: what").
std::vector<GeneratedFile> buildChapters(const std::filesystem::path& content, std::vector<std::string>& errors);

/// The generated files under CONTENT that differ from what their tables make, each as a line for check-content.
std::vector<std::string> staleChapterFiles(const std::filesystem::path& content);

/// The make-levels command: writes every generated file, or with CHECK only reports the stale ones; 0 when all is well.
int makeLevels(bool check);

}  // namespace app
