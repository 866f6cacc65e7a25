#pragma once

// Overloaded{[](const A &) {...}, [](const B &) {...}}: one callable of several lambdas, the usual
// partner of std::visit over a variant.
template<class... Cases> struct Overloaded : Cases...
{
    using Cases::operator()...;
};
// Spelled out: Clang before 17 does not deduce an aggregate's template arguments by itself.
template<class... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;
