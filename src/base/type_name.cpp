/*
 * Turns a type's runtime name into readable text without its namespaces.
 */
#include "base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "base/text.h"

namespace qf {

std::string TypeName(const std::type_info& type) {
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
  // This one starts with a parenthesis, so the lower-case test below would keep it.
  const std::string full = ReplaceAll(demangled ? demangled.get() : type.name(), "(anonymous namespace)::", "");

  // Namespaces are lower case and classes are not, so an enclosing class stays: "SpriteOverlay::ShowSignal".
  std::string name;
  for (std::size_t at = 0; at < full.size();) {
    const std::size_t end = std::min(full.find_first_of(":<>, ", at), full.size() - 1);
    const bool isNamespace = full[end] == ':' && full[at] >= 'a' && full[at] <= 'z';
    if (!isNamespace) name.append(full, at, end + 1 - at);
    // A namespace takes both its colons along: "qf::Signal<int>" drops "qf::", then keeps
    // "Signal<" and "int>".
    at = end + (isNamespace ? 2 : 1);
  }
  return name;
}

}  // namespace qf
