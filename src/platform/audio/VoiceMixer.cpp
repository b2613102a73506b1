/*
 * Passes sound starts and stops between two threads and sums the active voices into a stereo
 * buffer. Start and Stop pack a Command for Push; Mix drains the ring through Apply, adds up the
 * voices and then scales the result by the gliding gain. Commands and voices hold bare pointers
 * into a clip's samples, so the clip must stay alive and unmoved until its voice is gone.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/ClipBank.h"

namespace vd {

bool VoiceMixer::Push(const Command& c) {
    const std::uint32_t head = head_.load(std::memory_order_relaxed);
    const std::uint32_t tail = tail_.load(std::memory_order_acquire);
    // Both counters run on without being reduced, and unsigned subtraction stays right when they
    // wrap. Head 300 and tail 44 make 256 commands waiting, so the ring is full.
    if (head - tail >= kCommands) return false;
    ring_[head & (kCommands - 1)] = c;
    // Published after the slot is written; the release pairs with the acquire in Mix, so the
    // reader doesn't see a half-written command.
    head_.store(head + 1, std::memory_order_release);
    return true;
}

bool VoiceMixer::Start(AudioVoice id, const AudioClip& clip, float gain, float pan) {
    // An empty clip also returns false, without using a ring slot.
    if (clip.samples.empty()) return false;
    // Constant power across the stereo field, with the centre at full level on both sides.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    const float g = std::clamp(gain, 0.0f, 1.0f);
    Command c;
    c.kind = Command::Kind::Start;
    c.id = id;
    c.samples = clip.samples.data();
    c.count = static_cast<std::uint32_t>(clip.samples.size());
    // Pan 0 gives 1 on both sides, pan 0.5 gives about 0.54 left and 1 right, and pan 1 gives 0
    // and 1.
    c.left = g * std::min(1.0f, std::numbers::sqrt2_v<float> * std::cos(angle));
    c.right = g * std::min(1.0f, std::numbers::sqrt2_v<float> * std::sin(angle));
    return Push(c);
}

bool VoiceMixer::Stop(AudioVoice id) {
    Command c;
    c.kind = Command::Kind::Stop;
    c.id = id;
    return Push(c);
}

void VoiceMixer::Apply(const Command& c) {
    if (c.kind == Command::Kind::Stop) {
        // An id that has already finished matches no voice, so a late stop does nothing.
        for (Voice& v : voices_) {
            if (v.id == c.id) v = Voice{};
        }
        return;
    }
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (v.id == kNoVoice) {
            slot = &v;
            break;
        }
        if (!slot || v.started < slot->started) slot = &v;  // the oldest, when all are busy
    }
    *slot = Voice{c.id, c.samples, c.count, 0, c.left, c.right, ++starts_};
}

void VoiceMixer::Mix(float* stereo, int frames) {
    // Read once: commands pushed while this call runs wait for the next buffer.
    const std::uint32_t head = head_.load(std::memory_order_acquire);
    std::uint32_t tail = tail_.load(std::memory_order_relaxed);
    while (tail != head) {
        Apply(ring_[tail & (kCommands - 1)]);
        ++tail;
    }
    // Frees the slots for the writer, so it must follow the copying done by Apply.
    tail_.store(tail, std::memory_order_release);

    const float target = gain_.load(std::memory_order_relaxed);
    const auto n = static_cast<std::uint32_t>(std::max(frames, 0));
    std::fill(stereo, stereo + 2 * static_cast<std::size_t>(n), 0.0f);
    for (Voice& v : voices_) {
        if (v.id == kNoVoice) continue;
        const std::uint32_t todo = std::min(n, v.count - v.at);
        const float* src = v.samples + v.at;
        float* out = stereo;
        for (std::uint32_t i = 0; i < todo; ++i, out += 2) {
            out[0] += src[i] * v.left;
            out[1] += src[i] * v.right;
        }
        v.at += todo;
        // Frees the voice for a later start.
        if (v.at >= v.count) v = Voice{};
    }
    // The group gain glides to its target across the buffer.
    float g = currentGain_;
    for (std::uint32_t i = 0; i < n; ++i) {
        // A change from 0 to 1 takes 500 samples; the min and max stop it from overshooting.
        if (g < target) g = std::min(target, g + kGainGlide);
        else if (g > target) g = std::max(target, g - kGainGlide);
        stereo[2 * i] *= g;
        stereo[2 * i + 1] *= g;
    }
    currentGain_ = g;
}

int VoiceMixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != kNoVoice; }));
}

}  // namespace vd
