#pragma once
// What makes a type one of the host's events, and the lists that gather them: each event is a
// plain struct with its name in the JSON line, its fields (in the order the README's tables
// give) and its sentence for people, declared together; each header of events ends with the
// group of the events it declares, and `HostEventBody` joins the groups. Compile-time only.

#include <concepts>
#include <string>
#include <string_view>
#include <variant>

#include "host/events/EventLine.hpp"

namespace host::events {

// Checked through member pointers: the fields' type is only declared here, and a call
// would need it whole.
template <typename Event>
concept HostEventKind = std::default_initializable<Event> && requires {
    { Event::name } -> std::convertible_to<std::string_view>;
    static_cast<EventFields (Event::*)() const>(&Event::fields);
    static_cast<std::string (Event::*)() const>(&Event::sentence);
};

template <HostEventKind... Events>
struct EventGroup {};

template <typename... Groups>
struct JoinedEventGroups;

template <typename... First, typename... Second, typename... Rest>
struct JoinedEventGroups<EventGroup<First...>, EventGroup<Second...>, Rest...>
    : JoinedEventGroups<EventGroup<First..., Second...>, Rest...> {};

template <typename... Events>
struct JoinedEventGroups<EventGroup<Events...>> {
    using Variant = std::variant<Events...>;
};

}  // namespace host::events
