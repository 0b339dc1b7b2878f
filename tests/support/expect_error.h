// expect_error(statement, message): the statement must throw an error of the type given
// (any std::exception by default) whose text is exactly the message.
//
//     expect_error([&] { move_cursor(pc, 28, 4); }, "move_cursor: row 28 is outside 1..25");
//     expect_error<ServiceError>([&] { open_printer(pc, 255); }, "open_printer: ...");
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

template <typename Error = std::exception, typename Statement>
void expect_error(Statement&& statement, std::string_view message) {
    static_assert(std::is_base_of_v<std::exception, Error>);
    try {
        statement();
    } catch (const std::exception& error) {
        if constexpr (!std::is_same_v<Error, std::exception>) {
            if (dynamic_cast<const Error*>(&error) == nullptr) {
                ADD_FAILURE() << "expected the error \"" << message << "\", another kind came: \""
                              << error.what() << "\"";
                return;
            }
        }
        EXPECT_EQ(std::string(error.what()), message);
        return;
    }
    ADD_FAILURE() << "expected the error \"" << message << "\", none came";
}
