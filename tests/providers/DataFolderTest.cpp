/*
 * Checks where the data folder is looked for and how it is made on disk. The first test sets HOME
 * and XDG_DATA_HOME for a short scope, since both belong to the whole process; the second works in
 * a temporary folder of its own, where an empty result means success and a text explains a
 * failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/providers/DataFolder.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The text is copied because a later setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, ResolvesOverrideThenXdgThenHome) {
    struct Case {
        const char* what;
        std::optional<fs::path> override;
        const char* xdg;
        fs::path want;
    };
    const Case cases[] = {
        {"override wins", fs::path("/tmp/mine"), "/xdg", "/tmp/mine"},
        {"XDG_DATA_HOME", std::nullopt, "/xdg", "/xdg/vorndaggers"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "rel/xdg", "/home/player/.local/share/vorndaggers"},
        {"no XDG_DATA_HOME", std::nullopt, nullptr, "/home/player/.local/share/vorndaggers"},
        {"empty override", fs::path(), "/xdg", "/xdg/vorndaggers"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const Case& c : cases) {
        // A null value unsets the variable for this case. The destructor puts the old state back
        // before the next case starts.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolder::Resolve(c.override), c.want) << c.what;
    }
}

TEST(DataFolder, PrepareCreatesNestedFoldersAndNamesTheOneItCannotMake) {
    std::string pattern = (fs::temp_directory_path() / "vd-folder-XXXXXX").string();
    // mkdtemp writes the real name over the X letters in place, so the path is built from the
    // string only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;

    const fs::path nested = root / "a" / "b" / "vorndaggers";
    EXPECT_EQ(DataFolder::Prepare(nested), std::nullopt);
    EXPECT_TRUE(fs::is_directory(nested));

    // A plain file where a folder should be: no folder can be made under it.
    const fs::path file = root / "file";
    std::ofstream(file) << "x";
    const fs::path blocked = file / "vorndaggers";
    const auto error = DataFolder::Prepare(blocked);
    // The text has to contain the full path that could not be made, so a player can tell which
    // folder is meant.
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(blocked.string()), std::string::npos) << *error;
    // A path that exists but is a plain file is an error too, not a folder that is already there.
    const auto notFolder = DataFolder::Prepare(file);
    ASSERT_TRUE(notFolder.has_value());
    EXPECT_NE(notFolder->find(file.string()), std::string::npos) << *notFolder;
    fs::remove_all(root);
}

}  // namespace
}  // namespace vd
