/*
 * Builds JSON text in one string as the calls arrive. Values and keys pass through begin_value,
 * which decides on the comma and line break from the depth, whether the open container is still
 * empty, and whether a key was just written. No stack is needed: once a container closes, its
 * parent holds at least that one item.
 */
#include "base/json_writer.hpp"

#include "base/text.hpp"

namespace vendarilo {

void JsonWriter::key(std::string_view name) {
    string(name);
    text_ += style_ == JsonStyle::Pretty ? ": " : ":";
    // Set after string has placed the key's own comma and line break, so that the value that
    // follows skips both.
    after_key_ = true;
}

void JsonWriter::string(std::string_view text) {
    begin_value();
    const auto valid = utf8_lossy(text);
    replaced_invalid_text_ |= valid != text;
    text_ += Json(valid).dump();
}

void JsonWriter::value(const Json& json) {
    if (json.is_object()) {
        begin_object();
        for (const auto& [name, item] : json.get_ref<const Json::object_t&>()) {
            key(name);
            value(item);
        }
        end_object();
    } else if (json.is_array()) {
        begin_list();
        for (const auto& item : json) value(item);
        end_list();
    } else if (json.is_string()) {
        string(json.get_ref<const std::string&>());
    } else {
        begin_value();
        text_ += json.dump();
    }
}

void JsonWriter::begin_value() {
    if (std::exchange(after_key_, false) || depth_ == 0) return;
    if (!std::exchange(container_is_empty_, false)) text_ += ',';
    break_line();
}

void JsonWriter::break_line() {
    if (style_ == JsonStyle::Pretty) text_.append("\n").append(2 * depth_, ' ');
}

void JsonWriter::open(char bracket) {
    begin_value();
    text_ += bracket;
    ++depth_;
    container_is_empty_ = true;
}

void JsonWriter::close(char bracket) {
    // Lowered first, so that the bracket lines up with the line that opened it.
    --depth_;
    if (!std::exchange(container_is_empty_, false)) break_line();
    text_ += bracket;
}

}  // namespace vendarilo
