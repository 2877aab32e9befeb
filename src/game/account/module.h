#pragma once

#include "engine/scene/component.h"

namespace qf::game {

void AddAccountComponents(ComponentRegistry& types);
/// Into the container of "Game".
void InstallSavePrompts(Container& container);
/// The stand-ins of the account sign-in and the review, into the application's container.
void InstallAccountPlatform(Container& application);
/// The sign-in by account, the nickname and the review, into the container of "Game".
void InstallAccounts(Container& container);

}  // namespace qf::game
