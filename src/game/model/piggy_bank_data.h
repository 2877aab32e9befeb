#pragma once

#include "cranwork/runtime/static_data.h"

namespace qf::game {

/// Marks the record of a piggy bank, which the main game and the live events can share.
class IPiggyBankData : public virtual cranwork::IStaticData {};

}  // namespace qf::game
