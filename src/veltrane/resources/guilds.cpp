/*
 * Builds the two guild routes whose query parameters depend on the values in the request.
 */
#include "veltrane/resources/guilds.h"

#include "base/text.h"

namespace qf::veltrane {

Route api::ListGuildsHub::route() const {
  Route search{Verb::Get, "guilds/search"};
  // A filter of spaces alone is treated like an absent one.
  if (nameFilter && !IsBlank(*nameFilter)) search.AddQuery("nameFilter", *nameFilter);
  if (desiredLevel) search.AddQuery("desiredLevel", *desiredLevel);
  if (sortByAccessLevel) search.AddQuery("sortByAccessLevel", true);
  if (sortByMemberCount) {
    search.AddQuery("sortByMemberCount", true);
    if (maxCapacity) search.AddQuery("maxCapacity", *maxCapacity);
  }
  // Paging is sent even at its defaults: a default request carries just skip=0 and take=50, and
  // its capacity of 30 stays out because the member sort is off.
  search.AddQuery("skip", skip);
  search.AddQuery("take", take);
  return search;
}

Route api::UpdateGuildName::route() const {
  Route rename{Verb::Put, "guilds/{0}/name", guildId};
  if (!IsBlank(name)) rename.AddQuery("name", name);
  return rename;
}

}  // namespace qf::veltrane
