/*
 * Converts regattas, their definitions and their tasks between the stored records and the forms
 * that are passed on. A `Regatta` is first joined with its definition into a `RegattaItem`, whose
 * `ToDTO` then turns minutes into dates. Flags kept as numbers become bools on the way.
 */
#include "veltrane/resources/regatta_records.h"

namespace qf::veltrane {

RegattaDTO RegattaItem::ToDTO() const {
  // Filled by position: start, end of racing, end of cooldown. The three share a type, so a swap
  // would compile.
  return {id, dataKey, StartRealDate(), RealDurationDate(), EndRealDate(), guildMembersQuantity, isDeleted};
}

RegattaDefinition RegattaDefinition::FromDTO(const RegattaDefinitionDTO& dto, Millis now) {
  // The inner braces fill the base struct. The dto's own id, creation date and flag are not taken
  // over.
  return {{.dataKey = dto.dataKey,
           .creationDate = DateTime::FromUtc(now),
           .startDate = dto.startDate,
           .duration = dto.duration,
           .cooldown = dto.cooldown,
           .guildsQuantity = dto.guildsQuantity,
           .guildMembersQuantity = dto.guildMembersQuantity,
           .guildLevelOffset = dto.guildLevelOffset}};
}

RegattaDefinitionDTO RegattaDefinition::ToRegattaDefinitionItem() const {
  return {.id = id,
          .dataKey = dataKey,
          .creationDate = creationDate,
          .startDate = startDate,
          .duration = duration,
          .cooldown = cooldown,
          .guildsQuantity = guildsQuantity,
          .guildMembersQuantity = guildMembersQuantity,
          .guildLevelOffset = guildLevelOffset,
          .inactivateRegattas = inactivateRegattas == 1};
}

RegattaItem Regatta::ToRegattaItem(const RegattaDefinition& definition) const {
  // Does not check that `definition` is the one `regattaDefinitionId` refers to; the caller has to
  // pair them.
  return {.id = id,
          .creationDate = creationDate,
          .endDateLastRegatta = endDateLastRegatta,
          .regattaDefinitionId = regattaDefinitionId,
          .dataKey = definition.dataKey,
          .startDate = definition.startDate,
          .duration = definition.duration,
          .cooldown = definition.cooldown,
          .guildsQuantity = definition.guildsQuantity,
          .guildMembersQuantity = definition.guildMembersQuantity,
          .guildLevelOffset = definition.guildLevelOffset,
          .isDeleted = isDeleted == 1};
}

RegattaTask RegattaTask::FromDTO(const RegattaTaskDTO& dto, Random& random) {
  // Player, start date and completion keep their defaults, which makes the task unassigned and not
  // started.
  return {.id = random.NewGuid(),
          .gameDataTaskId = dto.gameDataTaskId,
          .availableDate = dto.availableDate,
          .goalAmount = dto.goalAmount,
          .score = dto.score,
          .duration = dto.duration};
}

}  // namespace qf::veltrane
