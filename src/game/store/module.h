#pragma once

#include "engine/scene/component.h"

namespace qf::cranwork {
class DependencyContainer;
}

namespace qf::game {

void AddStoreRecords(RecordRegistry& types);
void InstallStoreApplication(Container& application);
/// For the container of "Game".
void InstallStore(Container& container);

/// The timed trunk, the store's goals, the piggy bank and the special offers.
void AddOfferRecords(RecordRegistry& types);
void AddOfferEvents(const cranwork::DependencyContainer& container);
void InstallOffersApplication(Container& application);
/// For the container of "Game".
void InstallOffers(Container& container);

/// The offer wall and the gift inbox, with their HUD pieces.
void AddOfferwallComponents(ComponentRegistry& types);
void InstallOfferwallApplication(Container& application);
/// For the container of "Game".
void InstallOfferwall(Container& container);

}  // namespace qf::game
