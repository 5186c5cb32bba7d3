// hash_file PATH: prints the file's SHA-256 as the application computes it. The figure runs it as a process of its
// own, as it runs the other side, so that nothing the figure allocated beforehand changes how it performs.

#include "collab/transfer/local_files.hpp"

int main(int count, char** words) {
    if (count != 2) return 2;
    const auto digest = vendarilo::collab::transfer::sha256_file(words[1]);
    if (!digest) {
        fmt::print(stderr, "{}\n", digest.error());
        return 1;
    }
    fmt::print("{}\n", digest->sha256);
    return 0;
}
