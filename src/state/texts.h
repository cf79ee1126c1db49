#pragma once
// Resource texts in the current language: the text id plus the language offset.
#include "platform/resources.h"
#include "state/state.h"

namespace state {

inline QString resText(int id)
{
    return platform::LoadResString(shell().Offset_Lingua + id);
}

} // namespace state
