#pragma once
// Why the base services could not read a configured file: no usable app group, no shared
// container, no regular file to read, a file over the read limit, or a document the JSON
// decoder refused (where, which member, what type it wanted); and, for a writer, a value the
// JSON encoder cannot write or a file that could not be replaced. A plain value; the message is
// one line for people, the other fields are for machines and are set only where they apply.

#include <cstddef>
#include <optional>
#include <string>

#include "foundation/NameTable.hpp"

namespace foundation {

struct ReadingProblem {
    enum class Reason {
        noAppGroup,
        noContainer,
        noFile,
        notRegularFile,
        unreadable,
        tooLarge,
        notJSON,
        notAnObject,
        missingMember,
        nullMember,
        wrongType,
        // Only writing meets these two.
        notEncodable,
        notWritten,
    };

    Reason reason = Reason::noFile;
    std::string message{};
    /// notJSON: the offset (from 0) of the byte at which the document stops being JSON; the
    /// document's length when it ends too early.
    std::optional<std::size_t> byte{};
    /// missingMember, nullMember, wrongType, notEncodable: the member's key.
    std::optional<std::string> member{};
    /// nullMember, wrongType: "number", "string", "boolean" or "number or null".
    std::optional<std::string> expected{};
    /// tooLarge: the file's size in bytes.
    std::optional<std::size_t> size{};

    friend bool operator==(const ReadingProblem&, const ReadingProblem&) = default;
};

inline constexpr NameTable<ReadingProblem::Reason, 13> readingProblemReasonNames{{
    {ReadingProblem::Reason::noAppGroup, "noAppGroup"},
    {ReadingProblem::Reason::noContainer, "noContainer"},
    {ReadingProblem::Reason::noFile, "noFile"},
    {ReadingProblem::Reason::notRegularFile, "notRegularFile"},
    {ReadingProblem::Reason::unreadable, "unreadable"},
    {ReadingProblem::Reason::tooLarge, "tooLarge"},
    {ReadingProblem::Reason::notJSON, "notJSON"},
    {ReadingProblem::Reason::notAnObject, "notAnObject"},
    {ReadingProblem::Reason::missingMember, "missingMember"},
    {ReadingProblem::Reason::nullMember, "nullMember"},
    {ReadingProblem::Reason::wrongType, "wrongType"},
    {ReadingProblem::Reason::notEncodable, "notEncodable"},
    {ReadingProblem::Reason::notWritten, "notWritten"},
}};

}  // namespace foundation
