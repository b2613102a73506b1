/*
 * Turns a JSON score into notes on a tick grid, and such notes into the bytes of a MIDI file. Load
 * fetches the document and hands it to Read, which checks tempo and metre first because the loop's
 * length limits the notes of the parts. Reading stops at the first broken rule with one message,
 * and the score may then be partly filled. ToMidi gathers events track by track and leaves their
 * sorting and encoding to PutTrack.
 */
#include "platform/audio/MusicScore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/ContentFieldReader.h"
#include "core/Resources.h"

namespace vd {
namespace {

// A MIDI channel message keeps its channel in the low four bits of the first byte, hence 16.
constexpr int kChannels = 16;
constexpr float kMinTempo = 20.0f, kMaxTempo = 300.0f;
constexpr float kDefaultGate = 0.92f;  // share of a note's length that sounds (a small breath between notes)
// At 16 beats a bar the longest loop is 256 * 16 * 480 = 1,966,080 ticks, well inside an int.
constexpr int kMaxBars = 256;

// "C4" -> 60, "F#3" -> 54, "Bb2" -> 46, "36" -> 36; -1 when unreadable.
int ParseKey(const std::string& text) {
    if (text.empty()) return -1;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        int n = 0;
        for (const char c : text) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
            n = n * 10 + (c - '0');
            // Testing after every digit keeps n from overflowing on a long run of digits.
            if (n > 127) return -1;
        }
        return n;
    }
    // Semitones above C. Octaves begin at C, so A and B are the highest steps of theirs, not the
    // lowest.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int key = kSteps[letter - 'A'];
    std::size_t i = 1;
    // The sign may carry a key over the octave's edge: Cb4 is 59 and B#4 is 72.
    if (i < text.size() && (text[i] == '#' || text[i] == 'b')) key += text[i++] == '#' ? 1 : -1;
    if (i >= text.size()) return -1;
    bool negative = false;
    if (text[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, so C10 is refused.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    const int octave = (text[i] - '0') * (negative ? -1 : 1);
    // Octave -1 starts at key 0, so A3 is (3 + 1) * 12 + 9 = 57. G9 is 127, the top; G#9 would be
    // 128 and is refused.
    const int midi = (octave + 1) * 12 + key;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

// Reads a byte-sized field; false when it is not a whole number. `inRange` turns false when it
// lies outside 0..max (the value is then clamped).
bool Byte(ContentFieldReader& f, const char* key, std::uint8_t& out, int max, bool& inRange) {
    // Read into a wider integer so that 300 is seen as out of range instead of wrapping to 44 in a
    // byte.
    std::int32_t v = out;
    if (!f.Whole(key, v)) return false;
    if (v < 0 || v > max) inRange = false;
    out = static_cast<std::uint8_t>(std::clamp(v, 0, max));
    return true;
}

bool ReadNotes(const std::string& text, int repeat, std::uint32_t loop, std::uint8_t velocity, float gate,
               std::vector<MusicScore::Note>& out, std::string& error) {
    // Declared outside both loops, so a length carries on to later tokens and into the next
    // repeat: "C4 D4:2" played twice has lengths 1, 2, 2, 2.
    double beats = 1.0;
    double at = 0.0;  // beats
    for (int r = 0; r < repeat; ++r) {
        std::istringstream in(text);
        std::string token;
        while (in >> token) {
            std::string body = token;
            std::uint8_t vel = velocity;
            if (const auto a = body.find('@'); a != std::string::npos) {
                const int v = std::atoi(body.substr(a + 1).c_str());
                if (v < 1 || v > 127) {
                    error = "token \"" + token + "\": velocity must be 1..127";
                    return false;
                }
                vel = static_cast<std::uint8_t>(v);
                body = body.substr(0, a);
            }
            if (const auto c = body.find(':'); c != std::string::npos) {
                beats = std::atof(body.substr(c + 1).c_str());
                // atof gives 0 for text that is no number, which fails here; the negated test also
                // refuses NaN.
                if (!(beats > 0.0)) {
                    error = "token \"" + token + "\": length must be > 0 beats";
                    return false;
                }
                body = body.substr(0, c);
            }
            // The start is rounded from the running sum of beats, so rounding errors do not pile
            // up. Ten notes of 0.17 beats end at tick 816, while adding ten rounded lengths of 82
            // would give 820.
            const auto tick = static_cast<std::uint32_t>(std::lround(at * MusicScore::kTicksPerBeat));
            const auto len = static_cast<std::uint32_t>(std::lround(beats * MusicScore::kTicksPerBeat));
            if (body != "r") {
                std::size_t from = 0;
                // The <= lets an empty last part through to ParseKey, so "C4+" is reported as an
                // error instead of passing as C4. Notes of a chord share one start and length.
                while (from <= body.size()) {
                    const auto plus = body.find('+', from);
                    const std::string part = body.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                    const int key = ParseKey(part);
                    if (key < 0) {
                        error = "token \"" + token + "\": \"" + part + "\" is not a note";
                        return false;
                    }
                    // One beat at the default gate sounds for 441 of its 480 ticks. The minimum of
                    // 1 keeps a very short note from vanishing.
                    const auto sounding = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(len * gate));
                    out.push_back({tick, sounding, static_cast<std::uint8_t>(key), vel});
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
            at += beats;
            // Comparing rounded ticks forgives tiny errors in the sum of beats. Ending exactly on
            // the loop's end is allowed, and rests count as well.
            if (std::lround(at * MusicScore::kTicksPerBeat) > static_cast<long>(loop)) {
                error = "the notes run past the loop's end";
                return false;
            }
        }
    }
    return true;
}

// Writes a MIDI variable-length number: seven bits per byte, highest group first, with the top bit
// set on every byte but the last. 480 is 3 * 128 + 96 and becomes 83 60 in hex. The groups come
// out lowest first, so they are collected and then written backwards; five hold any 32-bit value.
void PutVar(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t bytes[5];
    int n = 0;
    bytes[n++] = static_cast<std::uint8_t>(v & 0x7f);
    while (v >>= 7) bytes[n++] = static_cast<std::uint8_t>((v & 0x7f) | 0x80);
    while (n) out.push_back(bytes[--n]);
}

// MIDI files store numbers with the highest byte first.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// A complete MIDI message and its absolute time. Offs go before ons at the same tick because a key
// struck again just as its previous note ends would otherwise be silenced at once.
struct Event {
    std::uint32_t tick;
    int order;  // at one tick: set-up first, then note offs, then note ons
    std::vector<std::uint8_t> bytes;
};

// Writes one track chunk. The file stores the time since the previous event, so events at ticks 0,
// 441 and 480 get 0, 441 and 39. The subtraction is unsigned: it needs the sort, and no event may
// lie after `end`.
void PutTrack(std::vector<std::uint8_t>& file, std::vector<Event> events, std::uint32_t end) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const Event& e : events) {
        PutVar(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // The end mark carries the remaining time, so a part that finishes early still lasts the whole
    // loop.
    PutVar(body, end - now);
    body.insert(body.end(), {0xff, 0x2f, 0x00});  // end of track
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    // The chunk's length precedes its content, which is why the body is built separately.
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
}

}  // namespace

bool MusicScore::Read(const nlohmann::json& doc, const std::string& file, MusicScore& out, std::string& error) {
    out = MusicScore{};
    if (!doc.is_object()) {
        error = file + ": must be an object";
        return false;
    }
    std::vector<std::string> errors;  // the first problem found is the score's error
    // Call this only after a reader has reported a problem: front() needs at least one entry.
    const auto failed = [&errors, &error] {
        error = errors.front();
        return false;
    };
    ContentFieldReader f(doc, file, errors);
    if (!f.Real("tempo", out.tempo) || !f.Whole("beatsPerBar", out.beatsPerBar) || !f.Whole("bars", out.bars)) {
        return failed();
    }
    // Must pass before the parts are read, since ReadNotes measures them against loopTicks().
    if (out.tempo < kMinTempo || out.tempo > kMaxTempo || out.beatsPerBar < 1 || out.beatsPerBar > 16 || out.bars < 1 ||
        out.bars > kMaxBars) {
        error = file + ": tempo must be 20..300, beatsPerBar 1..16 and bars 1..256";
        return false;
    }
    const auto parts = doc.find("parts");
    if (parts == doc.end() || !parts->is_array() || parts->empty() || parts->size() > kChannels) {
        error = file + ": needs a \"parts\" list of 1 to 16 parts";
        return false;
    }
    for (std::size_t i = 0; i < parts->size(); ++i) {
        const nlohmann::json& p = (*parts)[i];
        Part part;
        part.name = "part";
        if (!p.is_object()) {
            error = file + ": parts[" + std::to_string(i) + "]: must be an object";
            return false;
        }
        ContentFieldReader named(p, file + ": parts[" + std::to_string(i) + "]", errors);
        if (!named.Text("name", part.name)) return failed();
        // A second reader, because errors can be reported under the part's name only once that is
        // known; a bad name itself is reported by index.
        ContentFieldReader pf(p, file + ": " + part.name, errors);
        std::string notes;
        if (!p.contains("notes") || !pf.Text("notes", notes)) {
            error = file + ": " + part.name + ": needs \"notes\" text";
            return false;
        }
        // Collects the result of all the byte fields, so one check below covers them.
        bool inRange = true;
        std::uint8_t velocity = 80;
        std::int32_t repeat = 1;
        float gate = kDefaultGate;
        if (!Byte(pf, "channel", part.channel, kChannels - 1, inRange) || !Byte(pf, "program", part.program, 127, inRange) ||
            !Byte(pf, "volume", part.volume, 127, inRange) || !Byte(pf, "pan", part.pan, 127, inRange) ||
            !Byte(pf, "reverb", part.reverb, 127, inRange) || !Byte(pf, "velocity", velocity, 127, inRange) ||
            !pf.Whole("repeat", repeat) || !pf.Real("gate", gate)) {
            return failed();
        }
        if (!inRange || repeat < 1 || !(gate > 0.0f && gate <= 1.0f)) {
            error = file + ": " + part.name + ": channel 0..15, program, volume, pan, reverb, velocity 0..127, repeat >= 1, gate (0, 1]";
            return false;
        }
        std::string why;
        if (!ReadNotes(notes, repeat, out.loopTicks(), velocity, gate, part.notes, why)) {
            error = file + ": " + part.name + ": " + why;
            return false;
        }
        out.parts.push_back(std::move(part));
    }
    return true;
}

bool MusicScore::Load(const std::string& track, MusicScore& out, std::string& error) {
    const std::string name = std::string(kFolder) + "/" + track + ".json";
    auto doc = Resources::LoadJson(name);
    if (!doc) {
        error = name + ": missing or not JSON";
        return false;
    }
    if (!Read(*doc, name, out, error)) return false;
    // Set after Read, which resets the whole score first.
    out.name = track;
    return true;
}

std::vector<std::string> MusicScore::TrackNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(Resources::AssetsDir() / kFolder, ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint8_t> MusicScore::ToMidi() const {
    // The header chunk: its length 6, format 1, then the track count and the ticks per beat as two
    // bytes each, so 480 is 01 e0 in hex.
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    const auto tracks = static_cast<std::uint16_t>(parts.size() + 1);
    file.push_back(static_cast<std::uint8_t>(tracks >> 8));
    file.push_back(static_cast<std::uint8_t>(tracks & 0xff));
    file.push_back(static_cast<std::uint8_t>(kTicksPerBeat >> 8));
    file.push_back(static_cast<std::uint8_t>(kTicksPerBeat & 0xff));

    // MIDI gives tempo as microseconds per beat in three bytes: 120 beats a minute is 500,000, or
    // 07 a1 20 in hex. The slowest tempo Read accepts, 20, gives 3,000,000 and still fits.
    const auto microsPerBeat = static_cast<std::uint32_t>(std::lround(60'000'000.0 / tempo));
    std::vector<Event> tempoTrack;
    tempoTrack.push_back({0, 0, {0xff, 0x51, 0x03, static_cast<std::uint8_t>(microsPerBeat >> 16),
                                 static_cast<std::uint8_t>(microsPerBeat >> 8), static_cast<std::uint8_t>(microsPerBeat)}});
    // The metre's lower number is stored as a power of two, so 2 means quarter notes.
    tempoTrack.push_back({0, 0, {0xff, 0x58, 0x04, static_cast<std::uint8_t>(beatsPerBar), 2, 24, 8}});
    PutTrack(file, std::move(tempoTrack), loopTicks());

    for (const Part& p : parts) {
        std::vector<Event> events;
        const auto ch = p.channel;
        events.push_back({0, 0, {static_cast<std::uint8_t>(0xc0 | ch), p.program}});
        events.push_back({0, 0, {static_cast<std::uint8_t>(0xb0 | ch), 7, p.volume}});
        events.push_back({0, 0, {static_cast<std::uint8_t>(0xb0 | ch), 10, p.pan}});
        events.push_back({0, 0, {static_cast<std::uint8_t>(0xb0 | ch), 91, p.reverb}});
        for (const Note& n : p.notes) {
            // Held at the loop's end because PutTrack cannot place an event after it.
            const std::uint32_t off = std::min(n.tick + n.length, loopTicks());
            events.push_back({n.tick, 2, {static_cast<std::uint8_t>(0x90 | ch), n.key, n.velocity}});
            events.push_back({off, 1, {static_cast<std::uint8_t>(0x80 | ch), n.key, 0}});
        }
        PutTrack(file, std::move(events), loopTicks());
    }
    return file;
}

}  // namespace vd
