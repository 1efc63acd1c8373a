#pragma once
// A widget declaration without user-editable options: kind, provider and the rule that turns
// an entry into a view, plus the gallery name, description and families. Each setter returns
// a new configuration. Until `supportedFamilies` is set the widget is offered in every family;
// until `previews` is set, previews show no states of the widget's own.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuellinWidgets/platform/widgetkit/TimelineProvider.hpp"
#include "QuellinWidgets/platform/widgetkit/WidgetConfiguration.hpp"
#include "foundation/JSONEncoder.hpp"

namespace widgetkit {

/// One state of a widget's previews: an entry and the name people know it by.
template <TimelineEntry Entry>
struct PreviewEntry {
    std::string name;
    Entry entry;
};

template <TimelineProvider Provider>
class StaticConfiguration {
  public:
    using Entry = typename Provider::Entry;
    using Content = std::function<ui::View(const Entry&)>;
    /// Makes the preview entries, dated from the current clock, each time they are shown.
    using Previews = std::function<std::vector<PreviewEntry<Entry>>()>;

    /// `content` turns an entry into a view: any callable returning a type with `body()`.
    template <class ContentRule>
    StaticConfiguration(std::string kind, Provider provider, ContentRule content)
        : provider_(std::move(provider)),
          content_([content = std::move(content)](const Entry& entry) {
              return content(entry).body();
          }) {
        configuration_.kind = std::move(kind);
        configuration_.supportedFamilies = allFamilies();
    }

    [[nodiscard]] StaticConfiguration configurationDisplayName(ui::LocalizedStringKey name) const {
        StaticConfiguration copy = *this;
        copy.configuration_.displayName = std::move(name);
        return copy;
    }
    [[nodiscard]] StaticConfiguration description(ui::LocalizedStringKey text) const {
        StaticConfiguration copy = *this;
        copy.configuration_.description = std::move(text);
        return copy;
    }
    // Replaces the whole list rather than adding to it; an empty list is stored as given.
    [[nodiscard]] StaticConfiguration supportedFamilies(std::vector<WidgetFamily> families) const {
        StaticConfiguration copy = *this;
        copy.configuration_.supportedFamilies = std::move(families);
        return copy;
    }

    /// The states a preview of the widget shows, as the widget's own previews declare them:
    /// one entry for each state its layouts tell apart.
    [[nodiscard]] StaticConfiguration previews(Previews states) const {
        StaticConfiguration copy = *this;
        copy.previews_ = std::move(states);
        return copy;
    }

    [[nodiscard]] const std::string& kind() const { return configuration_.kind; }
    [[nodiscard]] const Provider& provider() const { return provider_; }

    /// The declaration as the host reads it.
    [[nodiscard]] WidgetConfiguration erased() const {
        WidgetConfiguration result = configuration_;
        auto provider = provider_;
        auto content = content_;
        auto wrap = [content](const Entry& entry) {
            return AnyTimelineEntry{
                entry.date,
                [content, entry] { return content(entry); },
                [entry]() -> std::optional<std::string> { return documentOf(entry); },
                [entry]() -> std::string { return captionOf(entry); },
            };
        };
        result.placeholder = [provider, wrap](const TimelineProviderContext& context) {
            AnyTimelineEntry entry = wrap(provider.placeholder(context));
            entry.isPlaceholder = true;
            return entry;
        };
        result.snapshot = [provider, wrap](const TimelineProviderContext& context) {
            std::optional<AnyTimelineEntry> answer;
            provider.getSnapshot(context, [&](Entry entry) { answer = wrap(entry); });
            return answer;
        };
        if (previews_) {
            result.previews = [states = previews_, wrap] {
                std::vector<AnyPreviewEntry> erased;
                for (const PreviewEntry<Entry>& state : states())
                    erased.push_back({state.name, wrap(state.entry)});
                return erased;
            };
        }
        result.timeline = [provider, wrap](const TimelineProviderContext& context) {
            std::optional<AnyTimeline> answer;
            provider.getTimeline(context, [&](Timeline<Entry> timeline) {
                AnyTimeline erased{{}, timeline.policy};
                for (const Entry& entry : timeline.entries) erased.entries.push_back(wrap(entry));
                answer = std::move(erased);
            });
            return answer;
        };
        return result;
    }

  private:
    static std::string captionOf(const Entry& entry) {
        if constexpr (requires {
                          { entry.previewCaption() } -> std::convertible_to<std::string>;
                      }) {
            return entry.previewCaption();
        } else {
            return {};
        }
    }

    static std::optional<std::string> documentOf(const Entry& entry) {
        if constexpr (requires(foundation::KeyedEncodingContainer & c) { entry.encode(c); }) {
            return foundation::JSONEncoder().encode(entry);
        } else {
            return std::nullopt;
        }
    }

    WidgetConfiguration configuration_;
    Provider provider_;
    Content content_;
    Previews previews_;
};

}  // namespace widgetkit
