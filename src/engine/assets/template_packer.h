#pragma once

#include <map>

#include "base/files.h"

namespace qf {

/// The source file of each template, by asset path.
using TemplateSources = std::map<std::string, Path>;

/// Copies each `<sources>/**/X.xml` to `<assets>/templates/**/x.template`, but those below `<sources>/root` to
/// `<assets>/**/x.template`, and removes the copies whose source is gone. Throws `Error`.
TemplateSources PackTemplates(const Path& sources, const Path& assets);

}  // namespace qf
