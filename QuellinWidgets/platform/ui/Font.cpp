#include "QuellinWidgets/platform/ui/Font.hpp"

namespace ui {

const char* textStyleName(Font::TextStyle style) {
    switch (style) {
        case Font::TextStyle::largeTitle: return "largeTitle";
        case Font::TextStyle::title: return "title";
        case Font::TextStyle::headline: return "headline";
        case Font::TextStyle::body: return "body";
        case Font::TextStyle::callout: return "callout";
        case Font::TextStyle::subheadline: return "subheadline";
        case Font::TextStyle::footnote: return "footnote";
        case Font::TextStyle::caption: return "caption";
        case Font::TextStyle::caption2: return "caption2";
    }
    return "body";
}

const char* weightName(Font::Weight weight) {
    switch (weight) {
        case Font::Weight::ultraLight: return "ultraLight";
        case Font::Weight::thin: return "thin";
        case Font::Weight::light: return "light";
        case Font::Weight::regular: return "regular";
        case Font::Weight::medium: return "medium";
        case Font::Weight::semibold: return "semibold";
        case Font::Weight::bold: return "bold";
        case Font::Weight::heavy: return "heavy";
        case Font::Weight::black: return "black";
    }
    return "regular";
}

// The platform's sizes at the default text size ("Large").
TextStyleMetrics metrics(Font::TextStyle style) {
    using W = Font::Weight;
    switch (style) {
        case Font::TextStyle::largeTitle: return {34, 41, W::regular};
        case Font::TextStyle::title: return {28, 34, W::regular};
        case Font::TextStyle::headline: return {17, 22, W::semibold};
        case Font::TextStyle::body: return {17, 22, W::regular};
        case Font::TextStyle::callout: return {16, 21, W::regular};
        case Font::TextStyle::subheadline: return {15, 20, W::regular};
        case Font::TextStyle::footnote: return {13, 18, W::regular};
        case Font::TextStyle::caption: return {12, 16, W::regular};
        case Font::TextStyle::caption2: return {11, 13, W::regular};
    }
    return {17, 22, W::regular};
}

}  // namespace ui
