// The HUD in the window at its moments — the match running, the cards, the revive offer and the
// result — in Russian, Thai and Korean and at the largest text size: the scripted match is
// played with a screenshot before each of its decisions, and each picture is checked for what
// the HUD draws where it stands (texts, the cards' pictures, the countdown, the rank bar).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "support/ShellCommand.h"

// Only with the desktop app (builds without it, such as the asan preset, leave out the picture reader too).
#ifdef VD_DESKTOP_BINARY

#include "support/StbImage.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};
using PixelTest = std::function<bool(Rgb)>;

// A window picture (scripts run at the 1920×1080 reference size, so HUD units are pixels).
class Picture {
public:
    explicit Picture(const fs::path& file) { px_ = stbi_load(file.c_str(), &w_, &h_, &channels_, 3); }
    ~Picture() {
        if (px_) stbi_image_free(px_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool loaded() const { return px_ && w_ == 1920 && h_ == 1080; }
    // Pixels in [x0, x1) × [y0, y1) (y down) that pass `test`.
    int Count(int x0, int y0, int x1, int y1, const PixelTest& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = px_ + (y * w_ + x) * 3;
                n += test({p[0], p[1], p[2]}) ? 1 : 0;
            }
        }
        return n;
    }

private:
    unsigned char* px_ = nullptr;
    int w_ = 0, h_ = 0, channels_ = 0;
};

const PixelTest kLight = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };        // the texts
const PixelTest kAttackRed = [](Rgb c) { return c.r > 170 && c.g < 110 && c.b < 100; };    // the attack button
const PixelTest kPictureGrey = [](Rgb c) { return c.b > 130 && c.b < 220 && c.r > 110 && c.r < 200; };  // card backing
const PixelTest kCountdownGreen = [](Rgb c) { return c.g > 190 && c.r < 170 && c.b < 170; };
const PixelTest kAdvertOrange = [](Rgb c) { return c.r > 200 && c.g > 100 && c.g < 190 && c.b < 80; };
const PixelTest kRankGold = [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 80; };

// The played match's script with a screenshot at each moment and no English text checks.
std::string MomentsScript(const fs::path& shots) {
    std::ifstream in(std::string(VD_TEST_SCRIPTS_DIR) + "/hud_match_played.txt");
    const std::map<std::string, std::string> before = {{"tap HudCanvas/Cards/Card0", "cards"},
                                                       {"tap HudCanvas/Revive/Panel/Decline", "revive"},
                                                       {"tap HudCanvas/Result/Panel/Home", "result"}};
    constexpr int kSwingsBeforeTheHudShot = 17;  // the first kill's streak and feed row are up
    std::ostringstream out;
    std::string line;
    int swings = 0;
    while (std::getline(in, line)) {
        if (line.rfind("expect-text", 0) == 0) continue;
        if (auto it = before.find(line); it != before.end()) out << "screenshot " << (shots / (it->second + ".png")).string() << "\n";
        out << line << "\n";
        if (line == "key Space" && ++swings == kSwingsBeforeTheHudShot) out << "screenshot " << (shots / "hud.png").string() << "\n";
    }
    return out.str();
}

struct Case {
    const char* name;
    const char* flags;
};

class HudScreenshotTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-hud-shots-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(HudScreenshotTest, EachMomentShowsTheHudWhereItStands) {
    std::string prefix = "SDL_AUDIODRIVER=dummy ";
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        if (RunShell("command -v xvfb-run").status != 0) GTEST_SKIP() << "no display and no xvfb-run";
        prefix += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    const fs::path script = dir / "moments.txt";
    std::ofstream(script) << MomentsScript(dir);
    const ShellResult r =
        RunShell(prefix + ShellQuote(VD_DESKTOP_BINARY) + " --mode deathmatch --arena Arena_1_1 --seed 54 --fast-forward " +
                 GetParam().flags + " --data-dir " + ShellQuote((dir / "data").string()) + " --input " +
                 ShellQuote(script.string()) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;

    {
        // the top bar's level, the attack button, the first kill's streak in gold at the upper centre
        Picture hud(dir / "hud.png");
        ASSERT_TRUE(hud.loaded());
        EXPECT_GT(hud.Count(32, 36, 232, 100, kLight), 300) << "level";
        EXPECT_GT(hud.Count(1580, 740, 1880, 1040, kAttackRed), 20000) << "attack button";
        EXPECT_GT(hud.Count(676, 230, 1244, 350, kRankGold), 2000) << "streak";
    }
    {
        // three cards, each with its picture on its backing and its description
        Picture cards(dir / "cards.png");
        ASSERT_TRUE(cards.loaded());
        for (int i = 0; i < 3; ++i) {
            const int x = 960 + (i - 1) * 500;
            EXPECT_GT(cards.Count(x - 100, 320, x + 100, 500, kPictureGrey), 10000) << "card " << i << " picture";
            EXPECT_GT(cards.Count(x - 200, 580, x + 200, 780, kLight), 2000) << "card " << i << " description";
        }
    }
    {
        // the countdown's heart and the watch button
        Picture revive(dir / "revive.png");
        ASSERT_TRUE(revive.loaded());
        EXPECT_GT(revive.Count(840, 380, 1080, 620, kCountdownGreen), 4000) << "countdown";
        EXPECT_GT(revive.Count(990, 690, 1440, 830, kAdvertOrange), 30000) << "watch button";
        EXPECT_GT(revive.Count(460, 240, 1460, 360, kLight), 1500) << "title";
    }
    {
        // the rank bar and the payout rows
        Picture result(dir / "result.png");
        ASSERT_TRUE(result.loaded());
        EXPECT_GT(result.Count(470, 270, 1450, 300, kRankGold), 1000) << "rank bar";
        EXPECT_GT(result.Count(520, 330, 1300, 690, kLight), 4000) << "payout rows";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, HudScreenshotTest,
                         ::testing::Values(Case{"Russian", "--lang RU"}, Case{"Thai", "--lang TH"},
                                           Case{"Korean", "--lang KO"},
                                           Case{"RussianAtTheLargestTextSize", "--lang RU --text-scale 150"}),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vd

#endif
