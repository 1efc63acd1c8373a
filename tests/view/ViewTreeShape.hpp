#pragma once
// A compact one-line picture of a view tree for assertions: each element as its type with its
// shown content, children in brackets. Texts read as they would without string tables, so a
// test states the whole layout in one line: `VStack[Text"Quellin",Spacer,Image"map"]`.

#include <string>

#include "QuellinWidgets/platform/ui/TextResolver.hpp"
#include "QuellinWidgets/platform/ui/View.hpp"

namespace testing_support {

inline std::string shownText(const ui::TextContent& content) {
    if (const auto* key = std::get_if<ui::LocalizedStringKey>(&content)) {
        return ui::formatWithStrings(key->key(), key->arguments()).value_or(key->key());
    }
    if (const auto* verbatim = std::get_if<ui::Verbatim>(&content)) return verbatim->text;
    return "<time " +
           std::to_string(std::get<ui::DateText>(content).date.timeIntervalSinceReferenceDate) +
           ">";
}

inline std::string shape(const ui::View& view) {
    std::string result = ui::elementTypeName(view.element());
    if (const auto* text = std::get_if<ui::TextElement>(&view.element())) {
        result += "\"" + shownText(text->content) + "\"";
    } else if (const auto* image = std::get_if<ui::ImageElement>(&view.element())) {
        result += "\"" + image->systemName + "\"";
    } else if (const auto* label = std::get_if<ui::LabelElement>(&view.element())) {
        result += "\"" + shownText(label->title) + "\"/" + label->systemImage;
    } else if (const auto* link = std::get_if<ui::LinkElement>(&view.element())) {
        result += "<" + link->destination.absoluteString() + ">";
    } else if (const auto* spacer = std::get_if<ui::SpacerElement>(&view.element())) {
        if (spacer->minLength)
            result += "(" + std::to_string(static_cast<int>(*spacer->minLength)) + ")";
    }
    if (!view.children().empty()) {
        result += "[";
        for (std::size_t i = 0; i < view.children().size(); ++i) {
            if (i > 0) result += ",";
            result += shape(view.children()[i]);
        }
        result += "]";
    }
    return result;
}

}  // namespace testing_support
