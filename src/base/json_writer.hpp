#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/json.hpp"

namespace vendarilo {

enum class JsonStyle {
    Compact,
    /// One member a line, indented by two spaces, without a final line break.
    Pretty,
};

/// Writes JSON text with the members in the order in which they are given.
class JsonWriter {
public:
    explicit JsonWriter(JsonStyle style) : style_(style) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_list() { open('['); }
    void end_list() { close(']'); }

    void key(std::string_view name);
    void string(std::string_view text);
    void value(const Json& json);

    /// Whether a text was not UTF-8 and was written with U+FFFD in it.
    bool replaced_invalid_text() const { return replaced_invalid_text_; }

    std::string take() && { return std::move(text_); }

private:
    void begin_value();
    void break_line();
    void open(char bracket);
    void close(char bracket);

    JsonStyle style_;
    std::string text_;
    std::size_t depth_ = 0;
    bool container_is_empty_ = true;
    bool after_key_ = false;
    bool replaced_invalid_text_ = false;
};

}  // namespace vendarilo
