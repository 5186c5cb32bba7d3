#include <stdexcept>

// Preloaded into the application, it takes the place of libsecret's function and so plants a bug in one command.
extern "C" int secret_password_store_sync(...) { throw std::logic_error("a planted bug"); }
