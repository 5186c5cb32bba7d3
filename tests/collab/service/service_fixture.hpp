#pragma once

#include "base/digest.hpp"
#include "collab/service/api.hpp"
#include "standins/service/service.hpp"
#include "tests/support/computer.hpp"

namespace vendarilo::test {

inline constexpr std::string_view cannot_reach = "Cannot reach Vendarilo. Check your connection and try again.";

inline std::string digest_of(std::string_view content) { return hex(sha256(content)); }

/// Ann's computer, signed in to a service on which she owns an empty project.
class WithService : public testing::Test {
protected:
    standin::Service service;
    std::string project = service.add_project("ann@example.com", "Night Drive");
    Computer computer;
    App& app = computer.app;
    collab::Api api = client_of("ann@example.com");

    collab::Api client_of(const std::string& email) {
        service.add_account(email, "dev_" + email);
        app.config.service_origin = service.origin();
        computer.sign_in(email, "dev_" + email);
        return must(collab::Api::from_sign_in(app));
    }

    std::string path(std::string_view rest) const { return collab::api::project_path(project, rest); }

    // Background work uses the members of derived fixtures, which go before the computer does.
    void TearDown() override { computer.stop(); }
};

}  // namespace vendarilo::test
