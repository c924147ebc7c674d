/*
 * Maps names to view classes, and find returns its own copy of the entry, which outlives a later
 * replacement or removal of that entry.
 */
#include "app/shell/ScreenRegistry.h"

#include <utility>

namespace tessaland {

void ScreenRegistry::add(const std::string& name, ViewClass view) { screens_.insert_or_assign(name, std::move(view)); }

void ScreenRegistry::remove(const std::string& name) { screens_.erase(name); }

std::optional<ViewClass> ScreenRegistry::find(const std::string& name) const {
  const auto it = screens_.find(name);
  if (it == screens_.end()) return std::nullopt;
  return it->second;
}

}  // namespace tessaland
