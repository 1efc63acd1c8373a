#pragma once
// A visitor made of several lambdas, one per alternative of a variant:
// `std::visit(Overloaded{[](const A&) {...}, [](const B&) {...}}, value)`.

namespace foundation {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers without aggregate deduction of class templates (clang 14).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace foundation
