#pragma once

char*** _NSGetEnviron();

// What macOS has in headers that Linux has too. This one is included after them.
#define st_mtimespec st_mtim
extern const int F_FULLFSYNC;
extern const short POSIX_SPAWN_CLOEXEC_DEFAULT;
extern const unsigned RENAME_SWAP;
int renamex_np(const char*, const char*, unsigned);
