/*
 * The parts of the reader that depend on no record type: finding keys and wording faults.
 */
#include "base/json_record.hpp"

namespace vendarilo::detail {

const Json* JsonReader::find(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool JsonReader::once(const Json& object, std::string_view key) {
    // True means that reading may go on; without a document no repeat can be known, so every key
    // passes.
    return !document_ || !document_->repeats(object, key) || refuse(fmt::format("duplicate field `{}`", key));
}

bool JsonReader::refuse(std::string fault) {
    fault_ = std::move(fault);
    return false;
}

bool JsonReader::missing(std::string_view key) { return refuse(fmt::format("missing field `{}`", key)); }

bool JsonReader::mismatch(const Json& found, std::string_view expected) {
    return refuse(fmt::format("invalid type: {}, expected {}", found.type_name(), expected));
}

// Called at each level on the way out, so the path reads from the inside: "... in `b` in `a`".
bool JsonReader::within(std::string_view key) { return refuse(fmt::format("{} in `{}`", fault_, key)); }

}  // namespace vendarilo::detail
