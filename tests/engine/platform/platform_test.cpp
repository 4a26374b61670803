// The platform service: which addresses may be opened, that accepted ones are only recorded unless opening is on,
// and that the opener gets the address as one argument with no shell in between.
#include "engine/platform/platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(Platform, OpenUrlRefusesEverythingButHttpAndHttpsAddressesWithAHost) {
    const std::string refused[] = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "",
        "market://details?id=com.brindlecove.firingpoint",
        "ftp://example.org/",
        "https://",
        "https:///path",
        "http://:80/",
        "https//example.org",
        "https://example.org/a b",
        " https://example.org/",
        "https://example.org/\n",
        std::string("https://example.org/\0x", 22),
        "https://example.org/\x1b[2J",
        "https://example.org/caf\xc3\xa9",
        "https://user:pass@example.org/",
        "https://example.org:99999/",
        "https://-example.org/",
        "https://example.org/%zz",
        "https://example.org/$(reboot)",
        "https://example.org/'quoted'",
        "https://example.org/\"quoted\"",
        "https://example.org/`id`",
        "https://example.org\\@evil.org/",
    };
    Platform platform;
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        log::Capture capture;
        EXPECT_FALSE(platform.openUrl(url));
        ASSERT_EQ(capture.count("refused to open"), 1);
        EXPECT_EQ(capture.lines()[0].find('\n'), std::string::npos) << "control characters are escaped";
        EXPECT_EQ(capture.lines()[0].find('\x1b'), std::string::npos);
    }
    EXPECT_TRUE(platform.openedUrls().empty());
    log::Capture capture;
    platform.openUrl("javascript:alert(1)");
    EXPECT_EQ(capture.count("javascript:alert(1)"), 1) << "the log line names the address";
}

TEST(Platform, AcceptedAddressesAreRecordedAndNotOpenedWhileOpeningIsOff) {
    const std::string accepted[] = {
        "https://example.org/x?id=1",
        "http://example.org",
        "HTTPS://Example.org/Path",
        "https://example.org:8080/a/b#top",
        "https://[::1]:8443/",
        "https://play.example.com/store/apps/details?id=com.brindlecove.firingpoint&hl=en",
        "https://example.org/a%20b;c=(1)*!+,~",
    };
    Platform platform;
    platform.setOpenerProgram("/nonexistent/opener");  // were anything started, it would fail and say so
    log::Capture capture;
    for (const std::string& url : accepted) EXPECT_TRUE(platform.openUrl(url)) << url;
    EXPECT_FALSE(platform.urlOpening());
    EXPECT_THAT(platform.openedUrls(), ::testing::ElementsAreArray(accepted));
    EXPECT_EQ(capture.errors(), 0);
    EXPECT_EQ(capture.count("refused"), 0);
}

/// A fake opener in a fresh temporary directory that writes its arguments, one a line, to a file.
class FakeOpener {
public:
    FakeOpener() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fp-platform-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        program_ = dir_ + "/opener";
        std::ofstream script(program_);
        script << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.tmp\"\n"
               << "mv \"$0.tmp\" \"$0.out\"\n";
        script.close();
        chmod(program_.c_str(), 0755);
    }
    ~FakeOpener() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    const std::string& program() const { return program_; }
    /// What the opener wrote, once it has run (waiting for the child process, not timing it).
    std::string output() const {
        const std::string out = program_ + ".out";
        for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string dir_, program_;
};

TEST(Platform, OpeningHandsTheAddressToTheOpenerAsOneArgumentWithoutAShell) {
    FakeOpener opener;
    ASSERT_FALSE(opener.program().empty());
    Platform platform;
    platform.setOpenerProgram(opener.program());
    platform.setUrlOpening(true);
    const std::string url = "https://example.org/x?id=1&next=2;touch(/tmp/x)#frag";
    EXPECT_TRUE(platform.openUrl(url));
    EXPECT_EQ(opener.output(), "1\n" + url + "\n");
    EXPECT_THAT(platform.openedUrls(), ::testing::ElementsAre(url));
}

TEST(Platform, AnOpenerThatCannotStartIsLogged) {
    Platform platform;
    platform.setOpenerProgram("/nonexistent/opener");
    platform.setUrlOpening(true);
    log::Capture capture;
    EXPECT_FALSE(platform.openUrl("https://example.org/"));
    EXPECT_EQ(capture.count("cannot start /nonexistent/opener"), 1);
}

TEST(Platform, IdApplicationIdentifierAndQuit) {
    Platform platform;
    EXPECT_EQ(platform.id(), PlatformId::Desktop);
    EXPECT_EQ(platform.applicationIdentifier(), "com.brindlecove.firingpoint");
    for (PlatformId id : {PlatformId::Desktop, PlatformId::Android, PlatformId::Ios}) {
        EXPECT_EQ(parsePlatformId(platformIdName(id)), id);
        platform.setId(id);
        EXPECT_EQ(platform.id(), id);
    }
    EXPECT_EQ(parsePlatformId("iOS"), std::nullopt);
    log::Capture capture;
    platform.setId(static_cast<PlatformId>(7));
    EXPECT_EQ(platform.id(), PlatformId::Ios);
    EXPECT_EQ(capture.errors(), 1);

    EXPECT_FALSE(platform.quitRequested());
    platform.quit();
    EXPECT_TRUE(platform.quitRequested());
}

}  // namespace
}  // namespace engine
