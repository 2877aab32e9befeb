/*
 * Keeps the node tree, swaps the scene's content and drives component callbacks. Requests are
 * queued and carried out later: Load and LoadAsync only record what ApplyPendingLoad will do,
 * StartLater feeds StartComponents, and DestroyLater feeds FreeDestroyed. The queues hold handles,
 * so an entry freed before its turn reads as null and is skipped. Most callbacks run contained,
 * one by one.
 */
#include "engine/scene/scenes.h"

#include "base/log.h"
#include "engine/application.h"
#include "engine/inject/container.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace qf {
namespace {

void CollectComponents(const Node& node, std::vector<Component*>& components) {
  components.insert(components.end(), node.components().begin(), node.components().end());
  for (const Node* child : node.children()) CollectComponents(*child, components);
}

}  // namespace

Scenes::Scenes(Application& app) : m_app(app), m_root(std::make_unique<Node>(app, "")) {
  // Activity depends on the ancestors, and the root has none to take it from.
  m_root->m_active = true;
  // Attached by hand: adding a child calls back into the application, which does not hold this object yet.
  m_scene = m_root->m_children.emplace_back(new Node(app, "Scene"));
  m_scene->m_parent = m_root.get();
  m_scene->m_active = true;
}

Scenes::~Scenes() = default;

void Scenes::Define(std::string name, std::string templateName, InstallFunction install) {
  m_definitions[std::move(name)] = {std::move(templateName), std::move(install)};
}

// An unknown name throws here, not when the load is applied. A newer request replaces a pending
// one, whose progress jumps to 1 without m_completed being emitted.
std::shared_ptr<SceneLoad> Scenes::Load(std::string name, InstallFunction extraBindings) {
  if (!m_definitions.contains(name)) throw Error("There is no scene named " + name);
  if (m_pending) m_pending->m_progress = 1;
  m_pending = std::make_shared<SceneLoad>();
  m_pending->m_name = std::move(name);
  m_pending->m_extraBindings = std::move(extraBindings);
  return m_pending;
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string name, InstallFunction extraBindings) {
  auto load = Load(std::move(name), std::move(extraBindings));
  load->m_async = true;
  return load;
}

Container& Scenes::container() const { return m_container ? *m_container : m_app.container(); }

void Scenes::ApplyPendingLoad() {
  if (!m_pending) return;
  // An async load takes two calls. The first only asks for the template and sets progress to 0.9;
  // with the flag now cleared, the second makes the switch.
  if (std::exchange(m_pending->m_async, false)) {
    RunContained([this] { (void)Template::Named(m_app, m_definitions.at(m_pending->m_name).templateName); });
    m_pending->m_progress = 0.9f;
    return;
  }

  RunContained([this] { m_changing.Emit(); });
  // Taken after m_changing, so a load requested by a handler replaces this one. Cleared before
  // SetUp, so a load requested there waits for the next call.
  const auto load = std::exchange(m_pending, nullptr);
  Unload(true);
  m_currentName = load->m_name;
  try {
    SetUp(*load);
    m_loaded.Emit(m_currentName);
  } catch (const std::exception& exception) {
    LogException(exception);
    // A failed load still reaches progress 1 and emits m_completed; only m_error tells it apart.
    // The half-built scene is removed, but m_currentName keeps its name.
    load->m_error = exception.what();
    Unload(true);
  }
  load->m_extraBindings = nullptr;
  load->m_progress = 1;
  load->m_completed.Emit();
}

void Scenes::SetUp(const SceneLoad& load) {
  const Definition& definition = m_definitions.at(load.m_name);
  m_scene->SetName(load.m_name);
  m_container = std::make_unique<Container>(m_app, &m_app.container());
  if (load.m_extraBindings) load.m_extraBindings(*m_container);
  if (definition.install) definition.install(*m_container);

  // The content stays inactive until every installer has added its bindings and the non-lazy
  // services exist, because switching it on creates components that may ask for them. Search::All
  // also finds installers on nodes that are switched off.
  Node& content = Template::Named(m_app, definition.templateName)->InstantiateInactive(*m_scene);
  for (Installer* installer : content.FindAllInChildren<Installer>(Search::All)) {
    installer->InstallBindings(*m_container);
  }
  m_container->CreateNonLazy();
  content.SetActive(true);
  m_container->Initialize();
}

void Scenes::Unload(bool keepSurvivors) {
  // Services are disposed while the nodes that they refer to still exist, and outlive the nodes that use them.
  if (m_container) m_container->Dispose();
  for (Node* node : m_root->children()) {
    if (node != m_scene && !(keepSurvivors && node->m_keptAcrossScenes)) node->Destroy();
  }
  // Destruction callbacks may add children to the scene, so this repeats until none are left. It
  // runs at least once, which also frees the top-level nodes marked above.
  do {
    m_scene->DestroyChildren();
    FreeDestroyed();
  } while (!m_scene->children().empty());
  // The scene node itself is reused, so its lifetime is ended by hand. Sweep then frees the
  // routines that lost their owners while the container still exists.
  m_scene->lifetime().End();
  m_app.routines().Sweep();
  if (m_container) m_container->Close();
  m_container.reset();
}

void Scenes::StartComponents() {
  while (!m_toStart.empty()) {
    // OnStart may queue further components; they gather in the emptied list and get their turn in
    // the next round.
    for (const Handle<Component>& component : std::exchange(m_toStart, {})) {
      // The order of the tests matters: a component that is not running keeps m_started false and
      // can be queued again.
      if (!component || !component->m_running || std::exchange(component->m_started, true)) continue;
      for (auto* list : {&m_onFixedStep, &m_onFrame, &m_onLateFrame}) list->push_back(component);
      RunContained([&] { component->OnStart(); });
    }
  }
}

void Scenes::FixedStep() { CallEach(m_onFixedStep, &Component::m_wantsFixedStep, &Component::OnFixedStep); }
void Scenes::Frame() { CallEach(m_onFrame, &Component::m_wantsFrame, &Component::OnFrame); }
void Scenes::LateFrame() { CallEach(m_onLateFrame, &Component::m_wantsLateFrame, &Component::OnLateFrame); }

// Only StartComponents adds to these lists, so no callback can disturb the walk.
void Scenes::CallEach(std::vector<Handle<Component>>& list, bool Component::*wanted, void (Component::*callback)()) {
  std::erase_if(list, [wanted](const Handle<Component>& component) { return !component || !(*component.*wanted); });
  for (const Handle<Component>& component : list) {
    // A component that is not running keeps its place in the list and is only passed over.
    if (component->m_running) RunContained([&] { (*component.*callback)(); });
  }
}

void Scenes::FreeDestroyed() {
  while (!m_destroyedNodes.empty() || !m_destroyedComponents.empty()) {
    const auto nodes = std::exchange(m_destroyedNodes, {});
    const auto components = std::exchange(m_destroyedComponents, {});

    std::vector<Component*> going;
    for (const auto& component : components) {
      if (component) going.push_back(component.get());
    }
    for (const auto& node : nodes) {
      if (node) CollectComponents(*node, going);
    }
    // All are notified before the first is freed, so the callbacks can still reach one another.
    // Whatever they destroy is handled by another round of the outer loop.
    for (Component* component : going) component->NotifyDestroyed();

    for (const auto& handle : components) {
      // Takes ownership from the node's list. The entry is erased below before the component is
      // deleted at the end of this pass.
      const std::unique_ptr<Component> component(handle.get());
      if (!component) continue;
      component->EndLifetimes();
      std::erase(component->node().m_components, component.get());
      component->node().InvalidateLayout();
    }
    for (const auto& node : nodes) {
      // If a parent and its child are both queued, deleting the parent first leaves the child's
      // handle null. A node without a parent is not owned by the tree and is left alone.
      if (!node || !node->parent()) continue;
      node->Detach();
      delete node.get();
    }
  }
}

void Scenes::Pause(bool paused) {
  CallActive([paused](Component& component) { component.OnPause(paused); });
}

void Scenes::Quit() { CallActive(&Component::OnQuit); }

void Scenes::CallActive(const std::function<void(Component&)>& callback) {
  for (Component* component : m_root->FindAllInChildren<Component>()) {
    if (component->m_created) RunContained([&] { callback(*component); });
  }
}

void Scenes::Shutdown() {
  Unload(false);
  // Comes after Unload, to drop a load requested while the scene was being taken down.
  m_pending = nullptr;
}

void Scenes::StartLater(Component& component) { m_toStart.emplace_back(component); }
void Scenes::DestroyLater(Component& component) { m_destroyedComponents.emplace_back(component); }
void Scenes::DestroyLater(Node& node) { m_destroyedNodes.emplace_back(node); }

}  // namespace qf
