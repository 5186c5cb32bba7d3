#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "base/threads.hpp"
#include "shell/arguments.hpp"

namespace vendarilo {

/// The JSON text that resolves the page's promise, or the sentence that rejects it.
using Answer = Result<std::string>;

namespace detail {

template <class T>
Answer answer_of(const T& value) {
    return json_text(value);
}

template <class T, class Error>
Answer answer_of(const Result<T, Error>& result) {
    if (!result) return fail(result.error());
    if constexpr (std::is_void_v<T>) {
        return answer_of(nullptr);
    } else {
        return answer_of(*result);
    }
}

}  // namespace detail

/// The page's commands by name:
///
///     router.async("collab_share", takes(id_argument("projectId"), optional_text_argument("note")),
///                  [&](const std::string& id, const std::optional<std::string>& note) { return share(id, note); });
///
/// A body returns anything that has a JSON form, nothing (which answers null), or a `Result` of either. All commands
/// are added before the first call.
class Router {
public:
    using Reply = std::function<void(Answer)>;

    /// More calls than this run at once only by waiting their turn: each thread costs descriptors, and a page that
    /// called without end would otherwise run the process out of them.
    static constexpr std::size_t most_running = 64;

    explicit Router(Threads& threads) : threads_(threads) {}

    /// A command that runs on the main thread, and so must be quick.
    template <class... Declaration>
    void sync(std::string name, Declaration... declaration) {
        commands_.emplace(std::move(name), Entry{Runs::AtOnce, work_of(std::move(declaration)...)});
    }

    /// A command of which each call runs on a thread of its own, once fewer than `most_running` calls are running.
    template <class... Declaration>
    void async(std::string name, Declaration... declaration) {
        commands_.emplace(std::move(name), Entry{Runs::OffThread, work_of(std::move(declaration)...)});
    }

    /// Replies exactly once, on the thread that ran the command.
    void handle(const std::string& name, std::string arguments, Reply reply);

private:
    enum class Runs { AtOnce, OffThread };
    using Work = std::function<Answer(const ArgumentReader&)>;

    struct Entry {
        Runs runs;
        Work work;
    };

    template <class... Arguments, class Body>
    static Work work_of(std::tuple<Arguments...> arguments, Body body) {
        return [arguments = std::move(arguments), body = std::move(body)](const ArgumentReader& reader) -> Answer {
            auto values = TRY(std::apply([&](const auto&... each) { return reader.read_all(each...); }, arguments));
            if constexpr (std::is_void_v<decltype(std::apply(body, std::move(values)))>) {
                std::apply(body, std::move(values));
                return detail::answer_of(nullptr);
            } else {
                return detail::answer_of(std::apply(body, std::move(values)));
            }
        };
    }

    template <class Body>
    static Work work_of(Body body) {
        return work_of(takes(), std::move(body));
    }

    static Answer answer(const std::string& name, const Work& work, std::string_view arguments);

    using Call = std::function<void()>;

    void run_off_thread(const std::string& name, Call call);

    /// Runs the call, then those that waited for a turn, until none is left.
    void serve(Call call);

    struct Turns {
        std::size_t running = 0;
        std::deque<Call> waiting;
    };

    Threads& threads_;
    std::map<std::string, Entry> commands_;
    Guarded<Turns> turns_;
};

}  // namespace vendarilo
