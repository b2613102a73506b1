#pragma once
// The arena loads of this process, by scene name. What a load works out (the checked layout, or
// the errors that stop it, and the navigation mesh built from its floors and walls) follows only
// from the layout file, the arena catalogue and the fighters' body, so a later load of the same
// scene whose file holds the same text gets the first load's outcome back instead of checking
// the layout and building its mesh again: a career or a league run loads the same arenas over
// and over. The file is read on every load, so an edited file is checked afresh.
//
// Created on first use; Managers::ResetAll() drops it together with the catalogue and the body
// its loads were checked against.
//
//   std::shared_ptr<const ArenaLayoutLoad> load = ArenaLayoutCache::Instance().Load("Arena_2_3");
//   if (load->ok()) builder.Build(world, *load->layout, load->navMesh);

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "arena/layout/ArenaLayoutLoader.h"
#include "core/Managers.h"

namespace vd {

class ArenaLayoutCache {
public:
    static ArenaLayoutCache& Instance() { return Manager<ArenaLayoutCache>::Instance(); }

    // What ArenaLayoutLoader().Load(sceneName) gives, with every check.
    std::shared_ptr<const ArenaLayoutLoad> Load(const std::string& sceneName);

    // Loads whose layout text was checked (the others found no file to read).
    std::size_t checkedLoads() const { return checkedLoads_; }

private:
    struct Kept {
        std::filesystem::path path;
        std::string text;
        std::shared_ptr<const ArenaLayoutLoad> load;
    };
    std::map<std::string, Kept> byScene_;
    std::size_t checkedLoads_ = 0;
};

}  // namespace vd
