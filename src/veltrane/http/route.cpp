#include "veltrane/http/route.h"

#include "base/text.h"
#include "engine/net/url.h"

namespace qf::veltrane {

std::string EncodeValue(FormatArg value) {
  const std::string text = ToText(value);
  // As a segment of their own, dots would lead to another resource.
  if (text == "." || text == "..") return ReplaceAll(text, ".", "%2E");
  return ReplaceAll(PercentEncode(text), "%2A", "*");
}

void Route::AddQuery(std::string_view name, FormatArg value) {
  endPoint += Format("{0}{1}={2}", Contains(endPoint, "?") ? "&" : "?", name, EncodeValue(value));
}

}  // namespace qf::veltrane
