/*
 * Converts guilds to and from their transfer form and guards later edits; a check runs before its
 * assignment, so a refused edit leaves the guild as it was.
 */
#include "veltrane/resources/guild_records.h"

#include "base/text.h"

namespace qf::veltrane {

Guild Guild::FromDTO(const GuildDTO& dto, Random& random) {
  const std::string id = random.NewGuid();
  // The braces fill the fields by position, so this order must follow the declaration of `Guild`.
  // `id` stands twice, the second time as `groupKey`.
  return {id, dto.name, dto.description, dto.visualIdentification, dto.leaderId, id, dto.minLevel, dto.accessPolicy};
}

GuildDTO Guild::ToDTO() const {
  return {id, name, visualIdentification, description, minLevel, accessPolicy, leaderId};
}

void Guild::ModifyName(const std::string& newName) {
  if (IsBlank(newName)) throw InvalidOperationError("A guild needs a name");
  name = newName;
}

void Guild::ModifyLeaderId(const std::string& newLeaderId) {
  if (IsBlank(newLeaderId)) throw InvalidOperationError("A guild needs a leader");
  leaderId = newLeaderId;
}

void Guild::ModifyInformation(const std::string& newDescription, const std::string& newVisualIdentification,
                              std::optional<int> newMinLevel, std::optional<GuildAccessPolicy> newAccessPolicy) {
  description = newDescription;
  visualIdentification = newVisualIdentification;
  // An absent value keeps the current one, while the two texts above are overwritten even by empty
  // ones.
  minLevel = newMinLevel.value_or(minLevel);
  accessPolicy = newAccessPolicy.value_or(accessPolicy);
}

}  // namespace qf::veltrane
