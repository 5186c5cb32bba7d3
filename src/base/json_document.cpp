/*
 * Builds a document from the events of the library's parser while noting keys that come twice. The
 * builder writes straight into the document's root: `key` picks the slot that the next value
 * fills, and `open_` holds the path of containers from the root to the innermost one. A handler
 * that returns false stops the parse, and `parse` then fails with the stored fault.
 */
#include "base/json_document.hpp"

#include "base/text.hpp"

namespace vendarilo {

class JsonDocument::Builder final : public Json::json_sax_t {
public:
    explicit Builder(JsonDocument& document) : document_(document), slot_(&document.root_) {}

    const std::string& fault() const { return fault_; }

    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(value); }
    bool number_unsigned(number_unsigned_t value) override { return add(value); }
    bool number_float(number_float_t value, const string_t& /*text*/) override { return add(value); }
    bool string(string_t& value) override { return add(std::move(value)); }
    bool binary(binary_t& /*value*/) override { return false; }

    bool start_object(std::size_t /*size*/) override { return open(Json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t /*size*/) override { return open(Json::array()); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        auto& object = open_.back()->get_ref<Json::object_t&>();
        const auto [entry, is_new] = object.try_emplace(name);
        // For `{"a":1,"a":2}` the second `a` finds the entry holding 1: the pair of map and key is
        // noted, 1 moves to `replaced_`, and the slot then takes 2.
        if (!is_new) {
            document_.repeated_.emplace(&object, name);
            document_.replaced_.push_back(std::move(entry->second));
        }
        slot_ = &entry->second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string& /*token*/, const Json::exception& error) override {
        // The library's own wording quotes the input, which may be endless or hold a secret.
        constexpr int number_overflow = 406;
        // The error number is tested first; the other cases can be told apart only by the
        // library's wording, so a change in that wording would turn them into "invalid JSON".
        const auto* const what = error.id == number_overflow                         ? "number out of range"
                                 : contains(error.what(), "unexpected end of input") ? "unexpected end of input"
                                 : contains(error.what(), "expected end of input")   ? "trailing characters"
                                                                                     : "invalid JSON";
        fault_ = fmt::format("{} at byte {}", what, position);
        return false;
    }

private:
    Json& place(Json value) {
        // Within a list a value is appended; otherwise it goes to the slot, which is the root at
        // first and later the member named by the last key.
        if (!open_.empty() && open_.back()->is_array()) return open_.back()->emplace_back(std::move(value));
        return *slot_ = std::move(value);
    }

    bool add(Json value) {
        place(std::move(value));
        return true;
    }

    bool open(Json container) {
        // Checked before the push, so 128 containers may be open at once and the 129th is refused.
        if (open_.size() == deepest_nesting) {
            fault_ = fmt::format("nested more than {} deep", deepest_nesting);
            return false;
        }
        // The pointers stay valid because only the innermost open container grows: a list cannot
        // reallocate its elements while one of them is still open.
        open_.push_back(&place(std::move(container)));
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    JsonDocument& document_;
    Json* slot_;
    std::vector<Json*> open_;
    std::string fault_;
};

Result<JsonDocument> JsonDocument::parse(std::string_view text) {
    // The library takes a zero byte for the end of the text and would not look at what follows.
    if (const auto zero = text.find('\0'); zero != std::string_view::npos) {
        // Positions count from 1, so a zero byte at the very start is reported as byte 1.
        return fail("invalid JSON at byte {}", zero + 1);
    }
    // The library skips a byte-order mark, which is no white space.
    if (text.starts_with("\xEF\xBB\xBF")) return fail("invalid JSON at byte 1");
    JsonDocument document;
    Builder builder(document);
    if (!Json::sax_parse(text, &builder)) return fail(builder.fault());
    return document;
}

Json JsonDocument::take_member(std::string_view key) {
    auto found = root_.find(key);
    // Also the way out for a root that is no object.
    if (found == root_.end()) return nullptr;
    auto value = std::move(*found);
    root_.erase(found);
    return value;
}

bool JsonDocument::repeats(const Json& object, std::string_view key) const {
    // A value that is no object gives a null pointer, which is never in the set. Testing for an
    // empty set first spares a string copy for the usual text without repeats.
    return !repeated_.empty() && repeated_.contains({object.get_ptr<const Json::object_t*>(), std::string(key)});
}

}  // namespace vendarilo
