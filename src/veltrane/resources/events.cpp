#include "veltrane/resources/events.h"

namespace qf::veltrane {

Route api::GetPlayerEvents::route() const {
  std::string date;
  if (until) {
    // The query takes the date as an American would write it: "3/5/2025 2:07:00 PM".
    const CivilTime t = until->civil();
    date = Format("{0}/{1}/{2:0000} {3}:{4:00}:{5:00} {6}", t.month, t.day, t.year, (t.hour + 11) % 12 + 1, t.minute,
                  t.second, t.hour < 12 ? "AM" : "PM");
  }
  return {Verb::Get, "player/events?until={0}", date};
}

}  // namespace qf::veltrane
