/*
 * Allocates uninitialised memory on a page boundary and releases it with the same alignment, as
 * the aligned forms of `operator new` and `operator delete` require of each other.
 */
#include "base/aligned_buffer.hpp"

#include <new>

#include <unistd.h>

namespace vendarilo {

std::size_t AlignedBuffer::alignment() {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

AlignedBuffer::AlignedBuffer(std::size_t size)
    : start_(static_cast<char*>(::operator new(size, std::align_val_t{alignment()}))), size_(size) {}

void AlignedBuffer::Release::operator()(char* start) const { ::operator delete(start, std::align_val_t{alignment()}); }

}  // namespace vendarilo
