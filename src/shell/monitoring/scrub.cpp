#include "shell/monitoring/scrub.hpp"

#include <array>
#include <initializer_list>

#include "base/regex.hpp"
#include "base/text.hpp"

namespace vendarilo::monitoring {
namespace {

struct Rule {
    Regex pattern;
    std::string_view replacement;
};

using Rules = std::array<Rule, 5>;

constexpr std::string_view path_prefix =
    R"((?:[A-Za-z]:[\\/]|\\\\[^\\\s]+\\|/(?:Users|home|Volumes|private|tmp|var/folders|mnt|media|root)/))";

constexpr std::string_view extensions =
    "als|alc|alp|adg|adv|agr|ams|amxd|ask|asd|wav|wave|aif|aiff|aifc|flac|mp3|m4a|aac|ogg|opus|caf|w64|rf64|mid|midi|"
    "rx2|rex|sf2|sfz|nki|nkm|nkx|fxp|fxb|vstpreset|aupreset|zip|rar|7z";

/// The order matters: a drive path keeps its start because it goes before the general paths, and a quoted path goes
/// whole, spaces included, before the rule that stops at a space.
const Rules& rules() {
    // Never destroyed: a thread may still report while the process exits.
    static const auto* const compiled = new Rules{{
        {Regex(R"(/(?P<drive>drive/)?dav/[^\s"'`<>?#]*)"), "/${drive}dav/[path]"},
        {Regex(R"((?i)[A-Z0-9._%+-]+(?:@|%40)[A-Z0-9-]+(?:\.[A-Z0-9-]+)*\.[A-Z]{2,})"), "[email]"},
        {Regex(fmt::format(R"((?P<q>["'`]){}[^"'`\r\n]*["'`])", path_prefix)), "${q}[path]${q}"},
        {Regex(fmt::format(R"((?P<pre>^|[^\w.%:/\\-]){}[^\s"'`<>|]*)", path_prefix)), "${pre}[path]"},
        {Regex(fmt::format(R"((?i)[^\s"'`<>|\\/:*?]+\.(?:{})\b)", extensions)), "[file]"},
    }};
    return *compiled;
}

/// The value at the end of the keys, when it is there.
Json* find_at(Json& value, std::initializer_list<const char*> keys) {
    auto* at = &value;
    for (const auto* const key : keys) {
        const auto found = at->find(key);
        if (found == at->end()) return nullptr;
        at = &*found;
    }
    return at;
}

void scrub_at(Json& value, std::initializer_list<const char*> keys) {
    if (auto* const found = find_at(value, keys)) scrub_value(*found);
}

}  // namespace

std::string scrub_text(std::string_view text) {
    auto scrubbed = utf8_lossy(text);
    for (const auto& [pattern, replacement] : rules()) {
        // A text that cannot be searched to its end might hold anything.
        scrubbed = pattern.replace_all(scrubbed, replacement).value_or("[text]");
    }
    return scrubbed;
}

void scrub_value(Json& value) {
    if (value.is_string()) {
        value = scrub_text(value.get_ref<const std::string&>());
    } else if (value.is_structured()) {
        for (auto& item : value) scrub_value(item);
    }
}

Json scrub_breadcrumb(Json breadcrumb) {
    scrub_at(breadcrumb, {"message"});
    scrub_at(breadcrumb, {"data"});
    return breadcrumb;
}

Json scrub_event(Json event) {
    event.erase("user");
    event.erase("request");
    event["server_name"] = "desktop";

    for (const auto* const key : {"message", "logentry", "transaction", "extra"}) scrub_at(event, {key});
    if (auto* const exceptions = find_at(event, {"exception", "values"})) {
        for (auto& exception : *exceptions) scrub_at(exception, {"value"});
    }
    if (auto* const breadcrumbs = find_at(event, {"breadcrumbs", "values"})) {
        for (auto& breadcrumb : *breadcrumbs) breadcrumb = scrub_breadcrumb(std::move(breadcrumb));
    }
    if (auto* const device = find_at(event, {"contexts", "device"}); device && device->is_object()) {
        device->erase("name");
    }
    return event;
}

}  // namespace vendarilo::monitoring
