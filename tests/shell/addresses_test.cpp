/*
 * Checks the rules that judge addresses by their text: which pages may load, go to the browser or
 * are denied, which page may call which command, and which links name a project. Most tests run a
 * table of addresses against these functions. One runs in a process of its own, to see that
 * judging the first pages does not load libcurl.
 */
#include <dlfcn.h>

#include "base/posix.hpp"
#include "shell/assets.hpp"
#include "shell/deep_link.hpp"
#include "shell/nav.hpp"
#include "shell/permissions.hpp"
#include "tests/support/expect.hpp"

namespace vendarilo::test {
namespace {

constexpr auto service = "https://app.example.com";

TEST(Addresses, DecideWhatLoadsAndWhoMayCall) {
    struct Case {
        const char* address;
        NavDecision decision;
        bool may_call = false;
    };
    using enum NavDecision;
    // What counts is the origin: scheme, host and port, with case and the default port 443
    // ignored. The app's own offline page may load but not call. Text before an "@" is not the
    // host, and a backslash ends the host just as a slash does, so the service's name elsewhere in
    // an address does not help. A blob address is judged by the origin inside it.
    const std::vector<Case> cases{
        {"https://app.example.com/", Allow, true},
        {"https://APP.example.com:443/app?a=b c#@x", Allow, true},
        {"vendarilo-app://localhost/offline.html?portal=https://app.example.com", Allow},
        {"blob:https://app.example.com/0a1b", Allow},
        {"about:blank", Allow},

        {"http://app.example.com/", OpenInBrowser},
        {"http://app.example.com:443/", OpenInBrowser},
        {"https://app.example.com:8443/", OpenInBrowser},
        {"https://files.app.example.com/", OpenInBrowser},
        {"https://app.example.com.evil.example/", OpenInBrowser},
        {"https://app.example.com@evil.example/", OpenInBrowser},
        {"https://evil.example\\@app.example.com/", OpenInBrowser},
        {"https://evil.example#@app.example.com/", OpenInBrowser},
        {"http://localhost/offline.html", OpenInBrowser},

        {"vendarilo-app://elsewhere/offline.html", Deny},
        {"blob:https://evil.example/0a1b", Deny},
        {"blob:null/0a1b", Deny},
        {"about:blank#x", Deny},
        {"about:srcdoc", Deny},
        {"data:text/html,https://app.example.com/", Deny},
        {"view-source:https://app.example.com/", Deny},
        {"file:///etc/passwd", Deny},
        {"mailto:ann@app.example.com", Deny},
        {"", Deny},
    };
    for (const auto& [address, decision, may_call] : cases) {
        EXPECT_EQ(decide(address, service), decision) << address;
        EXPECT_EQ(page_may_call("mount", address, service), may_call) << address;
    }
    // An address without an origin equals nothing, not even another empty one.
    EXPECT_FALSE(same_origin("", ""));
}

// libcurl takes long to load, and the window would wait for it on the main thread.
TEST(Addresses, JudgeThePagesOfAStartWithoutOpeningLibcurl) {
    // This style starts the test program anew for the child, so a libcurl that an earlier test
    // loaded into this process does not count.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto check_page = asset_address("/offline.html") + "?portal=https%3A%2F%2Fapp.example.com";
            const auto setup_page = std::string(service) + "/desktop/setup";
            const bool allowed = decide(check_page, service) == NavDecision::Allow &&
                                 decide(setup_page, service) == NavDecision::Allow &&
                                 page_may_call("mount", setup_page, service);
            const bool opened = ::dlopen(curl_library_file(), RTLD_LAZY | RTLD_NOLOAD) != nullptr;
            std::exit(allowed && !opened ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Addresses, GrantOnlyTheCommandsOfTheTable) {
    EXPECT_TRUE(page_may_call("plugin:event|listen", service, service));
    // A command must match an entry exactly: a capital letter, a hyphen for an underscore or a
    // sibling command of the same plugin is refused, even for the service's own page.
    for (const auto* const name : {"plugin:event|emit", "plugin:dialog|open", "Desktop_info", "desktop-info", ""}) {
        EXPECT_FALSE(page_may_call(name, service, service)) << name;
    }
}

TEST(Addresses, NameAProjectOnlyInOneForm) {
    const std::string id = "0a1b2c3d-4E5F-6a7b-8c9d-0e1f2a3b4c5d";
    // "ID" in a form stands for the project's id, so "ID0" is the id with one digit too many.
    const auto project = [&](std::string_view form) { return project_of(replace_all(form, "ID", id)); };

    // Scheme and host are compared without regard to case and slashes at the end are dropped, but
    // the id comes back with its capitals unchanged.
    for (const auto* const form : {"vendarilo://open/ID", "Vendarilo://OPEN/ID///"})
        EXPECT_EQ(project(form), id) << form;
    // Near the end, one id contains "g", which is no hexadecimal digit, and another has the right
    // length but its first hyphen one place too late.
    for (const auto* const form :
         {"vendarilo://open/", "vendarilo://open//ID", "vendarilo://open/ID/x", "vendarilo://open/ID?",
          "vendarilo://open/ID#", "vendarilo://open:1/ID", "vendarilo://a@open/ID", "vendarilo://other/ID",
          "vendarilo:open/ID", "vendarilo://open/{ID}", "vendarilo://open/ID0", "vendarilo://open/ID-0",
          "https://open/ID", "vendarilo://open/0a1b2c3g-4e5f-6a7b-8c9d-0e1f2a3b4c5d",
          "vendarilo://open/0a1b2c3d4-e5f-6a7b-8c9d-0e1f2a3b4c5d", ""}) {
        EXPECT_EQ(project(form), std::nullopt) << form;
    }
}

}  // namespace
}  // namespace vendarilo::test
