#include "tree/newest_time.hpp"

#include <unordered_map>

namespace voziv {

namespace {

// Only inputs with times fill it; the plain chart pays nothing for it.
std::unordered_map<const Node*, std::int64_t> newest;

}  // namespace

void noteNewestTime(const Node* node, std::int64_t when) {
    auto [at, added] = newest.emplace(node, when);
    if (!added && when > at->second) at->second = when;
}

bool newestTimeOf(const Node* node, std::int64_t& when) {
    const auto found = newest.find(node);
    if (found == newest.end()) return false;
    when = found->second;
    return true;
}

void forgetNewestTimes() {
    newest.clear();
}

}  // namespace voziv
