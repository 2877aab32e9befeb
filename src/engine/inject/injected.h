#pragma once

#include <string_view>
#include <typeinfo>

#include "base/lifetime.h"

namespace qf {

class Application;
class Container;

/// Whatever has `Injected` members: every component, and every `Injectable`.
class ContainerUser {
 public:
  [[nodiscard]] virtual Container& container() const = 0;

 protected:
  ~ContainerUser() = default;
};

/// The base of a service or a controller that finds its collaborators in the container that made it.
///
///     class GachaService : public Injectable {
///      public:
///       using Injectable::Injectable;
///
///      private:
///       Injected<AssetService> m_assetService{this};
///     };
class Injectable : public ContainerUser {
 public:
  explicit Injectable(Container& container) : m_container(container) {}
  Injectable(const Injectable&) = delete;
  Injectable& operator=(const Injectable&) = delete;
  virtual ~Injectable() = default;

  [[nodiscard]] Container& container() const final { return m_container; }
  [[nodiscard]] Application& app() const;

 private:
  Container& m_container;
};

class InjectedBase {
 public:
  /// `id` must be a literal.
  explicit InjectedBase(const ContainerUser* user, std::string_view id = {}) : m_user(*user), m_id(id) {}
  InjectedBase(const InjectedBase&) = delete;
  InjectedBase& operator=(const InjectedBase&) = delete;

 protected:
  [[nodiscard]] void* Get(const std::type_info& type, bool required) const {
    return m_watch.alive() ? m_object : Find(type, required);
  }

 private:
  void* Find(const std::type_info& type, bool required) const;

  const ContainerUser& m_user;
  std::string_view m_id;
  mutable void* m_object = nullptr;
  mutable Watch m_watch;
};

/// A collaborator, looked up on first use and again after its container has ended. So two services may need each
/// other, a header needs only a forward declaration, and an object that outlives a scene holds nothing stale.
template <class T>
class Injected : public InjectedBase {
 public:
  using InjectedBase::InjectedBase;

  T* operator->() const { return static_cast<T*>(Get(typeid(T), true)); }
  T& operator*() const { return *operator->(); }

  /// For a collaborator that may be absent.
  [[nodiscard]] T* get() const { return static_cast<T*>(Get(typeid(T), false)); }
  explicit operator bool() const { return get() != nullptr; }
};

}  // namespace qf
