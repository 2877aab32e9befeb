#pragma once

#include <string>
#include <vector>

#include "base/error.h"

namespace qf {

class Assets;

struct SourcePlace {
  std::string file;
  int line = 0;
};

/// Says "<file>:<line>: <cause>".
class TemplateError : public Error {
 public:
  TemplateError(const SourcePlace& place, std::string_view cause);
};

/// An element of a template. Every use of a piece or a style is a scope of its own, which keeps its ids apart.
struct MarkupElement {
  struct Attribute {
    std::string name;
    std::string value;
    int scope = 0;
  };

  std::string tag;
  SourcePlace place;
  std::vector<Attribute> attributes;
  /// The root of a piece may have one id inside the piece and another where it is used.
  std::vector<Attribute> ids;
  std::vector<MarkupElement> children;
  int scope = 0;

  /// Components have capitals, as their classes do; nodes do not.
  [[nodiscard]] bool isComponent() const { return tag.front() >= 'A' && tag.front() <= 'Z'; }
  [[nodiscard]] const std::string* Find(std::string_view name) const;
};

/// Reads a template with every `use`, style, parameter and slot worked in (see docs/engine.md).
/// Throws `TemplateError`.
[[nodiscard]] MarkupElement ReadMarkup(Assets& assets, const std::string& path);

}  // namespace qf
