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
///
/// Calls off the main thread take turns by caller, each document of the page being one: the calls of a page never
/// wait for those of a page before it.
class Router {
public:
    using Reply = std::function<void(Answer)>;

    /// More calls of one caller than this run at once only by waiting their turn: each thread costs descriptors, and a
    /// page that called without end would otherwise run the process out of them.
    static constexpr std::size_t most_running = 64;

    explicit Router(Threads& threads) : threads_(threads) {}

    /// A command that runs on the main thread, and so must be quick.
    template <class... Declaration>
    void sync(std::string name, Declaration... declaration) {
        commands_.emplace(std::move(name), Entry{Runs::AtOnce, work_of(std::move(declaration)...)});
    }

    /// A command of which each call runs on a thread of its own, once fewer than `most_running` calls of its caller
    /// are running.
    template <class... Declaration>
    void async(std::string name, Declaration... declaration) {
        commands_.emplace(std::move(name), Entry{Runs::OffThread, work_of(std::move(declaration)...)});
    }

    /// As `async`, for a command without arguments that asks another program something: a call that comes while one
    /// runs gets that one's answer. Its one run at a time takes no caller's turn.
    template <class Body>
    void shared(std::string name, Body body) {
        commands_.emplace(std::move(name), Entry{Runs::Shared, work_of(std::move(body))});
    }

    /// Replies exactly once, on the thread that ran the command.
    void handle(const std::string& name, std::string arguments, Reply reply, const std::string& caller = "");

    /// The calls of every other caller that still wait for a turn are answered at once, and never run. Those that
    /// run go on.
    void keep_only(const std::string& caller);

private:
    enum class Runs { AtOnce, OffThread, Shared };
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

    struct Call {
        std::string name;
        std::function<void()> run;

        /// Replies when the call is dropped instead of run.
        std::function<void()> drop;
    };

    /// False when a run of the command is under way, which will reply to this call too.
    bool join_shared_run(const std::string& name, Reply reply);
    void reply_to_shared_run(const std::string& name, const Answer& answer);

    void run_off_thread(const std::string& caller, Call call);

    /// Runs the call, then those of its caller that waited for a turn, until none is left.
    void serve(const std::string& caller, Call call);

    struct Turns {
        std::size_t running = 0;
        std::deque<Call> waiting;
    };

    Threads& threads_;
    std::map<std::string, Entry> commands_;

    /// By caller, for as long as one of its calls is running.
    Guarded<std::map<std::string, Turns>> turns_;

    /// For each shared command that is running, the replies that wait for its answer.
    Guarded<std::map<std::string, std::vector<Reply>>> shared_runs_;
};

}  // namespace vendarilo
