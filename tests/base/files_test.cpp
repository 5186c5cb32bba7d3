/*
 * Checks the file helpers on a real file system: atomic writes and copies, aligned buffers, paths
 * with a zero byte and the line reader. Tests that change files work in a temporary folder of
 * their own and list it afterwards, so that a leftover shows. Device files and a read-only disk
 * bring about errors that are hard to get otherwise. Failures of the atomic writes are compared by
 * their sentence, which must name a useful folder.
 */
#include "base/files.hpp"

#include "base/aligned_buffer.hpp"
#include "base/atomic_file.hpp"
#include "base/line_reader.hpp"
#include "tests/support/expect.hpp"
#include "tests/support/full_disk.hpp"
#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

TEST(AtomicFile, ReplacesTheTargetAndLeavesNothingBeside) {
    const TempFolder folder;
    const std::string large(200'000, 'x');
    put_file(folder / "copy/set.als", "old");
    // A temporary file left from an earlier run must neither stop the copy nor remain after it.
    put_file(folder / "copy/set.als.tmp", "left by a crash");

    // The folders a and b do not exist yet, so the write has to make them.
    must(write_atomic(folder / "a/b/set.als", large));
    must(copy_atomic(folder / "a/b/set.als", folder / "copy/set.als"));

    EXPECT_EQ(content_of(folder / "copy/set.als"), large);
    EXPECT_THAT(files_below(folder.path()), ElementsAre("a/b/set.als", "copy/set.als"));
}

TEST(AtomicFile, AFailureNamesItsStepAndLeavesTheTargetAsItWas) {
    const TempFolder folder;
    const auto set = folder / "set.als";
    put_file(set, "work");
    // The item keeps the folder from being empty, and a file cannot be renamed over a folder, so
    // writing to it must fail.
    put_file(folder / "full/item", "");

    // The target's parent is a file. The sentence names that parent, where the fault is, and not
    // the item inside.
    EXPECT_THAT(failure_of(write_atomic(set / "inner", "")), StartsWith("Could not create " + set.native() + ": "));
    EXPECT_THAT(failure_of(write_atomic(folder / "full", "")), StartsWith("Could not write "));
    EXPECT_THAT(failure_of(copy_atomic(folder / "gone", set)), StartsWith("Could not copy "));
    EXPECT_THAT(failure_of(copy_atomic(folder / "full", set)), StartsWith("Could not copy "));
    EXPECT_THAT(files_below(folder.path()), ElementsAre("full/item", "set.als"));
}

TEST(AtomicFile, AFullDiskNamesTheFolderAPersonKnowsAndLeavesNothingBeside) {
    const TempFolder folder;
    // Each target comes with the folder that the sentence must name. For a draft below .vendarilo
    // that is the song folder above it, as the hidden one means nothing to a person.
    for (const auto& [target, named] : std::vector<std::pair<Path, Path>>{
             {folder / "Song/Samples/pad.wav", folder / "Song/Samples"},
             {folder / "Song/.vendarilo/drafts/1.als", folder / "Song"},
         }) {
        put_file(target, "work");
        // Every write to /dev/full fails for lack of space, so a link to it at the temporary name
        // imitates a full disk.
        std::filesystem::create_symlink("/dev/full", tmp_beside(target));
        EXPECT_EQ(failure_of(write_atomic(target, "new")),
                  "The disk that holds " + named.native() + " is full: free some space on it, then try again.");
        EXPECT_EQ(content_of(target), "work");
        // Looks at the link itself and does not follow it, so a link left behind is noticed.
        EXPECT_FALSE(std::filesystem::is_symlink(tmp_beside(target))) << target;
    }
}

TEST(AtomicFile, AReadOnlyDiskNamesTheFolderAPersonKnows) {
    require_root();
    const TempFolder folder;
    const ReadOnlyDisk disk(folder / "Song");
    const auto sentence = "The disk that holds " + (folder / "Song").native() +
                          " can only be read: make it writable, or use a folder on another disk.";

    EXPECT_EQ(failure_of(write_atomic(folder / "Song/Song.als", "new")), sentence);
    EXPECT_EQ(failure_of(ensure_folder(folder / "Song/.vendarilo/merges/1")), sentence);
    // The source is a folder, which is a copy failure of its own on a writable disk; here the
    // sentence about the disk must win.
    EXPECT_EQ(failure_of(copy_atomic(folder / "Song", folder / "Song/.vendarilo/kept/1.als")), sentence);
}

TEST(AlignedBuffer, StartsOnAPageBoundaryAtEverySize) {
    // The large sizes are those that the allocator would map on their own, a few bytes past a boundary.
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{64} * 1024, std::size_t{128} * 1024, std::size_t{1} << 20}) {
        const AlignedBuffer buffer(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.bytes().data()) % AlignedBuffer::alignment(), 0) << size;
        // The size stays as asked for and is not rounded up to whole pages: a buffer of 1 byte
        // reports 1.
        EXPECT_EQ(buffer.bytes().size(), size);
    }
    EXPECT_GE(AlignedBuffer::alignment(), 4096);
}

TEST(Files, APathWithAZeroByteNeverReachesItsFirstHalf) {
    const TempFolder folder;
    put_file(folder / "set.als", "work");
    // Twelve characters: 7, the zero byte and 4. A system call reads a path up to its first zero
    // byte and would act on set.als, so each call below must refuse before that.
    const auto hostile = folder / std::string("set.als\0.wav", 12);

    EXPECT_FALSE(overwrite_file(hostile, ""));
    EXPECT_FALSE(remove_item(hostile));
    EXPECT_FALSE(remove_tree(hostile));
    EXPECT_EQ(content_of(folder / "set.als"), "work");
}

TEST(LineReader, JoinsLinesAcrossReadsAndStopsAtAnEndlessOne) {
    const TempFolder folder;
    const std::string longest(20'000, 'x');
    put_file(folder / "lines", "a\n\n" + longest + "\nlast");

    const auto file = must(File::open(folder / "lines"));
    // The limit equals the longest line, so a line of exactly that length still passes and its
    // line end does not count.
    LineReader lines(file, longest.size());
    for (const std::string& line : {std::string("a"), std::string(), longest}) EXPECT_EQ(must(lines.next()), line);
    EXPECT_EQ(must(lines.next()), std::nullopt) << "the stream ended inside the last line";

    // This device yields zero bytes for ever and no line end, so only the limit can stop the
    // reader.
    const auto endless = must(File::open("/dev/zero"));
    EXPECT_EQ(LineReader(endless, 100'000).next().error().code, EMSGSIZE);
}

}  // namespace
}  // namespace vendarilo::test
