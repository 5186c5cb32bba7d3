#pragma once

int _NSGetExecutablePath(char*, unsigned*);
const char* _dyld_get_image_name(unsigned);
const struct mach_header* _dyld_get_image_header(unsigned);
