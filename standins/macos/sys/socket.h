#pragma once

#include_next <sys/socket.h>

// What macOS adds to the sockets of POSIX.
#define SO_NWRITE 0x1024
