/*
 * Keeps at most one registered instance through a static pointer that the constructor sets and the
 * destructor clears, so getInstance also finds an instance that was built directly. The date
 * comparison and the version text depend on none of the instance's fields.
 */
#include "app/shell/ModelLocator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/shell/Config.h"

namespace tessaland {

ModelLocator* ModelLocator::current = nullptr;
std::unique_ptr<ModelLocator> ModelLocator::owned;

ModelLocator& ModelLocator::getInstance() {
  if (current == nullptr) owned = std::make_unique<ModelLocator>();
  return *current;
}

void ModelLocator::resetInstanceForTests() {
  owned.reset();
  current = nullptr;
}

ModelLocator::ModelLocator() {
  if (current != nullptr) throw std::logic_error(SECOND_INSTANCE_MESSAGE);
  current = this;
}

ModelLocator::~ModelLocator() {
  if (current == this) current = nullptr;
}

std::string ModelLocator::clientVersionOf(const std::string& versionLabel) {
  std::string out = versionLabel;
  out.erase(std::remove(out.begin(), out.end(), '.'), out.end());
  return out;
}

std::string ModelLocator::getClientVersion() const { return clientVersionOf(Config::current().versionLabel); }

int ModelLocator::dateCompare(const Date& a, const Date& b) {
  if (!a && !b) return 0;
  if (!a) return 1;
  if (!b) return -1;
  // NaN fails both comparisons, so an invalid date falls through to the checks below: NaN against
  // 5 gives 1. The full order is valid, invalid, missing.
  if (*a < *b) return -1;
  if (*a > *b) return 1;
  // Neither earlier nor later: equal, or at least one of them invalid.
  const bool aInvalid = std::isnan(*a);
  const bool bInvalid = std::isnan(*b);
  if (aInvalid && bInvalid) return 0;
  if (aInvalid) return 1;
  if (bInvalid) return -1;
  return 0;
}

}  // namespace tessaland
