#pragma once
// Two scenes for looking at the procedural models (`vorndaggers --scene ModelGallery`):
//   "ModelGallery"  the 20 characters in two rows, each holding one of the 15 weapons, the 15
//                   weapons standing upright in front of them and the arena props behind them;
//   "PoseGallery"   one fighter per pose clip (run, the swings of each weapon family, the
//                   casts, dance, stun, death), frozen part way through.
// The names come from assets/models/gallery.json, so the gallery shows what the game ships.

namespace vd {

class ModelGallery {
public:
    static constexpr const char* kModelScene = "ModelGallery";
    static constexpr const char* kPoseScene = "PoseGallery";
    static void Register();
};

}  // namespace vd
