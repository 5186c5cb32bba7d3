#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/collab/support/musician.hpp"

namespace vendarilo::test {

/// Two musicians and the service between them.
///
///     TEST_F(Sharing, ReachesTheOther) {
///         start_project();
///         ann.save("Bass", "D A");
///         ...
///         EXPECT_EQ(bob.set().outline(), "Bass: D A, Drums: four");
///     }
class Studio : public testing::Test {
protected:
    using Files = std::map<std::string, std::string>;

    /// "Bass: C G, Drums: four", and the drums use the one sample of `song_files`.
    static standin::ToySet song();
    static Files song_files();

    /// Makes "Demo", whose version 1 is that set as "Song.als". Ann owns it and Bob is an editor, and each has a copy
    /// open in Live.
    void start_project(const standin::ToySet& set = song(), const Files& files = song_files());

    /// The same, but nobody has a copy yet.
    void seed_project(const standin::ToySet& set = song(), const Files& files = song_files(),
                      standin::Role bobs_role = standin::Role::Editor);

    /// Puts a version on top of main, as if it had been shared from another computer of that person's.
    standin::Version seed_version(const Musician& author, const standin::ToySet& set,
                                  const Files& files = song_files());

    // What the service holds now.
    standin::Version head() const;
    std::vector<standin::Version> posted_drafts() const;
    standin::ToySet set_of(const standin::Version& version) const;
    /// The content of each of the head's files, by its path.
    Files files_of_head() const;

    /// The content of each set in the musician's project folder, and of each kept copy that the page lists.
    static std::vector<std::string> sets_within_reach(Musician& who);

    standin::Service service;

    /// The id of the project that the test is about. One that makes its project with a flow stores the id here.
    std::string project;

    Musician ann{service, project, "ann"};
    Musician bob{service, project, "bob"};
};

}  // namespace vendarilo::test
