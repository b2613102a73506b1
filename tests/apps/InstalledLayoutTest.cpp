// An installed game finds its assets beside its own executable (bin/../share/vorndaggers),
// whatever the working folder, and never falls back to the source tree it was built from.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;


ShellResult Shell(const std::string& command) { return RunShell(command + " 2>&1"); }

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(InstalledLayout, TheGameReadsTheAssetsBesideItsExecutableFromAnyFolder) {
    std::string pattern = (fs::temp_directory_path() / "vd-installed-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path prefix = pattern;
    fs::create_directories(prefix / "bin");
    fs::copy_file(VD_SIM_BINARY, prefix / "bin" / "vorndaggers-sim");
    const fs::path elsewhere = prefix / "somewhere" / "else";
    fs::create_directories(elsewhere);
    const std::string run = "cd " + Quote(elsewhere) + " && env -u VD_ASSETS_DIR " + Quote(prefix / "bin" / "vorndaggers-sim") +
                            " --memory --seed 5 --scene Arena_1_1 --frames 30";

    // Without its share folder it says where it looked, rather than reading the source tree.
    const ShellResult missing = Shell(run);
    EXPECT_NE(missing.status, 0) << missing.output;
    EXPECT_NE(missing.output.find((prefix / "share" / "vorndaggers").string()), std::string::npos) << missing.output;

    // With it, the game plays, from an unrelated working folder.
    fs::create_directories(prefix / "share");
    fs::copy(VD_SOURCE_ASSETS, prefix / "share" / "vorndaggers", fs::copy_options::recursive);
    const ShellResult installed = Shell(run);
    EXPECT_EQ(installed.status, 0) << installed.output;
    EXPECT_NE(installed.output.find("Arena_1_1: frames 30"), std::string::npos) << installed.output;

    // And it is that folder it reads: a damaged copy of one arena is reported by its path there.
    std::ofstream(prefix / "share" / "vorndaggers" / "arenas" / "Arena_1_1.json", std::ios::trunc) << "{";
    const ShellResult damaged = Shell(run);
    const std::string damagedPath = (prefix / "share" / "vorndaggers" / "arenas" / "Arena_1_1.json").string();
    EXPECT_NE(damaged.output.find(damagedPath + ": not valid JSON"), std::string::npos) << damaged.output;
    fs::remove_all(prefix);
}

}  // namespace
}  // namespace vd
