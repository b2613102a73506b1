#pragma once
// Audio: a mixer with two exposed volume groups ("Sounds", "Music") and sources playing named
// clips. The headless app uses a silent implementation.

#include <string>

namespace vd {

class AudioService {
public:
    virtual ~AudioService() = default;
    // Sets an exposed mixer parameter ("Sounds" or "Music") in decibels (-80 is silence).
    virtual void SetGroupVolume(const std::string& group, float decibels) = 0;
    // Plays a clip once in a group at a volume 0..1.
    virtual void PlayOneShot(const std::string& clip, const std::string& group, float volume) = 0;
    // Starts a looping music clip (replacing the current one); empty stops the music.
    virtual void PlayMusic(const std::string& clip) = 0;
};

class SilentAudio final : public AudioService {
public:
    void SetGroupVolume(const std::string&, float) override {}
    void PlayOneShot(const std::string&, const std::string&, float) override {}
    void PlayMusic(const std::string&) override {}
};

}  // namespace vd
