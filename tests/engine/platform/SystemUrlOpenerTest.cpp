/*
 * Runs the system opener against a small script in place of a desktop program and checks what
 * reaches it. The fixture makes a private temporary folder holding the script and its output file,
 * and removes it afterwards. Since the opener starts a separate process, a test must wait for it
 * to finish before reading the output.
 */
#include "engine/platform/SystemUrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Stands in for the desktop opener: a script that writes how it was called to a file.
class SystemUrlOpenerTest : public ::testing::Test {
protected:
    SystemUrlOpenerTest() {
        // mkdtemp overwrites the X characters in place, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "tallowby-urlopener-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        script_ = folder_ / "fake-opener";
        output_ = folder_ / "called-with";
        // The script prints its argument count, then each argument on a line of its own. The
        // temporary stream closes at the end of this statement, so the script is complete before
        // it can be run.
        std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << output_.string() << "'\n";
        fs::permissions(script_, fs::perms::owner_all);
    }
    ~SystemUrlOpenerTest() override {
        std::error_code ignored;
        // The error code overload keeps a failed clean-up from throwing out of the destructor.
        fs::remove_all(folder_, ignored);
    }

    // Bounded: the script ends at once, so a few seconds only matter on a very busy machine.
    static bool WaitUntilDone(engine::SystemUrlOpener& opener) {
        for (int i = 0; i < 1000 && opener.running() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked again after the loop, so running out of the 1000 waits of 5 ms gives false.
        return opener.running() == 0;
    }

    std::string Output() const {
        std::ifstream in(output_);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
    fs::path script_;
    fs::path output_;
};

using SystemUrlOpener = SystemUrlOpenerTest;

TEST_F(SystemUrlOpener, PassesTheUrlAsOneArgumentWithoutAShell) {
    engine::SystemUrlOpener opener(script_.string());
    // ${IFS} stands for a blank in a shell, so the commands need no literal space, which the URL
    // check would refuse.
    const std::string url = "https://example.com/a;b&c=$(touch${IFS}x)'`touch${IFS}y`|z";
    ASSERT_TRUE(opener.Open(url)) << opener.lastError();
    EXPECT_TRUE(opener.lastError().empty());
    ASSERT_TRUE(WaitUntilDone(opener));
    EXPECT_EQ(Output(), "1\n" + url + "\n");
    // A shell would have run the touch commands and left these files in the working directory.
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_FALSE(fs::exists("y"));
}

TEST_F(SystemUrlOpener, RefusedUrlStartsNothing) {
    engine::SystemUrlOpener opener(script_.string());
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_NE(opener.lastError().find("refused"), std::string::npos);
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_FALSE(fs::exists(output_));
}

TEST_F(SystemUrlOpener, MissingProgramIsAnError) {
    engine::SystemUrlOpener opener((folder_ / "no-such-opener").string());
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_NE(opener.lastError().find("cannot start"), std::string::npos) << opener.lastError();
    EXPECT_EQ(opener.running(), 0u);

    engine::SystemUrlOpener onPath("tallowby-no-such-opener-on-path");
    EXPECT_FALSE(onPath.Open("https://example.com/"));
}

} // namespace
