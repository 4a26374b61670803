// What the game asks of the device: which platform it runs on, the application identifier, opening a web address,
// and quitting. One Platform lives for the whole run; the app owns it and hands it to the engine
// (engine.provide<Platform>), where behaviours find it with engine().service<Platform>().
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PlatformId : int32_t { Desktop, Android, Ios };

/// Parses a --platform value ("desktop", "android", "ios"); nothing for any other text.
std::optional<PlatformId> parsePlatformId(std::string_view text);
/// The --platform spelling of ID.
const char* platformIdName(PlatformId id);

class Platform {
public:
    /// Desktop, the default identifier, opening off.
    Platform() = default;
    /// Reaps the address openers that have finished.
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// The platform the game believes it runs on (Desktop unless set).
    PlatformId id() const { return id_; }
    /// Sets the platform (tests, --platform); a value outside the enum is logged and ignored.
    void setId(PlatformId id);

    /// The store identifier of the app ("com.brindlecove.firingpoint" unless set).
    const std::string& applicationIdentifier() const { return applicationIdentifier_; }
    /// Sets the store identifier.
    void setApplicationIdentifier(std::string identifier) { applicationIdentifier_ = std::move(identifier); }

    /// Opens URL in the browser when it is an http or https address with a host; anything else is refused and
    /// logged. An accepted address is recorded, and started only when opening is on. False when refused or when
    /// the opener could not be started.
    bool openUrl(const std::string& url);
    /// Every accepted address, oldest first.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    /// On: accepted addresses are handed to the opener program. Off (the default, and in tests and headless runs):
    /// they are only recorded.
    void setUrlOpening(bool on) { urlOpening_ = on; }
    /// True when accepted addresses are started.
    bool urlOpening() const { return urlOpening_; }
    /// The program started with the address as its only argument, found on PATH ("xdg-open" unless set).
    void setOpenerProgram(std::string program) { opener_ = std::move(program); }
    /// The opener program.
    const std::string& openerProgram() const { return opener_; }

    /// Asks the main loop to end the run.
    void quit() { quitRequested_ = true; }
    /// True once quit() was called.
    bool quitRequested() const { return quitRequested_; }

private:
    bool startOpener(const std::string& url);
    void reapOpeners();

    PlatformId id_ = PlatformId::Desktop;
    std::string applicationIdentifier_ = "com.brindlecove.firingpoint";
    std::vector<std::string> openedUrls_;
    bool urlOpening_ = false;
    std::string opener_ = "xdg-open";
    std::vector<pid_t> openers_;
    bool quitRequested_ = false;
};

}  // namespace engine
