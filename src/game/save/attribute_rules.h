#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrane/resources/attributes.h"
#include "veltrane/resources/persistence.h"

namespace qf::game {

/// The back end's rules for summing a save up in numbers: each picks one value out of one record.
class AttributeRules {
 public:
  /// The attributes are made out in the name of this device.
  explicit AttributeRules(std::string deviceId) : m_deviceId(std::move(deviceId)) {}

  void Replace(std::vector<veltrane::AttributeConfig> configs) { m_configs = std::move(configs); }
  void Add(veltrane::AttributeConfig config);

  /// The first rule for an attribute.
  [[nodiscard]] const veltrane::AttributeConfig* GetAttributeConfig(std::string_view name) const;

  /// None when the record has no number there, or the rule's path or pattern is malformed.
  [[nodiscard]] std::optional<veltrane::AttributeItem> Apply(const veltrane::AttributeConfig& config,
                                                             std::string_view recordJson) const;
  /// What the last rule for each record makes of it. One that gives nothing is logged.
  [[nodiscard]] std::vector<veltrane::AttributeItem> Derive(std::span<const veltrane::PersistenceItem> records) const;

 private:
  std::string m_deviceId;
  std::vector<veltrane::AttributeConfig> m_configs;
};

/// Replaces the attribute of the same name, or appends it.
void PutAttribute(std::vector<veltrane::AttributeItem>& attributes, veltrane::AttributeItem attribute);

}  // namespace qf::game
