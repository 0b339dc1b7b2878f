/*
 * Builds the message for a failed file operation; an error_number of 0 means no known cause, and
 * the message then ends after the quoted path.
 */
#include "converter/file_error.h"

#include <cstring>

FileError file_error(std::string_view operation, std::string_view path, int error_number) {
    const std::string_view cause = error_number != 0 ? std::strerror(error_number) : "";
    std::string message;
    message.reserve(operation.size() + path.size() + cause.size() + 8);
    message.append(operation).append(" \"").append(path).append("\"");
    if (!cause.empty()) {
        message.append(": ").append(cause);
    }
    return FileError(message);
}
