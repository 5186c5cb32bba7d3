#pragma once

#include <sys/types.h>

int proc_listchildpids(pid_t, void*, int);
