// The lower half of the walk: panels, frames, buttons, action lists, actions.
#ifndef WALK_PANEL_WALK_H_
#define WALK_PANEL_WALK_H_

#include <cstdint>
#include <string_view>

#include "walk/walk_state.h"

// Each takes the offset of a pointer (or of an entry), not of the record itself.
void walkPanelList(WalkState& walk, uint32_t firstPanelPointer);
void walkPanelChild(WalkState& walk, uint32_t childEntry);
void walkFrame(WalkState& walk, uint32_t framePointer);
void walkButton(WalkState& walk, uint32_t buttonPointer);
void walkActionList(WalkState& walk, uint32_t actionListPointer, std::string_view keyName);
// The same with the key name read from the text pointer at `keyNamePointer` straight into Key.
void walkNamedActionList(WalkState& walk, uint32_t actionListPointer, uint32_t keyNamePointer);
void walkAction(WalkState& walk, uint32_t action);

#endif  // WALK_PANEL_WALK_H_
