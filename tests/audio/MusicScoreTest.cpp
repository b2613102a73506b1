/*
 * Checks how MusicScore reads a JSON score and writes it out as a MIDI file. The tests do not
 * compare raw bytes: Tracks walks the file chunk by chunk, using Var for the variable-length
 * numbers, and reduces each track to a list of Event values with absolute ticks. One test follows
 * a small score note by note, one feeds in broken scores and looks for the rule in the error text,
 * and one loads two named tracks and checks that all their parts end together.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/MusicScore.h"

namespace vd {
namespace {

// The events of one MIDI track as (tick, status, data1) triples, end-of-track included.
struct Event {
    // Counted from the start of the track: the sum of the delta times read so far, not the delta
    // of this event.
    std::uint32_t tick;
    // For a meta event the status is 0xff and data is the meta type; for a channel event data is
    // the first data byte, such as the key or the program.
    std::uint8_t status, data;
    bool operator==(const Event&) const = default;
};

// Reads seven bits per byte, highest first, while the top bit is set, and leaves `at` just past
// the number. The bytes 0x8f 0x00 give (15 << 7) | 0 = 1920. Nothing checks the end of the buffer,
// so `at` must point at a complete number.
std::uint32_t Var(const std::vector<std::uint8_t>& b, std::size_t& at) {
    std::uint32_t v = 0;
    while (true) {
        const std::uint8_t c = b[at++];
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80)) return v;
    }
}

std::vector<std::vector<Event>> Tracks(const std::vector<std::uint8_t>& midi) {
    std::vector<std::vector<Event>> tracks;
    // The header chunk takes 14 bytes: a four-byte tag, a four-byte length and six bytes of data.
    std::size_t at = 14;
    while (at + 8 <= midi.size()) {
        EXPECT_EQ(std::string(midi.begin() + static_cast<long>(at), midi.begin() + static_cast<long>(at) + 4), "MTrk");
        // Chunk lengths are stored with the highest byte first and do not count the eight bytes of
        // tag and length, hence the 8 added for the end.
        const std::uint32_t length = midi[at + 4] << 24 | midi[at + 5] << 16 | midi[at + 6] << 8 | midi[at + 7];
        const std::size_t end = at + 8 + length;
        at += 8;
        std::vector<Event> events;
        std::uint32_t tick = 0;
        while (at < end) {
            tick += Var(midi, at);
            // A status byte is expected in front of every event, so this reader only fits tracks
            // written without running status.
            const std::uint8_t status = midi[at++];
            if (status == 0xff) {
                const std::uint8_t type = midi[at++];
                const std::uint32_t len = Var(midi, at);
                events.push_back({tick, status, type});
                at += len;
            } else {
                // A program change has one data byte, while note on and note off have two; a wrong
                // step here would make the next delta time start in the middle of an event.
                const int bytes = (status & 0xf0) == 0xc0 ? 1 : 2;
                events.push_back({tick, status, midi[at]});
                at += static_cast<std::size_t>(bytes);
            }
        }
        tracks.push_back(events);
    }
    return tracks;
}

TEST(MusicScores, NotesChordsAndRestsBecomeATrackThatEndsOnTheLoopsLastBeat) {
    const auto doc = nlohmann::json::parse(R"({"tempo": 120, "beatsPerBar": 4, "bars": 1,
        "parts": [{"name": "keys", "channel": 2, "program": 5, "gate": 1.0, "notes": "C4:1 r E4+G4:2@90"}]})");
    MusicScore score;
    std::string error;
    ASSERT_TRUE(MusicScore::Read(doc, "test.json", score, error)) << error;
    const auto midi = score.ToMidi();
    ASSERT_GE(midi.size(), 14u);
    EXPECT_EQ(std::string(midi.begin(), midi.begin() + 4), "MThd");
    EXPECT_EQ(midi[11], 2) << "a tempo track and one part";
    const auto tracks = Tracks(midi);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].back(), (Event{1920, 0xff, 0x2f})) << "the tempo track ends at the loop's end";
    const std::uint32_t beat = MusicScore::kTicksPerBeat;
    std::vector<Event> notes;
    for (const Event& e : tracks[1]) {
        // The mask keeps statuses 0x80 to 0x9f, which are note off and note on for every channel:
        // 0x92 & 0xe0 is 0x80, but the program change 0xc2 gives 0xc0 and is dropped.
        if ((e.status & 0xe0) == 0x80) notes.push_back(e);
    }
    // Channel 2 shows in the low half of each status. With a gate of 1.0 a note is held for its
    // full written length, so the chord that starts on beat 2 ends on beat 4, the end of the bar.
    const std::vector<Event> want = {
        {0, 0x92, 60},        {beat, 0x82, 60},     {2 * beat, 0x92, 64}, {2 * beat, 0x92, 67},
        {4 * beat, 0x82, 64}, {4 * beat, 0x82, 67},
    };
    EXPECT_EQ(notes, want) << "C4 for a beat, a rest of the same length, then a two-beat chord";
    EXPECT_EQ(tracks[1].front(), (Event{0, 0xc2, 5})) << "the instrument is set first";
    EXPECT_EQ(tracks[1].back(), (Event{4 * beat, 0xff, 0x2f}));
}

TEST(MusicScores, AScoreThatBreaksARuleSaysWhichPartAndWhy) {
    struct Case {
        const char* doc;
        const char* rule;
    };
    // The expected texts also fix how a part is addressed: by its name when it has one, and by its
    // index, as in parts[1], when the name itself cannot be read.
    const Case cases[] = {
        {R"({"bars": 1, "parts": [{"name": "lead", "notes": "C4:5"}]})", "lead: the notes run past the loop's end"},
        {R"({"bars": 1, "parts": [{"name": "lead", "notes": "H4"}]})", "\"H4\" is not a note"},
        {R"({"bars": 1, "parts": [{"name": "lead", "notes": "C4@200"}]})", "velocity must be 1..127"},
        {R"({"bars": 1, "parts": [{"name": "lead", "channel": 16, "notes": "C4"}]})", "channel 0..15"},
        {R"({"tempo": 5, "parts": [{"notes": "C4"}]})", "tempo must be 20..300"},
        {R"({"parts": []})", "needs a \"parts\" list"},
        // a field of the wrong kind names the field and where it sits
        {R"({"tempo": "fast", "parts": [{"notes": "C4"}]})", "song.json: \"tempo\" is not a number"},
        {R"({"bars": 1e300, "parts": [{"notes": "C4"}]})", "song.json: \"bars\" is not a whole number"},
        {R"({"beatsPerBar": 2.5, "parts": [{"notes": "C4"}]})", "song.json: \"beatsPerBar\" is not a whole number"},
        {R"({"parts": [{"name": "lead", "channel": "two", "notes": "C4"}]})", "song.json: lead: \"channel\" is not a whole number"},
        {R"({"parts": [{"name": "lead", "gate": [1], "notes": "C4"}]})", "song.json: lead: \"gate\" is not a number"},
        {R"({"parts": [{"notes": "C4"}, {"name": 5, "notes": "C4"}]})", "song.json: parts[1]: \"name\" is not a text"},
        {R"({"parts": [{"name": "lead", "notes": 60}]})", "song.json: lead: needs \"notes\" text"},
    };
    for (const Case& c : cases) {
        MusicScore score;
        std::string error;
        EXPECT_FALSE(MusicScore::Read(nlohmann::json::parse(c.doc), "song.json", score, error)) << c.doc;
        EXPECT_NE(error.find("song.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.rule), std::string::npos) << error;
    }
}

TEST(MusicScores, TheLobbyAndBattleTracksLoadAndLoopOnABar) {
    for (const char* track : {"lobby", "battle"}) {
        MusicScore score;
        std::string error;
        ASSERT_TRUE(MusicScore::Load(track, score, error)) << error;
        EXPECT_GT(score.loopSeconds(), 10.0f) << track << " is long enough not to tire at once";
        const auto tracks = Tracks(score.ToMidi());
        // The extra track is the tempo track, which comes before the parts.
        ASSERT_EQ(tracks.size(), score.parts.size() + 1);
        for (const auto& t : tracks) EXPECT_EQ(t.back().tick, score.loopTicks()) << track;
    }
}

}  // namespace
}  // namespace vd
