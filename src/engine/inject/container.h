#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "base/lifetime.h"

namespace qf {

class Application;

// A bound class that implements any of these three is made with its container, not on first use.

class IInitializable {
 public:
  virtual ~IInitializable() = default;
  /// After the scene's objects are created and before they start.
  virtual void Initialize() = 0;
};

class ITickable {
 public:
  virtual ~ITickable() = default;
  /// Every frame, before the components.
  virtual void Tick() = 0;
};

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  /// When the container ends, while all that it holds still exists.
  virtual void Dispose() = 0;
};

/// Holds one instance for each bound type. The application has one, and each scene another that falls back on it.
///
///     container.Bind<StoreManager>().As<IStoreManager>();
///     container.Resolve<IStoreManager>().Open();
class Container {
  struct Entry;

 public:
  /// Refines the binding just made. A class is always bound under its own type too.
  template <class T>
  class Binding {
   public:
    template <class... Interfaces>
    Binding& As() {
      (m_container.AddKey(m_entry, typeid(Interfaces), &Cast<T, Interfaces>), ...);
      return *this;
    }
    /// Made with the container instead of on first use.
    Binding& NonLazy() {
      m_entry.nonLazy = true;
      return *this;
    }
    /// Lower is initialised and ticked earlier, and disposed later. Equals keep the order of binding.
    Binding& ExecutionOrder(int order) {
      m_entry.order = order;
      return *this;
    }

   private:
    friend class Container;
    Binding(Container& container, Entry& entry) : m_container(container), m_entry(entry) { As<T>(); }

    Container& m_container;
    Entry& m_entry;
  };

  explicit Container(Application& app, Container* parent = nullptr);
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  ~Container();

  [[nodiscard]] Application& app() const { return m_app; }

  /// A single instance, built by `Make`. A later binding of the same type and id replaces an earlier one.
  template <class T>
  Binding<T> Bind(std::string id = {}) {
    return BindFrom<T>([](Container& container) { return container.Make<T>(); }, std::move(id));
  }

  /// A single instance, built by a factory.
  template <class T>
  Binding<T> BindFrom(std::function<std::shared_ptr<T>(Container&)> factory, std::string id = {}) {
    Entry& entry = AddEntry(typeid(T), std::move(id), std::move(factory));
    if constexpr (std::derived_from<T, IInitializable>) entry.asInitializable = &Cast<T, IInitializable>;
    if constexpr (std::derived_from<T, ITickable>) entry.asTickable = &Cast<T, ITickable>;
    if constexpr (std::derived_from<T, IDisposable>) entry.asDisposable = &Cast<T, IDisposable>;
    return {*this, entry};
  }

  /// An object that somebody else owns and drives, and that outlives its users.
  template <class T>
  Binding<T> BindInstance(T& instance, std::string id = {}) {
    const auto borrow = [&instance](Container&) { return std::shared_ptr<void>(&instance, [](void*) {}); };
    return {*this, AddEntry(typeid(T), std::move(id), borrow)};
  }

  /// As `BindInstance`, under the class that the object really is.
  template <class Base>
  void BindUnderOwnClass(Base& instance, std::string id = {}) {
    const auto borrow = [whole = dynamic_cast<void*>(&instance)](Container&) {
      return std::shared_ptr<void>(whole, [](void*) {});
    };
    AddKey(AddEntry(typeid(instance), std::move(id), borrow), typeid(instance), &Cast<void, void>);
  }

  /// Throws an error that names the type when it is not bound.
  template <class T>
  [[nodiscard]] T& Resolve(std::string_view id = {}) {
    return *static_cast<T*>(Find(typeid(T), id, true).object);
  }

  template <class T>
  [[nodiscard]] T* TryResolve(std::string_view id = {}) {
    return static_cast<T*>(Find(typeid(T), id, false).object);
  }

  /// The factory of any class: a new object, handed this container first if its constructor takes one.
  template <class T, class... Args>
  [[nodiscard]] std::shared_ptr<T> Make(Args&&... args) {
    if constexpr (std::constructible_from<T, Container&, Args...> && !std::is_aggregate_v<T>) {
      return std::make_shared<T>(*this, std::forward<Args>(args)...);
    } else {
      return std::make_shared<T>(std::forward<Args>(args)...);
    }
  }

  // Called by the container's owner, in this order.
  void CreateNonLazy();
  void Initialize();
  void Tick();
  void Dispose();
  /// Destroys the instances, newest first.
  void Close();

 private:
  friend class InjectedBase;
  using CastFunction = void* (*)(void*);
  using Factory = std::function<std::shared_ptr<void>(Container&)>;

  struct Entry {
    const std::type_info& type;
    std::string id;
    Factory factory;
    CastFunction asInitializable = nullptr;
    CastFunction asTickable = nullptr;
    CastFunction asDisposable = nullptr;
    int order = 0;
    bool nonLazy = false;
    bool constructing = false;
    std::shared_ptr<void> instance;
    Lifetime lifetime;
  };

  struct Key {
    Entry* entry;
    CastFunction cast;
  };

  struct Found {
    void* object = nullptr;
    Watch watch;
  };

  template <class From, class To>
  static void* Cast(void* object) {
    To* converted = static_cast<From*>(object);
    return converted;
  }

  Entry& AddEntry(const std::type_info& type, std::string id, Factory factory);
  void AddKey(Entry& entry, const std::type_info& type, CastFunction cast);
  Found Find(const std::type_info& type, std::string_view id, bool required);
  void* InstanceOf(Entry& entry);

  Application& m_app;
  Container* m_parent;
  std::vector<std::unique_ptr<Entry>> m_entries;
  std::map<std::pair<std::type_index, std::string_view>, Key> m_keys;
  std::vector<Entry*> m_inCreationOrder;
  std::vector<Entry*> m_inExecutionOrder;
  std::vector<ITickable*> m_tickables;
  bool m_closing = false;
};

}  // namespace qf
