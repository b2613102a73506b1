#pragma once
// A list of clips of which one plays at a time: each pick is one of the clips, each equally
// likely, but never the one picked just before (so two steps or two swings in a row always
// differ). The choice uses its own random source, so sound never changes the game's draws.

#include <cstddef>
#include <string>
#include <vector>

namespace vd {

class Random;

class ClipList {
public:
    ClipList() = default;
    explicit ClipList(std::vector<std::string> clips) : clips_(std::move(clips)) {}

    // A clip of the list (never the last one picked when there are two or more); empty for an empty list.
    const std::string& Pick();
    const std::vector<std::string>& clips() const { return clips_; }
    bool empty() const { return clips_.empty(); }

    // The source of every list's choice; the audio manager seeds it from the game's seed when it
    // wakes, so a seeded run picks the same clips.
    static Random& Variety();

private:
    std::vector<std::string> clips_;
    std::size_t last_ = static_cast<std::size_t>(-1);
};

}  // namespace vd
