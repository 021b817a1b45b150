/*
 * Turns a column's stored text into the type asked for; NULL gives an empty string or zero, and an
 * index past the row throws std::out_of_range.
 */
#include "server/Database.h"

#include <cstdlib>

namespace cps {

const std::string& DbRow::text(std::size_t i) const {
  static const std::string empty;
  const auto& c = cols.at(i);
  return c ? *c : empty;
}

std::int64_t DbRow::integer(std::size_t i) const {
  const auto& c = cols.at(i);
  return c ? std::strtoll(c->c_str(), nullptr, 10) : 0;
}

double DbRow::number(std::size_t i) const {
  const auto& c = cols.at(i);
  return c ? std::strtod(c->c_str(), nullptr) : 0.0;
}

}  // namespace cps
