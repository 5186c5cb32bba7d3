#pragma once

int sysctlbyname(const char*, void*, unsigned long*, void*, unsigned long);
