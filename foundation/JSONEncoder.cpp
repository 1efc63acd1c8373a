#include "foundation/JSONEncoder.hpp"

#include <cmath>
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>

#include "foundation/DiagnosticReporter.hpp"
#include "foundation/WholeNumber.hpp"

namespace foundation {
namespace {

using ordered_json = nlohmann::ordered_json;

ordered_json numberValue(double value) {
    // Written without a fraction: 787500000.0 as `787500000`, as the platform writes it.
    if (const std::optional<std::int64_t> whole = exactWholeNumber(value)) return *whole;
    return value;  // nlohmann writes the shortest text that reads back to the same double
}

/// Tells an open diagnostic recorder that the member under `key` has no JSON form.
void reportNotEncodable(std::string_view key, const char* what) {
    if (!DiagnosticReporter::isRecording()) return;
    ReadingProblem problem{ReadingProblem::Reason::notEncodable,
                           "the member \"" + std::string(key) + "\" is " + what +
                               ", which a JSON document cannot hold"};
    problem.member = std::string(key);
    DiagnosticReporter::report(std::move(problem));
}

/// The key of the first text member that is not UTF-8, nested objects' members written as
/// "outer.inner"; nothing when every text is.
std::optional<std::string> memberThatIsNotUTF8(const ordered_json& node) {
    for (const auto& [key, value] : node.items()) {
        if (value.is_object()) {
            if (std::optional<std::string> inner = memberThatIsNotUTF8(value))
                return key + "." + *inner;
        } else if (value.is_string()) {
            try {
                (void)value.dump(-1, ' ', false, ordered_json::error_handler_t::strict);
            } catch (const ordered_json::exception&) {
                return key;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

/// One object node of the document being built, and the state every container of the same
/// document shares: the failure flag and the storage of the nested containers.
class KeyedEncodingContainer::Storage {
  public:
    struct Document {
        ordered_json root = ordered_json::object();
        bool failed = false;
        // A deque keeps the address of each nested Storage stable while more are added.
        std::deque<Storage> nested;
    };

    /// The root storage, owning its document.
    Storage()
        : owned_(std::make_unique<Document>()), node_(&owned_->root), document_(owned_.get()) {}
    /// A nested storage for `node`, inside `document`.
    Storage(ordered_json& node, Document& document) : node_(&node), document_(&document) {}

    [[nodiscard]] ordered_json& node() { return *node_; }
    [[nodiscard]] Document& document() { return *document_; }
    void fail() { document_->failed = true; }

  private:
    std::unique_ptr<Document> owned_;
    // A nested node is only written while its parent is left alone (the nested value is
    // encoded completely before the parent's next member), so the parent's member storage
    // cannot move under this pointer while it is in use.
    ordered_json* node_;
    Document* document_;
};

void KeyedEncodingContainer::encode(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        storage_->fail();  // NaN and the infinities have no JSON form
        reportNotEncodable(key, std::isnan(value) ? "NaN" : "infinite");
        return;
    }
    try {
        storage_->node()[std::string(key)] = numberValue(value);
    } catch (...) {
        storage_->fail();
    }
}

void KeyedEncodingContainer::encode(std::string_view key, std::string_view value) {
    try {
        // Invalid UTF-8 is caught when the document is written out.
        storage_->node()[std::string(key)] = std::string(value);
    } catch (...) {
        storage_->fail();
    }
}

void KeyedEncodingContainer::encode(std::string_view key, bool value) {
    try {
        storage_->node()[std::string(key)] = value;
    } catch (...) {
        storage_->fail();
    }
}

KeyedEncodingContainer KeyedEncodingContainer::nestedContainer(std::string_view key) {
    Storage::Document& document = storage_->document();
    try {
        ordered_json& child = storage_->node()[std::string(key)];
        child = ordered_json::object();
        return KeyedEncodingContainer(document.nested.emplace_back(child, document));
    } catch (...) {
        // The document has failed and is never written out, so the nested members may as
        // well land in this container.
        storage_->fail();
        return *this;
    }
}

JSONEncoder::Document::Document() : storage_(std::make_unique<KeyedEncodingContainer::Storage>()) {}

JSONEncoder::Document::~Document() = default;

KeyedEncodingContainer JSONEncoder::Document::root() {
    return KeyedEncodingContainer(*storage_);
}

std::optional<std::string> JSONEncoder::Document::finish() {
    if (storage_->document().failed) return std::nullopt;
    try {
        // Compact, and strict: text that is not UTF-8 throws instead of being replaced.
        return storage_->document().root.dump(-1, ' ', false,
                                              nlohmann::ordered_json::error_handler_t::strict);
    } catch (const ordered_json::exception&) {
        if (DiagnosticReporter::isRecording()) {
            if (std::optional<std::string> member = memberThatIsNotUTF8(storage_->document().root))
                reportNotEncodable(*member, "not UTF-8 text");
        }
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace foundation
