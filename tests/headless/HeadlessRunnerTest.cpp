/*
 * Runs a world through HeadlessRunner and compares the returned report with what a component
 * inside that world saw. The fixture adds one FrameLog before a test starts; the runner's updates
 * fill its list of frame times, which serves as a second count of the frames. A run ends at a
 * given count or at the app's quit request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/AppSystem.h"
#include "core/Services.h"
#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/headless/HeadlessRunner.h"
#include "support/GameFixture.h"

namespace vd {
namespace {

// Notes every frame time and asks the app to quit at a chosen frame.
class FrameLog : public Component {
public:
    void Update() override {
        deltas.push_back(Time::deltaTime());
        // The size is compared after the push, so frames count from 1: with 10, the tenth update
        // quits.
        if (static_cast<int>(deltas.size()) == quitAt) Services::App().Quit();
    }
    std::vector<float> deltas;
    // No size equals -1, so a run without a set frame is not cut short.
    int quitAt = -1;
};

class HeadlessRunnerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        log = world.Create("log")->AddComponent<FrameLog>();
    }
    World world;
    FrameLog* log = nullptr;
};

TEST_F(HeadlessRunnerTest, RunsTheFrameCountWithExactlyOneSixtiethPerFrame) {
    const auto report = HeadlessRunner(world).Run(600);
    EXPECT_EQ(report.frames, 600);
    EXPECT_FALSE(report.quitRequested);
    ASSERT_EQ(log->deltas.size(), 600u);
    for (float dt : log->deltas) ASSERT_EQ(dt, 1.0f / 60.0f);
    EXPECT_NEAR(report.gameSeconds, 10.0, 1e-4);
    EXPECT_GE(report.wallSeconds, 0.0);
    EXPECT_NE(report.SummaryLine().find("frames 600, game 10.00 s"), std::string::npos) << report.SummaryLine();
}

TEST_F(HeadlessRunnerTest, StopsAfterTheFrameInWhichTheAppAskedToQuit) {
    log->quitAt = 10;
    const auto report = HeadlessRunner(world).Run(std::nullopt);
    EXPECT_EQ(report.frames, 10);
    EXPECT_TRUE(report.quitRequested);
    EXPECT_EQ(log->deltas.size(), 10u);
}

}  // namespace
}  // namespace vd
