#include "contract/Answer.hpp"

namespace contract {

std::optional<std::string> urlAt(const std::vector<LinkRegion>& links,
                                 const std::optional<std::string>& widgetURL, double x, double y) {
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        if (link->frame.contains(x, y)) return link->url;
    }
    return widgetURL;
}

std::optional<std::string> AnsweredPicture::urlAt(double x, double y) const {
    return contract::urlAt(links, widgetURL, x, y);
}

const AnsweredPicture* AnsweredEntry::picture(WidgetFamily family, ColorScheme scheme) const {
    for (const AnsweredPicture& candidate : pictures) {
        if (candidate.family == family && candidate.scheme == scheme) return &candidate;
    }
    return nullptr;
}

}  // namespace contract
