#pragma once

// What a lock guards, for the compiler's thread-safety analysis: clang checks these where it builds the code (the
// lint does), and other compilers ignore them.

#if defined(__clang__)
#define VENDARILO_THREAD_SAFETY(attribute) __attribute__((attribute))
#else
#define VENDARILO_THREAD_SAFETY(attribute)
#endif

/// A class whose objects are locks.
#define CAPABILITY(name) VENDARILO_THREAD_SAFETY(capability(name))

/// A class whose objects hold a lock for as long as they live.
#define SCOPED_CAPABILITY VENDARILO_THREAD_SAFETY(scoped_lockable)

/// A member that may be touched only with the lock held.
#define GUARDED_BY(lock) VENDARILO_THREAD_SAFETY(guarded_by(lock))

/// A function that must be called with the locks held, or that takes or releases them.
#define REQUIRES(...) VENDARILO_THREAD_SAFETY(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) VENDARILO_THREAD_SAFETY(acquire_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) VENDARILO_THREAD_SAFETY(try_acquire_capability(__VA_ARGS__))
#define RELEASE(...) VENDARILO_THREAD_SAFETY(release_capability(__VA_ARGS__))

/// A function that must not be called with the locks held, as it takes them itself.
#define EXCLUDES(...) VENDARILO_THREAD_SAFETY(locks_excluded(__VA_ARGS__))

/// The few functions that hand guarded data on under a lock that the analysis cannot follow, such as one that moves.
#define NO_THREAD_SAFETY_ANALYSIS VENDARILO_THREAD_SAFETY(no_thread_safety_analysis)
