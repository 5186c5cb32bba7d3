#include <ApplicationServices/ApplicationServices.h>

#include "platform/mac/core_foundation.hpp"
#include "platform/mac/services.hpp"

namespace vendarilo::mac {
namespace {

/// The names as one array, which each request of the elements then lends to the system.
class Names final : public AxNames {
public:
    explicit Names(std::vector<std::string> names) : AxNames(std::move(names)), array(cf_strings(list)) {}

    const Cf<CFArrayRef> array;
};

class Element final : public AxElement {
public:
    /// Takes a reference of its own. A time-out holds for one element only, so each element hands it on to those
    /// that are reached through it.
    Element(AXUIElementRef element, float timeout_seconds)
        : element_(static_cast<AXUIElementRef>(CFRetain(element))), timeout_seconds_(timeout_seconds) {
        AXUIElementSetMessagingTimeout(element, timeout_seconds);
    }

    AxValue attribute(std::string_view name) const override {
        CFTypeRef value = nullptr;
        if (AXUIElementCopyAttributeValue(element_.get(), cf_string(name).get(), &value) != kAXErrorSuccess) return {};
        return plain(Cf<CFTypeRef>(value).get());
    }

    std::shared_ptr<const AxNames> names(std::vector<std::string> list) const override {
        return std::make_shared<const Names>(std::move(list));
    }

    std::optional<std::vector<AxValue>> attributes(const AxNames& names) const override {
        const auto* const prepared = dynamic_cast<const Names*>(&names);
        if (!prepared || !prepared->array) return std::nullopt;

        CFArrayRef list = nullptr;
        const auto status = AXUIElementCopyMultipleAttributeValues(element_.get(), prepared->array.get(), 0, &list);
        if (status != kAXErrorSuccess || !list) return std::nullopt;

        const Cf<CFArrayRef> owned(list);
        std::vector<AxValue> values;
        for (const auto value : items_of(list)) values.push_back(plain(value));
        values.resize(names.list.size());
        return values;
    }

    bool is_same(const AxElement& other) const override {
        const auto* const ours = dynamic_cast<const Element*>(&other);
        return ours && CFEqual(element_.get(), ours->element_.get());
    }

private:
    AxHandle handle(CFTypeRef value) const {
        const auto element = as<AXUIElementRef>(value, AXUIElementGetTypeID());
        return element ? std::make_shared<Element>(element, timeout_seconds_) : nullptr;
    }

    AxValue plain(CFTypeRef value) const {
        if (auto text = string_of(value)) return std::move(*text);
        if (auto element = handle(value)) return element;
        if (const auto wrapped = as<AXValueRef>(value, AXValueGetTypeID())) {
            if (CGPoint at{}; AXValueGetValue(wrapped, kAXValueTypeCGPoint, &at)) return ScreenPoint{at.x, at.y};
            if (CGSize size{}; AXValueGetValue(wrapped, kAXValueTypeCGSize, &size)) {
                return ScreenSize{size.width, size.height};
            }
        }
        if (!as<CFArrayRef>(value, CFArrayGetTypeID())) return {};

        std::vector<AxHandle> elements;
        for (const auto item : items_of(value)) {
            if (auto element = handle(item)) elements.push_back(std::move(element));
        }
        return elements;
    }

    Cf<AXUIElementRef> element_;
    float timeout_seconds_;
};

class MacAccessibility final : public Accessibility {
public:
    bool is_trusted() override { return AXIsProcessTrusted(); }

    /// Without the options there is no prompt, only the plain test.
    void prompt_for_trust() override {
        const auto options = cf_dictionary({{kAXTrustedCheckOptionPrompt, kCFBooleanTrue}});
        if (options) {
            AXIsProcessTrustedWithOptions(options.get());
        } else {
            AXIsProcessTrusted();
        }
    }

    AxHandle application(std::int32_t process_id, double timeout_seconds) override {
        const Cf<AXUIElementRef> element(AXUIElementCreateApplication(process_id));
        return element ? std::make_shared<Element>(element.get(), static_cast<float>(timeout_seconds)) : nullptr;
    }
};

}  // namespace

std::shared_ptr<Accessibility> make_accessibility() { return std::make_shared<MacAccessibility>(); }

}  // namespace vendarilo::mac
