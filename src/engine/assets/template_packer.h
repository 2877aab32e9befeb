#pragma once

#include "base/files.h"

namespace qf {

/// Copies each `<sources>/**/X.xml` to `<assets>/templates/**/x.template`, and removes the copies whose source is
/// gone. Answers how many there are. Throws `Error`.
int PackTemplates(const Path& sources, const Path& assets);

}  // namespace qf
