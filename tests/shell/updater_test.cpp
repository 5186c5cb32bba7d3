/*
 * Tests the updater from the signature to the replaced application. A local server offers a
 * manifest and a package, `check` runs one check and returns the dialogs it showed, and the
 * installed program is a small script that prints `old` or `new`, so running it tells which one is
 * in place. A check reads the manifest, offers the version, verifies the package and installs it.
 * The tests spoil one of these steps at a time and then make sure that the old application is all
 * that is left on the disk.
 */
#include "shell/updater/updater.hpp"

#include <archive.h>
#include <archive_entry.h>

#include "base/digest.hpp"
#include "base/files.hpp"
#include "base/run_program.hpp"
#include "shell/updater/install.hpp"
#include "shell/updater/minisign.hpp"
#include "shell/updater/version.hpp"
#include "standins/service/http_server.hpp"
#include "tests/support/computer.hpp"
#include "tests/support/signing_key.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using updater::Release;
using updater::Version;

struct ArchiveEntry {
    std::string name;

    /// A file's bytes or a link's target.
    std::string content;
    unsigned type = AE_IFREG;
};

// Printing a word makes the replaced program easy to recognise when it is run.
const ArchiveEntry new_program{"Vendarilo.app/Contents/MacOS/vendarilo", "#!/bin/sh\nprintf new\n"};

std::string tar_gz(const std::vector<ArchiveEntry>& entries) {
    // The finished archive has to fit into this buffer, because libarchive writes to the given
    // memory and does not enlarge it.
    std::string bytes(65536, '\0');
    std::size_t used = 0;
    auto* const archive = archive_write_new();
    archive_write_add_filter_gzip(archive);
    archive_write_set_format_pax_restricted(archive);
    archive_write_open_memory(archive, bytes.data(), bytes.size(), &used);
    for (const auto& [name, content, type] : entries) {
        auto* const entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_mode(entry, type | 0755);
        if (type == AE_IFLNK) archive_entry_set_symlink(entry, content.c_str());
        // A tar header holds the size and comes before the content, so the size must be known
        // here. Links and folders have no content.
        if (type == AE_IFREG) archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
        archive_write_header(archive, entry);
        if (type == AE_IFREG) archive_write_data(archive, content.data(), content.size());
        archive_entry_free(entry);
    }
    // Freeing also closes the archive and writes what is still buffered, so `used` is final only
    // after this.
    archive_write_free(archive);
    return bytes.substr(0, used);
}

TEST(SemanticVersion, IsOrderedByPrecedence) {
    const std::vector<std::string> ascending{"0.5.7",       "0.5.10",        "1.0.0-2",          "1.0.0-10",
                                             "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-rc-1",
                                             "1.0.0"};
    for (std::size_t a = 0; a < ascending.size(); ++a) {
        for (std::size_t b = 0; b < ascending.size(); ++b) {
            // Compares each pair both ways and with itself. The right side carries build metadata,
            // which must not count: a version equals itself with `+build-7`. Numeric parts compare
            // as numbers, so 0.5.7 comes before 0.5.10 and `-2` before `-10`, and a release comes
            // after its own pre-releases.
            EXPECT_EQ(must(Version::parse(ascending[a])) <=> must(Version::parse(ascending[b] + "+build-7")), a <=> b)
                << ascending[a] << " against " << ascending[b];
        }
    }
    for (const auto* const text :
         {"", "1.0", "1.0.0.0", "v1.0.0", "1.01.0", "1.0.0-", "1.0.0-01", "1.0.0+", "1.0.0-a b"}) {
        EXPECT_FALSE(Version::parse(text)) << text;
    }
}

/// The signature file with its lines changed; a line that is not given stays.
std::string with_lines(const std::string& signature, const std::map<std::size_t, std::string>& changed) {
    auto lines = split(signature, '\n');
    std::vector<std::string> out(lines.begin(), lines.end());
    // `at` throws for a line that the signature does not have, so a wrong index cannot pass as an
    // unchanged file.
    for (const auto& [index, line] : changed) out.at(index) = line;
    return join(out, "\n");
}

/// The same signature, labelled as one over the data itself.
std::string relabelled_as_legacy(const std::string& signature) {
    auto tagged = *from_base64(split(signature, '\n').at(1));
    // The first two bytes of a minisign signature name its method: `Ed` for the data itself, `ED`
    // for its BLAKE2b digest. The signature that follows them stays the same.
    tagged.replace(0, 2, "Ed");
    return with_lines(signature, {{1, base64(tagged)}});
}

std::string blake2b_of(std::string_view data) {
    const TempFolder folder;
    put_file(folder / "data", data);
    // The digest comes from the `openssl` program, independently of the code under test, as raw
    // bytes.
    return must(run_program({.program = "/usr/bin/env",
                             .arguments = {"openssl", "dgst", "-blake2b512", "-binary", folder / "data"}}))
        .output;
}

TEST(UpdateSignature, IsOnlyOneOverTheDigestWithAShortPlainUntrustedComment) {
    const SigningKey key;
    const auto key_file = *from_base64(key.update_key());
    const std::string package = "the package";
    const auto prehashed = key.sign(package, "version:1.0.0");
    EXPECT_EQ(must(updater::verify_minisign(key_file, prehashed, package)), "version:1.0.0");
    // Without a real digest of 64 bytes, the second case below would be refused for the wrong
    // reason.
    ASSERT_EQ(blake2b_of(package).size(), 64);

    // The second case passes the digest off as the data, so the signature itself would fit, and
    // the label has to be the reason for refusing it. The last four change just the untrusted
    // comment, which no minisign signature covers: too long, with a control character, not UTF-8,
    // and without its fixed beginning.
    const std::pair<std::string, std::string> refused[] = {
        {package, key.sign(package, "version:1.0.0", SigningKey::Form::Legacy)},
        {blake2b_of(package), relabelled_as_legacy(prehashed)},
        {package, with_lines(prehashed, {{0, "untrusted comment: " + std::string(2000, 'x')}})},
        {package, with_lines(prehashed, {{0, "untrusted comment: a\x1b[2Jb"}})},
        {package, with_lines(prehashed, {{0, "untrusted comment: \xff"}})},
        {package, with_lines(prehashed, {{0, "a comment"}})},
    };
    for (const auto& [data, signature] : refused) {
        EXPECT_EQ(failure_of(updater::verify_minisign(key_file, signature, data)), "The signature is not valid.")
            << signature;
    }
}

class Updates : public testing::Test {
protected:
    Updates() {
        app.config.version = "0.5.7";
        app.config.downloads_origin = downloads.origin();
        app.config.update_key = key.update_key();
        app.config.download_page = "example.com/download";
        place_application("Applications");
        computer.dialogs.confirms = true;
    }

    // The updater finds its bundle through the path of the running program, so this decides what
    // an update would replace.
    void place_application(const Path& folder) {
        applications = computer.home / folder;
        app.launch.executable = applications / new_program.name;
        put_script(*app.launch.executable, "printf old");
    }

    void publish(const std::string& version, const std::string& package, const std::string& signature) {
        // The routes copy the manifest and the package, because requests come long after `publish`
        // has returned. Publishing again replaces what was offered before.
        const auto manifest = json_text(Release{version, downloads.origin() + "/package", signature});
        downloads.route("GET", "/desktop/latest.json", [=](auto&) { return standin::Response{.body = manifest}; });
        downloads.route("GET", "/package", [=](auto&) { return standin::Response{.body = package}; });
    }

    void publish(const std::string& version, const std::string& package = tar_gz({new_program})) {
        publish(version, package, key.sign(package, "version:" + version));
    }

    /// The texts of the dialogs that one check shows.
    std::vector<std::string> check(bool manual = true) {
        // Insists that the check really ran, since one that is turned away shows no dialogs
        // either. Taking the messages out leaves the list empty for the next check.
        EXPECT_TRUE(checker.run_check(manual));
        std::vector<std::string> texts;
        for (const auto& dialog : computer.dialogs.messages.exchange({})) texts.push_back(dialog.text);
        return texts;
    }

    std::string started_application() { return must(run_program({.program = *app.launch.executable})).output; }

    void expect_untouched() {
        EXPECT_EQ(restarts, 0);
        EXPECT_EQ(started_application(), "old");
        // One file below the whole home folder, the old program: nothing half unpacked is left and
        // nothing was planted beside the application.
        EXPECT_THAT(files_below(computer.home.path()), testing::SizeIs(1));
        EXPECT_THAT(must(folder_items(applications)), ElementsAre(applications / "Vendarilo.app"));
    }

    // The updater belongs to `computer` and uses the server, the key and the counter, so these are
    // declared before it and outlive it.
    standin::HttpServer downloads;
    SigningKey key;
    std::atomic<int> restarts = 0;
    Computer computer;
    App& app = computer.app;
    Path applications;
    updater::Updater& checker = computer.own<updater::Updater>(app, [this] { ++restarts; });
};

TEST_F(Updates, ReplaceTheWholeBundleAndRestart) {
    put_file(applications / "Vendarilo.app/Contents/only-in-the-old", "");
    // The links are listed before the file that they lead to, so unpacking has to accept a link
    // whose target is not there yet.
    const auto package = tar_gz({{"Vendarilo.app/", "", AE_IFDIR},
                                 {"Vendarilo.app/Frameworks/Kit/Current", "A", AE_IFLNK},
                                 {"Vendarilo.app/Frameworks/Kit/Kit", "Current/Kit", AE_IFLNK},
                                 {"Vendarilo.app/Frameworks/Kit/A/Kit", "library"},
                                 new_program});
    // The version is one of several fields in the signed comment, parted by a tab.
    publish("0.5.10", package, key.sign(package, "file:Vendarilo.tar.gz\tversion:0.5.10"));

    EXPECT_THAT(check(false), ElementsAre(testing::StartsWith("Vendarilo 0.5.10 is ready to install.")));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(started_application(), "new");
    // Read through both links: `Kit/Kit` leads to `Current/Kit`, and `Current` to `A`.
    EXPECT_EQ(content_of(applications / "Vendarilo.app/Frameworks/Kit/Kit"), "library");
    EXPECT_FALSE(path_exists(applications / "Vendarilo.app/Contents/only-in-the-old"));
    EXPECT_THAT(must(folder_items(applications)), ElementsAre(applications / "Vendarilo.app"));
    EXPECT_FALSE(checker.run_check(true)) << "a check started while the application was restarting";
}

TEST_F(Updates, ThatAreNotWhatWasSignedAreNeverOffered) {
    const auto package = tar_gz({new_program});
    const auto changed = tar_gz({new_program, {"Vendarilo.app/more", ""}});
    const auto signed_as_old = key.sign(package, "version:0.4.0");
    // In turn: another package than the one signed, the same with the legacy method, a foreign
    // key, a signature for an older version, that signature with its comment rewritten, a
    // pre-release of the offered version, and no signature. The rewritten comment fails because
    // minisign signs the trusted comment too.
    const std::pair<std::string, std::string> cases[] = {
        {changed, key.sign(package, "version:0.6.0")},
        {changed, key.sign(package, "version:0.6.0", SigningKey::Form::Legacy)},
        {package, SigningKey().sign(package, "version:0.6.0")},
        {package, signed_as_old},
        {package, replace_all(signed_as_old, "version:0.4.0", "version:0.6.0")},
        {package, key.sign(package, "version:0.6.0-beta")},
        {package, ""},
    };
    for (const auto& [served, signature] : cases) {
        publish("0.6.0", served, signature);
        EXPECT_THAT(check(), ElementsAre(HasSubstr("Vendarilo 0.6.0 could not be downloaded."))) << signature;
        EXPECT_THAT(check(false), IsEmpty());
        // Installing checks the signature once more by itself and does not rely on the check
        // before it.
        EXPECT_FALSE(updater::install(app, {"0.6.0", "", signature}, served));
        expect_untouched();
    }
}

TEST_F(Updates, WithABadPackageLeaveTheOldApplicationWhole) {
    const std::string outside = computer.home / "planted";
    const auto link = [](const char* name, const std::string& target) { return ArchiveEntry{name, target, AE_IFLNK}; };
    // Links are judged by where they really lead. `a/up` points to the bundle itself, so `a/up/..`
    // is the folder around it, although the text looks like `a`. A link that leaves the bundle and
    // comes back is refused as well. Writing through a link fails even if its target lies inside.
    // Pipes and cut-off archives count as damaged, and a bundle without the program is not the
    // application.
    const std::pair<std::string, std::string> cases[] = {
        {tar_gz({new_program, {"Vendarilo.app/../../../planted", "x"}}), "leads outside"},
        {tar_gz({new_program, {outside, "x"}}), "leads outside"},
        {tar_gz({new_program, {"Other.app/planted", "x"}}), "leads outside"},
        {tar_gz({new_program, link("Vendarilo.app/out", computer.home.path())}), "leads outside"},
        {tar_gz({new_program, link("Vendarilo.app/a/up", ".."), link("Vendarilo.app/out", "a/up/..")}),
         "leads outside"},
        {tar_gz({new_program, link("Vendarilo.app/back", "../Vendarilo.app/Contents")}), "leads outside"},
        {tar_gz({new_program, link("Vendarilo.app/x/back", "./../../Vendarilo.app")}), "leads outside"},
        {tar_gz({link("Vendarilo.app/in", "Contents"), {"Vendarilo.app/in/planted", "x"}, new_program}),
         "Could not write"},
        {tar_gz({new_program, {"Vendarilo.app/pipe", "", AE_IFIFO}}), "damaged"},
        {tar_gz({new_program}).substr(0, 60), "damaged"},
        {tar_gz({{"Vendarilo.app/Contents/Info.plist", ""}}), "does not hold the application"},
    };
    for (const auto& [package, why] : cases) {
        // Signed with the right key, so the signature passes and the package's content alone is to
        // blame.
        publish("0.6.0", package);
        const auto dialogs = check();
        // The first dialog is the offer, the second the failure. A manual check offers the same
        // version again in each round, even after it has failed.
        ASSERT_EQ(dialogs.size(), 2) << why;
        EXPECT_THAT(dialogs[1], testing::StartsWith("Vendarilo 0.6.0 could not be installed. Download it from "
                                                    "example.com/download and replace the app.\n\n("));
        EXPECT_THAT(dialogs[1], HasSubstr(why));
        expect_untouched();
    }
    EXPECT_THAT(check(false), IsEmpty()) << "the periodic check offered it again";
}

TEST_F(Updates, OnlyAManualCheckSpeaksWhenThereIsNothingToOffer) {
    const auto expect_only_manual = [&](const std::string& text) {
        EXPECT_THAT(check(false), IsEmpty());
        EXPECT_THAT(check(), ElementsAre(HasSubstr(text)));
    };
    expect_only_manual("could not check for updates");
    publish("soon");
    expect_only_manual("could not check for updates");
    // The same version, an older one, and a pre-release of the installed one, which ranks below
    // it.
    for (const auto* const version : {"0.5.7", "0.5.6", "0.5.7-rc.1"}) {
        publish(version);
        expect_only_manual("Vendarilo 0.5.7 is the newest version.");
    }
    // Deciding takes the manifest alone; the package is not fetched for a version that will not be
    // offered.
    EXPECT_THAT(downloads.requests("GET /package"), IsEmpty());
}

TEST_F(Updates, ATranslocatedCopyIsToldOncePerVersionAndDownloadsNothing) {
    // macOS may run a downloaded application from a temporary path like this one, where it cannot
    // replace itself.
    place_application("AppTranslocation/1F2E/d");
    publish("0.6.0");
    const auto told = ElementsAre(HasSubstr("this copy of Vendarilo cannot update itself"));

    EXPECT_THAT(check(false), told);
    // The periodic check has already told about 0.6.0 and stays silent until 0.6.1 comes, while a
    // manual check repeats it.
    EXPECT_THAT(check(false), IsEmpty());
    EXPECT_THAT(check(true), told);
    publish("0.6.1");
    EXPECT_THAT(check(false), told);
    EXPECT_THAT(downloads.requests("GET /package"), IsEmpty());
    EXPECT_THAT(updater::install_hint(app), testing::StartsWith("Move Vendarilo to your Applications folder"));
}

TEST_F(Updates, AreOfferedAfterAMinuteAndAfterLaterAgainInSixHoursOneCheckAtATime) {
    computer.dialogs.confirms = false;
    publish("0.6.0");
    // Holds the first check in its request, so that the manual one below meets a check that is
    // still running and is turned away.
    downloads.inject(standin::Fault::silence());
    checker.spawn();

    computer.clock.elapse(60s);
    ASSERT_TRUE(eventually([&] { return downloads.faults_struck() == 1; }));
    EXPECT_FALSE(checker.run_check(true));
    downloads.release();

    computer.clock.elapse(6h);
    // Waits until the updater sleeps again. By then the second check is over and its dialog is in
    // the list, one for each check.
    computer.clock.await_sleeper(6h);
    const auto dialogs = computer.dialogs.messages.copy();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[1].confirm_label, "Restart now");
    EXPECT_EQ(dialogs[1].cancel_label, "Later");
    expect_untouched();
}

}  // namespace
}  // namespace vendarilo::test
