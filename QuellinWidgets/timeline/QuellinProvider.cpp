#include "QuellinWidgets/timeline/QuellinProvider.hpp"

namespace {

constexpr double kStalenessOffset = 120;
constexpr double kReloadInterval = 900;

}  // namespace

QuellinEntry QuellinProvider::placeholder(
    const widgetkit::TimelineProviderContext& /*context*/) const {
    const foundation::Date date = foundation::Date::now();
    const QuellinWidgetSnapshot sample{foundation::Date::now(),
                                       "Spoofing",
                                       "paused",
                                       true,
                                       "2.40 km",
                                       "Walk",
                                       0.35,
                                       900.0,
                                       "system"};
    return QuellinEntry{date, sample};
}

void QuellinProvider::getSnapshot(const widgetkit::TimelineProviderContext& context,
                                  const std::function<void(QuellinEntry)>& completion) const {
    completion(context.isPreview ? placeholder(context) : entry());
}

void QuellinProvider::getTimeline(
    const widgetkit::TimelineProviderContext& /*context*/,
    const std::function<void(widgetkit::Timeline<QuellinEntry>)>& completion) const {
    const QuellinEntry current = entry();
    std::vector<QuellinEntry> entries{current};
    // A second entry at the moment the snapshot turns stale lets the host switch the wording
    // without asking again.
    const foundation::Date staleDate =
        current.snapshot.updatedAt.addingTimeInterval(kStalenessOffset);
    if (staleDate > current.date) entries.push_back(QuellinEntry{staleDate, current.snapshot});
    const auto policy =
        widgetkit::TimelineReloadPolicy::after(current.date.addingTimeInterval(kReloadInterval));
    completion(widgetkit::Timeline<QuellinEntry>(std::move(entries), policy));
}

QuellinEntry QuellinProvider::entry() {
    // The clock is read before the store, so the entry is never dated after the file it shows.
    const foundation::Date now = foundation::Date::now();
    return QuellinEntry{now, QuellinWidgetStore::read().value_or(QuellinWidgetSnapshot::empty())};
}
