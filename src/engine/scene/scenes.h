#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/scene/handle.h"
#include "engine/scene/node.h"

namespace qf {

class Container;

using InstallFunction = std::function<void(Container&)>;

/// A scene change that was asked for. A routine can await it.
class SceneLoad {
 public:
  /// 0.9 once the template is read and only the change itself is left; then 1.
  [[nodiscard]] float progress() const { return m_progress; }
  /// Also when it failed, or gave way to a later load.
  [[nodiscard]] bool isDone() const { return m_progress == 1; }
  /// Why the scene could not be set up. The old scene is gone all the same, and the new one is empty.
  [[nodiscard]] const std::string& error() const { return m_error; }

  [[nodiscard]] const Signal<>& completed() const { return m_completed; }

 private:
  friend class Scenes;

  std::string m_name;
  InstallFunction m_extraBindings;
  bool m_async = false;
  float m_progress = 0;
  std::string m_error;
  Signal<> m_completed;
};

/// Owns the tree of nodes, calls its components, and changes scenes between frames.
///
/// A change destroys the old scene's nodes and then its container. The new container gets the extra bindings, the
/// scene's own, and those of its `Installer` components; then its components are created, and it is initialised.
class Scenes {
 public:
  explicit Scenes(Application& app);
  ~Scenes();

  void Define(std::string name, std::string templateName, InstallFunction install = nullptr);

  /// Changes before the next frame. Of several loads asked for at once, the last one holds.
  std::shared_ptr<SceneLoad> Load(std::string name, InstallFunction extraBindings = nullptr);
  /// As `Load`, but the template is read in one frame and the scene changed in the next.
  std::shared_ptr<SceneLoad> LoadAsync(std::string name, InstallFunction extraBindings = nullptr);

  /// Empty before the first load.
  [[nodiscard]] const std::string& currentName() const { return m_currentName; }
  [[nodiscard]] bool isLoading() const { return m_pending != nullptr; }
  /// Above the scene and above what is kept across scenes.
  [[nodiscard]] Node& root() const { return *m_root; }
  /// The current scene's top node, and the parent for whatever has no other.
  [[nodiscard]] Node& scene() const { return *m_scene; }
  [[nodiscard]] Container& container() const;

  /// The first such component anywhere.
  template <class T>
  [[nodiscard]] T* Find(Search search = Search::Active) const {
    return m_root->FindInChildren<T>(search);
  }

  /// Grows whenever a running component or an active node comes, goes or changes its place in the tree.
  [[nodiscard]] std::uint64_t structureVersion() const { return m_structureVersion; }
  void NoteStructureChange() { ++m_structureVersion; }

  /// Before a change, while the old scene is still whole. Not when the application ends.
  [[nodiscard]] const Signal<>& changing() const { return m_changing; }
  /// After a scene's objects are created, and before they start.
  [[nodiscard]] const Signal<const std::string&>& loaded() const { return m_loaded; }

  // The application's part of a frame.
  void ApplyPendingLoad();
  void StartComponents();
  void FixedStep();
  void Frame();
  void LateFrame();
  void FreeDestroyed();
  void Pause(bool paused);
  void Quit();
  /// Destroys every node and the scene's container.
  void Shutdown();

 private:
  friend class Component;
  friend class Node;

  struct Definition {
    std::string templateName;
    InstallFunction install;
  };

  void StartLater(Component& component);
  void DestroyLater(Component& component);
  void DestroyLater(Node& node);
  void Unload(bool keepSurvivors);
  void SetUp(const SceneLoad& load);
  void CallEach(std::vector<Handle<Component>>& list, bool Component::*wanted, void (Component::*callback)());
  void CallActive(const std::function<void(Component&)>& callback);

  Application& m_app;
  std::map<std::string, Definition> m_definitions;
  std::string m_currentName;
  std::shared_ptr<SceneLoad> m_pending;
  std::uint64_t m_structureVersion = 1;
  std::unique_ptr<Container> m_container;
  std::unique_ptr<Node> m_root;
  Node* m_scene = nullptr;
  std::vector<Handle<Component>> m_toStart;
  std::vector<Handle<Component>> m_onFixedStep;
  std::vector<Handle<Component>> m_onFrame;
  std::vector<Handle<Component>> m_onLateFrame;
  std::vector<Handle<Component>> m_destroyedComponents;
  std::vector<Handle<Node>> m_destroyedNodes;
  Signal<> m_changing;
  Signal<const std::string&> m_loaded;
};

}  // namespace qf
