#pragma once

// A library of the system that is opened while the program runs instead of being linked: for one that only some work
// needs, or whose loading would hold up the start. It stays open until the process ends.
namespace vendarilo {

class SharedLibrary {
public:
    /// Ends the process when the library cannot be opened: the installation is broken.
    explicit SharedLibrary(const char* file);

    /// The same when the library lacks the function.
    template <class Function>
    void resolve(Function& into, const char* name) const {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the system gives every symbol as a data pointer.
        into = reinterpret_cast<Function>(symbol(name));
    }

private:
    void* symbol(const char* name) const;

    const char* file_;
    void* handle_;
};

}  // namespace vendarilo
