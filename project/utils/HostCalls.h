#pragma once
// Calls through a host's callback that the program may not have bound (a
// tool or a test without windows): a notice or refresh without a binding
// does nothing, a question without one gets the cautious answer the
// caller names. The defaults of the hosts stay empty, so that the callback
// check of the build lists what the program leaves unbound.
#include <functional>
#include <utility>

template <class R, class... P, class... A>
void HostNotify(const std::function<R(P...)>& Callback, A&&... Args) {
  if (Callback) Callback(std::forward<A>(Args)...);
}

template <class R, class... P, class... A>
R HostAnswer(const std::function<R(P...)>& Callback, R Unbound, A&&... Args) {
  return Callback ? Callback(std::forward<A>(Args)...) : Unbound;
}
