#pragma once

#include <string>
#include <string_view>

#include "tests/support/temp_folder.hpp"

namespace vendarilo::test {

/// A fresh key pair of the real minisign program.
class SigningKey {
public:
    enum class Form { Prehashed, Legacy };

    SigningKey();

    /// As the build's setting holds it.
    std::string update_key() const;

    /// The text of the signature file.
    std::string sign(std::string_view data, const std::string& trusted_comment, Form form = Form::Prehashed) const;

private:
    TempFolder folder_;
};

}  // namespace vendarilo::test
