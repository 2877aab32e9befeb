#include "engine/inject/injected.h"

#include "engine/inject/container.h"

namespace qf {

Application& Injectable::app() const { return m_container.app(); }

void* InjectedBase::Find(const std::type_info& type, bool required) const {
  auto found = m_user.container().Find(type, m_id, required);
  m_watch = std::move(found.watch);
  return m_object = found.object;
}

}  // namespace qf
