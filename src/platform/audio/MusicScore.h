#pragma once
// A music track written as data (assets/music/<track>.json) and turned into a Standard MIDI
// File for the General-MIDI synthesiser. The score gives a tempo, a metre and the loop's length
// in bars; each part names a channel, an instrument (GM program) and its notes as text:
//
//   "A3+C4+E4:4 r:1 E5:0.5 D5 C5@90:1"
//
// a token is a note (C4 is middle C, # and b alter), a chord of notes joined by '+', a MIDI
// number, or 'r' for a rest; ':beats' sets its length (kept for the next tokens) and '@v' its
// velocity 1..127. A part's notes repeat "repeat" times and must fit the loop. The file ends
// exactly at the loop's end, so a looping player starts again on the beat.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vd {

class MusicScore {
public:
    static constexpr const char* kFolder = "music";   // under the assets folder
    static constexpr int kTicksPerBeat = 480;

    struct Note {
        std::uint32_t tick = 0;      // start
        std::uint32_t length = 0;    // ticks sounding
        std::uint8_t key = 60;
        std::uint8_t velocity = 80;
    };
    struct Part {
        std::string name;
        std::uint8_t channel = 0;    // 0..15 (9 is percussion)
        std::uint8_t program = 0;    // GM instrument 0..127
        std::uint8_t volume = 100;   // controller 7
        std::uint8_t pan = 64;       // controller 10
        std::uint8_t reverb = 40;    // controller 91
        std::vector<Note> notes;
    };

    std::string name;
    float tempo = 120.0f;           // beats per minute
    int beatsPerBar = 4;
    int bars = 8;
    std::vector<Part> parts;

    // Reads a score; none with `error` set ("file: part: rule") when it breaks a rule.
    static bool Read(const nlohmann::json& doc, const std::string& file, MusicScore& out, std::string& error);
    // Loads assets/music/<track>.json.
    static bool Load(const std::string& track, MusicScore& out, std::string& error);
    // The tracks of assets/music, by name ("battle", "lobby"), sorted.
    static std::vector<std::string> TrackNames();

    std::uint32_t loopTicks() const { return static_cast<std::uint32_t>(bars * beatsPerBar * kTicksPerBeat); }
    float loopSeconds() const { return static_cast<float>(bars * beatsPerBar) * 60.0f / tempo; }
    // The score as a Standard MIDI File (format 1: a tempo track, then one track per part).
    std::vector<std::uint8_t> ToMidi() const;
};

}  // namespace vd
