#include "engine/inject/container.h"

#include <algorithm>

#include "base/format.h"
#include "base/type_name.h"

namespace qf {

Container::Container(Application& app, Container* parent) : m_app(app), m_parent(parent) {}

Container::~Container() { Close(); }

void Container::Close() {
  Dispose();
  m_closing = true;
  for (auto entry = m_inCreationOrder.rbegin(); entry != m_inCreationOrder.rend(); ++entry) {
    (*entry)->lifetime.End();
    (*entry)->instance.reset();
  }
}

void Container::CreateNonLazy() {
  for (const auto& entry : m_entries) {
    const bool replaced = m_keys.at({entry->type, entry->id}).entry != entry.get();
    if (!replaced && (entry->nonLazy || entry->asInitializable || entry->asTickable || entry->asDisposable)) {
      m_inExecutionOrder.push_back(entry.get());
    }
  }
  std::ranges::stable_sort(m_inExecutionOrder, {}, &Entry::order);
  for (Entry* entry : m_inExecutionOrder) InstanceOf(*entry);
}

void Container::Initialize() {
  for (const Entry* entry : m_inExecutionOrder) {
    void* instance = entry->instance.get();
    if (entry->asInitializable) {
      RunContained([&] { static_cast<IInitializable*>(entry->asInitializable(instance))->Initialize(); });
    }
    if (entry->asTickable) m_tickables.push_back(static_cast<ITickable*>(entry->asTickable(instance)));
  }
}

void Container::Tick() {
  for (ITickable* tickable : m_tickables) RunContained([tickable] { tickable->Tick(); });
}

void Container::Dispose() {
  m_tickables.clear();
  for (auto entries = std::exchange(m_inExecutionOrder, {}); !entries.empty(); entries.pop_back()) {
    const Entry& entry = *entries.back();
    if (!entry.asDisposable || !entry.instance) continue;
    RunContained([&] { static_cast<IDisposable*>(entry.asDisposable(entry.instance.get()))->Dispose(); });
  }
}

Container::Entry& Container::AddEntry(const std::type_info& type, std::string id, Factory factory) {
  return *m_entries.emplace_back(new Entry{type, std::move(id), std::move(factory)});
}

void Container::AddKey(Entry& entry, const std::type_info& type, CastFunction cast) {
  m_keys.insert_or_assign({type, entry.id}, Key{&entry, cast});
}

Container::Found Container::Find(const std::type_info& type, std::string_view id, bool required) {
  if (const auto found = m_keys.find({type, id}); found != m_keys.end()) {
    const auto [entry, cast] = found->second;
    if (entry->instance || !m_closing) return {cast(InstanceOf(*entry)), entry->lifetime.watch()};
  }
  if (m_parent) return m_parent->Find(type, id, required);
  if (!required) return {};
  throw Error(Format(id.empty() ? "{0} is not bound" : "{0} is not bound with the id '{1}'", TypeName(type), id));
}

void* Container::InstanceOf(Entry& entry) {
  if (entry.instance) return entry.instance.get();
  if (entry.constructing) throw Error(TypeName(entry.type) + " is needed by its own constructor");

  entry.constructing = true;
  const Subscription unmark([&entry] { entry.constructing = false; });
  entry.instance = entry.factory(*this);
  m_inCreationOrder.push_back(&entry);
  return entry.instance.get();
}

}  // namespace qf
