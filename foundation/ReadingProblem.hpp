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

/// Why a read or a write of the base services failed.
struct ReadingProblem {
    /// What went wrong, by the names `readingProblemReasonNames` gives them.
    enum class Reason {
        noAppGroup,      ///< the Info dictionary names no usable app group
        noContainer,     ///< the app group has no shared container
        noFile,          ///< there is no file
        notRegularFile,  ///< a folder, FIFO, device or socket is where the file should be
        unreadable,      ///< the file cannot be read (permissions, an I/O error)
        tooLarge,        ///< the file holds more bytes than are read
        notJSON,         ///< the document is not valid JSON
        notAnObject,     ///< the document's top level is not an object
        missingMember,   ///< a required member is missing
        nullMember,      ///< a required member is null
        wrongType,       ///< a member has the wrong JSON type
        notEncodable,    ///< writing: a value has no JSON form (NaN, infinite, not UTF-8)
        notWritten,      ///< writing: the file could not be replaced; it is unchanged
    };

    /// What went wrong.
    Reason reason = Reason::noFile;
    /// One line for people, naming the file, the member or the value.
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

    /// Equal when every field is.
    friend bool operator==(const ReadingProblem&, const ReadingProblem&) = default;
};

/// The names of the reasons, as documents and messages for machines give them.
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
